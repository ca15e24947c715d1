// The program's own texts name the player's computer as "computer" and the desktop program as
// "Velquarine". The one place "Mac" stays is the phone edition's own labels, which that app
// shows as they are. These tests read every text the program can show: the string literals of
// its sources (tests and test support left out) and the desktop entry and metainfo.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace program_wording_test {
namespace fs = std::filesystem;

struct Text {
    std::string where;  // path:line
    std::string text;   // adjacent literals joined, as the compiler joins them
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The string literals of one C++ source, adjacent ones joined. Comments, character literals,
// digit separators and raw strings are told apart; escapes are kept as written.
std::vector<Text> stringLiterals(const std::string& source, const std::string& name) {
    std::vector<Text> texts;
    std::size_t i = 0;
    std::size_t line = 1;
    bool joinable = false;  // only whitespace and comments since the last literal
    const auto advance = [&](std::size_t to) {
        line += static_cast<std::size_t>(std::count(source.begin() + static_cast<long>(i),
                                                    source.begin() + static_cast<long>(to), '\n'));
        i = to;
    };
    const auto add = [&](std::size_t startLine, std::string text) {
        if (joinable && !texts.empty()) {
            texts.back().text += text;
        } else {
            texts.push_back({name + ":" + std::to_string(startLine), std::move(text)});
        }
        joinable = true;
    };
    while (i < source.size()) {
        const char c = source[i];
        if (source.compare(i, 2, "//") == 0) {
            advance(std::min(source.find('\n', i), source.size()));
        } else if (source.compare(i, 2, "/*") == 0) {
            advance(std::min(source.find("*/", i + 2) + 2, source.size()));
        } else if (c == '"') {
            const std::size_t startLine = line;
            const bool raw = i > 0 && source[i - 1] == 'R';
            if (raw) {
                const std::size_t open = source.find('(', i);
                const std::string close = ")" + source.substr(i + 1, open - i - 1) + "\"";
                const std::size_t end = source.find(close, open);
                const std::string text = source.substr(open + 1, end - open - 1);
                advance(end + close.size());
                add(startLine, text);
            } else {
                std::size_t j = i + 1;
                while (j < source.size() && source[j] != '"') j += source[j] == '\\' ? 2 : 1;
                const std::string text = source.substr(i + 1, j - i - 1);
                advance(j + 1);
                add(startLine, text);
            }
        } else if (c == '\'') {
            if (i > 0 && std::isxdigit(static_cast<unsigned char>(source[i - 1]))) {
                ++i;  // a digit separator, as in 1'000
                joinable = false;
                continue;
            }
            std::size_t j = i + 1;
            while (j < source.size() && source[j] != '\'') j += source[j] == '\\' ? 2 : 1;
            advance(j + 1);
            joinable = false;
        } else if (isIdentifierChar(c)) {
            std::size_t j = i;
            while (j < source.size() && isIdentifierChar(source[j])) ++j;
            const std::string token = source.substr(i, j - i);
            const bool prefix = j < source.size() && source[j] == '"' &&
                                (token == "R" || token == "u8" || token == "u" || token == "U" || token == "L" ||
                                 token == "u8R" || token == "uR" || token == "UR" || token == "LR");
            if (!prefix) joinable = false;
            advance(j);
        } else {
            if (!std::isspace(static_cast<unsigned char>(c))) joinable = false;
            advance(i + 1);
        }
    }
    return texts;
}

bool isTestSource(const fs::path& path) {
    const std::string name = path.filename().string();
    if (name.ends_with("_test.cpp")) return true;
    for (const auto& part : path) {
        if (part == "testing" || part == "smoke" || part == "node_modules") return true;
    }
    return false;
}

std::vector<Text> programTexts(const fs::path& root) {
    std::vector<Text> texts;
    for (const char* folder : {"RaidCore", "reader", "VelquarineSync", "VelquarineRevarezuv", "tools"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file()) continue;
            const fs::path& path = entry.path();
            const fs::path relative = fs::relative(path, root);
            if (isTestSource(relative)) continue;
            const std::string extension = path.extension().string();
            if (extension == ".cpp" || extension == ".hpp" || extension == ".h") {
                auto found = stringLiterals(readFile(path), relative.string());
                texts.insert(texts.end(), found.begin(), found.end());
            } else if (extension == ".desktop" || path.string().ends_with(".metainfo.xml")) {
                texts.push_back({relative.string(), readFile(path)});
            }
        }
    }
    return texts;
}

// The phone edition's labels, as its screens show them.
constexpr std::array kPhoneLabels = {"Connect Mac", "Scan Mac QR code"};

std::string withoutPhoneLabels(std::string text) {
    for (const std::string label : kPhoneLabels) {
        for (std::size_t at = text.find(label); at != std::string::npos; at = text.find(label, at))
            text.replace(at, label.size(), "");
    }
    return text;
}

TEST(ProgramWording, ReadsStringLiteralsAsTheCompilerJoinsThem) {
    const std::string source = "// \"Mac in a comment\"\n"
                               "auto a = \"one \" /* \"not\" */ \"Mac\";\n"
                               "auto b = '\"'; int n = 1'000; auto c = R\"x(raw \"Mac\")x\";\n"
                               "f(\"x\", \"y\");\n";
    std::vector<std::string> found;
    for (const Text& t : stringLiterals(source, "s.cpp")) found.push_back(t.where + " " + t.text);
    EXPECT_THAT(found, ::testing::ElementsAre("s.cpp:2 one Mac", "s.cpp:3 raw \"Mac\"", "s.cpp:4 x", "s.cpp:4 y"));
}

TEST(ProgramWording, EveryMacLeftIsAPhoneEditionLabel) {
    const std::regex mac(R"(\bMac\b)");
    const std::regex revarezuv(R"(\b[Tt]he revarezuv\b)");
    std::vector<std::string> stray;
    std::vector<std::string> labels;
    std::size_t scanned = 0;
    for (const Text& t : programTexts(VQ_SOURCE_DIR)) {
        ++scanned;
        if (!std::regex_search(t.text, mac) && !std::regex_search(t.text, revarezuv)) continue;
        if (std::regex_search(withoutPhoneLabels(t.text), mac) || std::regex_search(t.text, revarezuv))
            stray.push_back(t.where + ": " + t.text);
        else
            labels.push_back(t.where + ": " + t.text);
    }
    // A scan that finds next to nothing has lost the sources rather than proved anything.
    ASSERT_GT(scanned, 5000U);
    EXPECT_THAT(stray, ::testing::IsEmpty()) << "texts that still name the computer a Mac or the program the revarezuv";
    EXPECT_FALSE(labels.empty()) << "the phone edition's labels are no longer found: the scan misses the sources";
    std::cout << "Texts where \"Mac\" stays, all in the phone edition's labels:\n";
    for (const std::string& label : labels) std::cout << "  " << label << "\n";
}

}  // namespace program_wording_test
