/*
 * Reads desktop entry files into a map of the "[Desktop Entry]" group's keys, builds the XDG list
 * of "applications" folders from an environment lookup, searches those folders for a visible
 * application with a given untranslated name, and splits an entry's Exec value into arguments. A
 * caller goes applicationFolders, then findApplicationEntry (which reads each candidate with
 * readDesktopEntry and filters it with isVisibleApplication), then execArguments. execArguments
 * first undoes the string escapes with unescapedValue and only then applies the Exec quoting and
 * field codes. No state is shared between calls.
 */
#include "core/desktop_entry.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

namespace vq {

namespace fs = std::filesystem;

namespace {

// Files over 64 * 1024 = 65536 bytes are refused before any line is read.
constexpr std::uintmax_t kEntrySizeLimit = 64 * 1024;

// Only spaces, tabs and carriage returns are stripped; the '\r' matters because getline leaves it
// on lines that end in CRLF. An all-blank line gives an empty string.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// The string-type escapes of a value: \s \n \t \r \\.
std::string unescapedValue(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash that is the last character has nothing to escape and is copied as is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (const char next = value[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default: out += '\\', out += next;
        }
    }
    return out;
}

// Only non-empty absolute pieces count: "/opt/share::rel:/usr/share" gives /opt/share and
// /usr/share.
std::vector<fs::path> splitDataDirs(const std::string& value) {
    std::vector<fs::path> dirs;
    std::stringstream stream(value);
    std::string piece;
    while (std::getline(stream, piece, ':'))
        if (!piece.empty() && fs::path(piece).is_absolute()) dirs.emplace_back(piece);
    return dirs;
}

// Values are compared as written, escapes kept. Only the untranslated "Name" key is matched. An
// entry with Hidden=true, with no Exec key, or with a Type other than Application is passed over.
bool isVisibleApplication(const DesktopEntry& entry, std::string_view name) {
    const auto* type = entry.find("Type");
    const auto* entryName = entry.find("Name");
    const auto* hidden = entry.find("Hidden");
    return type && *type == "Application" && entryName && *entryName == name && !(hidden && *hidden == "true") &&
           entry.find("Exec");
}

}  // namespace

// The pointer points into the map, so it stays valid only while the entry lives and its map is
// unchanged. It is null when the key is absent.
const std::string* DesktopEntry::find(const std::string& key) const {
    const auto it = keys.find(key);
    return it == keys.end() ? nullptr : &it->second;
}

std::optional<DesktopEntry> readDesktopEntry(const fs::path& file) {
    std::error_code error;
    // When file_size fails, it returns the all-ones value, which is also over the limit, and
    // `error` catches any failure either way.
    if (!fs::is_regular_file(file, error) || fs::file_size(file, error) > kEntrySizeLimit || error) return std::nullopt;
    std::ifstream in(file);
    if (!in) return std::nullopt;
    DesktopEntry entry{file, {}};
    // inGroup says whether the current lines belong to "[Desktop Entry]". Any other header ends
    // it, and a repeated "[Desktop Entry]" header turns it back on. sawGroup only records that the
    // group appeared.
    bool inGroup = false, sawGroup = false;
    std::string line;
    while (std::getline(in, line)) {
        const std::string text = trimmed(line);
        if (text.empty() || text.front() == '#') continue;
        if (text.front() == '[') {
            inGroup = text == "[Desktop Entry]";
            sawGroup = sawGroup || inGroup;
            continue;
        }
        const auto equals = text.find('=');
        // Key and value are trimmed apart, so "Name = Foo" stores "Name" → "Foo". Lines without
        // '=' are skipped.
        if (!inGroup || equals == std::string::npos) continue;
        // The first value of a key counts; translated keys ("Name[de]") keep their own name.
        entry.keys.emplace(trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1)));
    }
    // A file that has only other groups is treated like an unreadable one.
    if (!sawGroup) return std::nullopt;
    return entry;
}

// XDG_DATA_HOME is used only when it is absolute. Otherwise a non-empty HOME gives ~/.local/share.
// With neither, there is no user folder at all. For example, XDG_DATA_HOME="data" with
// HOME="/home/u" gives /home/u/.local/share/applications.
std::vector<fs::path> applicationFolders(const raid::EnvironmentLookup& environment) {
    std::vector<fs::path> folders;
    const auto dataHome = environment("XDG_DATA_HOME");
    if (dataHome && fs::path(*dataHome).is_absolute()) {
        folders.push_back(fs::path(*dataHome) / "applications");
    } else if (const auto home = environment("HOME"); home && !home->empty()) {
        folders.push_back(fs::path(*home) / ".local/share/applications");
    }
    const auto dataDirs = environment("XDG_DATA_DIRS");
    auto dirs = splitDataDirs(dataDirs ? *dataDirs : std::string());
    // The defaults also apply when XDG_DATA_DIRS is set but holds no absolute piece.
    if (dirs.empty()) dirs = {"/usr/local/share", "/usr/share"};
    for (const auto& dir : dirs) folders.push_back(dir / "applications");
    return folders;
}

