#include "ui/icons.hpp"

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

namespace vq {
namespace icons_test {

namespace fs = std::filesystem;

// The symbol names the screens' sources ask for by a literal name: read from the source text,
// so that a name the symbol table lacks fails here rather than drawing nothing on a screen.
class SymbolNameScan {
public:
    // One source; `where` names it in the findings.
    void add(std::string source, const std::string& where) { sources_.push_back({withoutComments(std::move(source)), where}); }

    // Every literal name passed where a symbol is asked for: as the argument of a function
    // whose parameter is a symbol name (`symbol`, `symbolName`), assigned to a symbol field or
    // variable, returned by a function that names symbols, or of a symbol name's dotted shape
    // among an initializer's values; with where each was found.
    std::map<std::string, std::string> names() const {
        std::map<std::string, std::size_t> parameters;   // function → index of its symbol parameter
        const std::regex declaration(R"((\w+)\s*\(((?:[^()]|\([^()]*\))*)\))");
        // A type, then the parameter's name (a call passing a variable so named has no type).
        const std::regex symbolParameter(R"(^\s*(const\s+)?[\w:<>]+[\s&*]+(symbol|symbolName)\s*(=[^"]*)?$)");
        for (const Source& source : sources_) {
            for (std::sregex_iterator it(source.text.begin(), source.text.end(), declaration), end; it != end; ++it) {
                const std::vector<std::string> params = topLevelArguments((*it)[2].str(), true);
                for (std::size_t i = 0; i < params.size(); ++i)
                    if (std::regex_search(params[i], symbolParameter)) parameters.emplace((*it)[1].str(), i);
            }
        }
        // A class under another name takes its symbol where the class does.
        const std::regex alias(R"(\busing\s+(\w+)\s*=\s*(\w+)\s*;)");
        for (const Source& source : sources_) {
            for (std::sregex_iterator it(source.text.begin(), source.text.end(), alias), end; it != end; ++it)
                if (const auto named = parameters.find((*it)[2].str()); named != parameters.end())
                    parameters.emplace((*it)[1].str(), named->second);
        }
        std::map<std::string, std::string> found;
        const auto take = [&](const std::string& text, const std::string& where) {
            for (const std::string& literal : literals(text))
                if (!literal.empty()) found.emplace(literal, where);
        };
        const std::regex call(R"((\w+)\s*\()");
        const std::regex assignment(R"(\w*[sS]ymbol\w*\s*=\s*([^;=][^;]*);)");
        const std::regex namer(R"(\b\w*[sS]ymbol\w*\s*\([^()]*\)\s*(const\s*)?\{)");
        const std::regex initializerValue(R"re([{,]\s*"([a-z]+(?:\.[a-z0-9]+)+)"\s*[,}])re");
        for (const Source& source : sources_) {
            const std::string& text = source.text;
            for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
                const auto parameter = parameters.find((*it)[1].str());
                if (parameter == parameters.end()) continue;
                const std::size_t open = std::size_t(it->position(0) + it->length(0)) - 1;
                const std::vector<std::string> arguments = topLevelArguments(balanced(text, open), false);
                if (parameter->second < arguments.size()) take(arguments[parameter->second], source.where);
            }
            for (std::sregex_iterator it(text.begin(), text.end(), assignment), end; it != end; ++it)
                take((*it)[1].str(), source.where);
            // A value listed in an initializer (a table row, a struct's fields in order), which
            // names no field: a literal of a symbol name's dotted shape ("person.2.fill").
            for (std::sregex_iterator it(text.begin(), text.end(), initializerValue), end; it != end; ++it)
                found.emplace((*it)[1].str(), source.where);
            for (std::sregex_iterator it(text.begin(), text.end(), namer), end; it != end; ++it) {
                const std::string body = balanced(text, std::size_t(it->position(0) + it->length(0)) - 1);
                // A name returned as it stands, or one of two; not a text computed by a call.
                const std::regex returned(R"(\breturn\s+([^;(]*);)");
                for (std::sregex_iterator r(body.begin(), body.end(), returned), rend; r != rend; ++r)
                    take((*r)[1].str(), source.where);
            }
        }
        return found;
    }

private:
    struct Source {
        std::string text;
        std::string where;
    };

    // Comments and preprocessor lines blanked; string literals kept as written.
    static std::string withoutComments(std::string text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '"') {
                for (++i; i < text.size() && text[i] != '"'; ++i)
                    if (text[i] == '\\') ++i;
            } else if (text[i] == '\'') {
                if (i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1]))) continue;   // 1'000
                for (++i; i < text.size() && text[i] != '\''; ++i)
                    if (text[i] == '\\') ++i;
            } else if (text.compare(i, 2, "//") == 0 || (text[i] == '#' && (i == 0 || text[i - 1] == '\n'))) {
                for (; i < text.size() && text[i] != '\n'; ++i) text[i] = ' ';
            } else if (text.compare(i, 2, "/*") == 0) {
                const std::size_t end = std::min(text.find("*/", i + 2), text.size() - 2) + 2;
                for (; i < end; ++i)
                    if (text[i] != '\n') text[i] = ' ';
                --i;
            }
        }
        return text;
    }

    // The text between the bracket at `open` and its match, literals stepped over.
    static std::string balanced(const std::string& text, std::size_t open) {
        const char opening = text[open];
        const char closing = opening == '(' ? ')' : opening == '{' ? '}' : ']';
        int depth = 0;
        for (std::size_t i = open; i < text.size(); ++i) {
            if (text[i] == '"') {
                for (++i; i < text.size() && text[i] != '"'; ++i)
                    if (text[i] == '\\') ++i;
            } else if (text[i] == opening) {
                ++depth;
            } else if (text[i] == closing && --depth == 0) {
                return text.substr(open + 1, i - open - 1);
            }
        }
        return {};
    }

    // Split at the commas outside brackets and literals; a parameter list's template arguments
    // are bracketed too, while in a call's arguments < and > may be comparisons or arrows.
    static std::vector<std::string> topLevelArguments(const std::string& text, bool angleBrackets) {
        std::vector<std::string> arguments(1);
        int depth = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"') {
                const std::size_t start = i;
                for (++i; i < text.size() && text[i] != '"'; ++i)
                    if (text[i] == '\\') ++i;
                arguments.back() += text.substr(start, i - start + 1);
                continue;
            }
            if (c == '(' || c == '{' || c == '[' || (angleBrackets && c == '<')) ++depth;
            if (c == ')' || c == '}' || c == ']' || (angleBrackets && c == '>')) --depth;
            if (c == ',' && depth == 0) arguments.emplace_back();
            else arguments.back() += c;
        }
        return arguments;
    }

    static std::vector<std::string> literals(const std::string& text) {
        std::vector<std::string> found;
        const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) found.push_back((*it)[1]);
        return found;
    }

    std::vector<Source> sources_;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool isTestSource(const fs::path& relative) {
    if (relative.filename().string().ends_with("_test.cpp")) return true;
    for (const auto& part : relative)
        if (part == "testing" || part == "smoke") return true;
    return false;
}

// Drawn at 32 pixels in one colour, with ink in that colour only.
void expectDrawnInTint(std::string_view name) {
    const QColor tint(12, 200, 90);
    const QImage image = symbolPixmap(name, 32, tint).toImage();
    ASSERT_FALSE(image.isNull()) << "no icon for \"" << name << "\"";
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() < 255) continue;
            ++inked;
            EXPECT_EQ(pixel.rgb(), tint.rgb());
        }
    }
    EXPECT_GT(inked, 20);
}

TEST(Icons, TheScanFindsSymbolNamesWhereverAScreenAsksForOne) {
    SymbolNameScan scan;
    scan.add(R"(
        void markRow(QLabel* mark, std::string_view symbol, int size);
        // markRow(label, "in.a.comment", 4);
        void f(bool found) {
            cross->setPixmap(symbolPixmap("xmark.circle.fill", 18, color, ratio));
            markRow(status, found ? "checkmark" : "warning.sign", qRound(3.5));
            markRow(status, std::string_view{}, 2);
            setObjectName(QStringLiteral("not.a.symbol"));
            line.symbol = "pause.circle";
            line.symbolColor = style::accent();
        }
        constexpr Row kRows[] = {{Kind::heal, "Heal", "cross.case.fill", 3}};
        items.push_back({"Swap " + name, "arrow.left.arrow.right", "memberSwap"});
        std::string_view tileSymbolName(Role role) {
            switch (role) { case Role::hp: return "heart.fill"; }
            return {};
        }
    )", "s.cpp");
    scan.add("QPixmap symbolPixmap(std::string_view symbolName, int size, const QColor& color);", "icons.hpp");
    std::vector<std::string> names;
    for (const auto& [name, where] : scan.names()) names.push_back(name);
    EXPECT_THAT(names, ::testing::ElementsAre("arrow.left.arrow.right", "checkmark", "cross.case.fill", "heart.fill",
                                              "pause.circle", "warning.sign", "xmark.circle.fill"));
}

// Every symbol a screen names, drawn from an icon in the colour asked; the tables of names that
// screens look up by a value (sections, roles, effects) are their own functions' returns.
TEST(Icons, EverySymbolTheScreensNameIsDrawnInTheColourAsked) {
    const fs::path root = fs::path(VQ_SOURCE_DIR) / "VelquarineRevarezuv";
    SymbolNameScan scan;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path relative = fs::relative(entry.path(), root);
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".hpp") || isTestSource(relative)) continue;
        // The table itself asks for nothing.
        if (relative == fs::path("ui/icons.cpp")) continue;
        scan.add(readFile(entry.path()), relative.string());
    }
    const std::map<std::string, std::string> names = scan.names();
    // A scan that finds next to nothing has lost the sources rather than proved anything.
    ASSERT_GT(names.size(), 60u);
    for (const auto& [name, where] : names) {
        SCOPED_TRACE(name + " (" + where + ")");
        EXPECT_TRUE(symbolResource(name).has_value());
        expectDrawnInTint(name);
    }
    EXPECT_TRUE(names.contains("xmark.circle.fill"));
    EXPECT_TRUE(symbolPixmap("no.such.symbol", 32, QColor(Qt::white)).isNull());
}

}  // namespace icons_test
}  // namespace vq