// An earlier folder wins even when a later one also holds a match. A walk error stops only that
// folder's walk: the files collected so far are still checked, and the search goes on to the next
// folder.
std::optional<DesktopEntry> findApplicationEntry(const std::vector<fs::path>& folders, std::string_view name) {
    for (const auto& folder : folders) {
        std::error_code error;
        std::vector<fs::path> files;
        for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
             !error && it != end; it.increment(error)) {
            if (it->path().extension() == ".desktop") files.push_back(it->path());
        }
        // Directory order is the file system's; sorted, the choice is the same on every machine.
        std::sort(files.begin(), files.end());
        // Files that cannot be read, or that have no group, are skipped rather than ending the
        // search.
        for (const auto& file : files)
            if (auto entry = readDesktopEntry(file); entry && isVisibleApplication(*entry, name)) return entry;
    }
    return std::nullopt;
}

// For example, `env A=1 "my game" %U` gives ["env", "A=1", "my game"]. The dropped %U adds
// nothing, and because the preceding space already ended the argument, no empty argument appears.
std::vector<std::string> execArguments(const DesktopEntry& entry) {
    const std::string* exec = entry.find("Exec");
    if (!exec) throw DesktopEntryError("The desktop entry has no Exec line.");
    const std::string value = unescapedValue(*exec);
    const auto invalid = [] { return DesktopEntryError("The desktop entry's Exec line is not valid."); };

    std::vector<std::string> arguments;
    std::string current;
    // This flag keeps an empty quoted argument apart from no argument, so `a ""` gives ["a", ""].
    bool inArgument = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // Runs of whitespace end at most one argument, so they never produce empty ones.
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inArgument) arguments.push_back(std::exchange(current, {}));
            inArgument = false;
        } else if (c == '"') {
            inArgument = true;
            bool closed = false;
            // Inside quotes, a backslash escapes only " ` $ and \, so "a\b" stays a\b while "a\"b"
            // becomes a"b. Text right after the closing quote joins the same argument: "ab"cd
            // gives abcd.
            for (++i; i < value.size(); ++i) {
                if (value[i] == '"') {
                    closed = true;
                    break;
                }
                if (value[i] == '\\' && i + 1 < value.size() && std::string_view("\"`$\\").find(value[i + 1]) != std::string_view::npos)
                    ++i;
                current += value[i];
            }
            if (!closed) throw invalid();
        } else if (c == '\\') {
            // Outside quotes a backslash keeps the next character as it is, as shells and the
            // desktops' launchers read it: Wine's menu entries write "\\ " for a space and
            // "\\\\" for a backslash (one level for the string, one for the Exec quoting).
            if (i + 1 == value.size()) throw invalid();
            current += value[++i];
            inArgument = true;
        } else if (c == '%') {
            // A lone trailing percent sign has no code to read.
            if (i + 1 == value.size()) throw invalid();
            const char code = value[++i];
            if (code == '%') {
                current += '%', inArgument = true;
            } else if (code == 'c') {
                // Without a Name key nothing is added, but an argument is still started, so a bare
                // %c yields an empty argument.
                if (const auto* name = entry.find("Name")) current += *name;
                inArgument = true;
            } else if (code == 'k') {
                current += entry.file.string(), inArgument = true;
            } else if (code == 'i') {
                // "--icon <Icon>" as two arguments, or nothing without an icon.
                if (const auto* icon = entry.find("Icon"); icon && !icon->empty()) {
                    // The partial argument is ended first, so "x%i" with Icon=foo gives "x",
                    // "--icon", "foo".
                    if (inArgument) arguments.push_back(std::exchange(current, {}));
                    arguments.push_back("--icon");
                    arguments.push_back(*icon);
                    inArgument = false;
                }
            } else if (std::string_view("fFuUdDnNvm").find(code) == std::string_view::npos) {
                throw invalid();
            }
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument) arguments.push_back(std::move(current));
    // An Exec that holds only whitespace or dropped codes leaves no program to run.
    if (arguments.empty()) throw invalid();
    return arguments;
}

}  // namespace vq
