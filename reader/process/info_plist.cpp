#include "reader/process/info_plist.hpp"

#include <charconv>
#include <vector>

#include "reader/common/utf8.hpp"
#include "reader/process/proc_files.hpp"

namespace raid::reader {

namespace {

struct Tag {
    std::string name;  // without '/', e.g. "dict"
    bool closing = false;
    bool selfClosing = false;
};

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    // The next element tag, skipping the XML declaration, comments, DOCTYPE and text.
    std::optional<Tag> nextTag(std::string* textBefore = nullptr) {
        for (;;) {
            const auto open = text_.find('<', at_);
            if (open == std::string_view::npos) return std::nullopt;
            if (textBefore != nullptr) textBefore->append(text_.substr(at_, open - at_));
            if (text_.substr(open, 4) == "<!--") {
                const auto end = text_.find("-->", open + 4);
                if (end == std::string_view::npos) return std::nullopt;
                at_ = end + 3;
                continue;
            }
            const auto close = text_.find('>', open);
            if (close == std::string_view::npos) return std::nullopt;
            at_ = close + 1;
            std::string_view inside = text_.substr(open + 1, close - open - 1);
            if (inside.empty() || inside.front() == '?' || inside.front() == '!') continue;
            Tag tag;
            if (inside.front() == '/') {
                tag.closing = true;
                inside.remove_prefix(1);
            }
            if (!inside.empty() && inside.back() == '/') {
                tag.selfClosing = true;
                inside.remove_suffix(1);
            }
            tag.name = std::string(inside.substr(0, inside.find_first_of(" \t\r\n")));
            return tag;
        }
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

std::optional<std::string> decodeEntities(std::string_view raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out += raw[i];
            continue;
        }
        const auto end = raw.find(';', i);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view entity = raw.substr(i + 1, end - i - 1);
        if (entity == "amp") out += '&';
        else if (entity == "lt") out += '<';
        else if (entity == "gt") out += '>';
        else if (entity == "quot") out += '"';
        else if (entity == "apos") out += '\'';
        else if (entity.starts_with('#')) {
            const bool hex = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X');
            const std::string_view digits = entity.substr(hex ? 2 : 1);
            std::uint32_t code = 0;
            const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            if (error != std::errc{} || stop != digits.data() + digits.size() || code > 0x10FFFF) return std::nullopt;
            appendUtf8(out, code);
        } else {
            return std::nullopt;
        }
        i = end;
    }
    return out;
}

// Skips the rest of an element whose opening tag was just read; false on malformed XML.
bool skipElement(Scanner& scanner, const Tag& open) {
    if (open.selfClosing) return true;
    int depth = 1;
    while (depth > 0) {
        const auto tag = scanner.nextTag();
        if (!tag) return false;
        if (tag->selfClosing) continue;
        depth += tag->closing ? -1 : 1;
    }
    return true;
}

}  // namespace

std::optional<std::map<std::string, std::string>> parseInfoPlist(std::string_view xml) {
    if (xml.starts_with("bplist")) return std::nullopt;
    Scanner scanner(xml);
    auto tag = scanner.nextTag();
    if (!tag || tag->name != "plist" || tag->closing) return std::nullopt;
    tag = scanner.nextTag();
    if (!tag || tag->name != "dict" || tag->closing || tag->selfClosing) return std::nullopt;
    std::map<std::string, std::string> values;
    for (;;) {
        tag = scanner.nextTag();
        if (!tag) return std::nullopt;
        if (tag->closing && tag->name == "dict") return values;
        if (tag->name != "key" || tag->closing || tag->selfClosing) return std::nullopt;
        std::string rawKey;
        const auto keyEnd = scanner.nextTag(&rawKey);
        if (!keyEnd || !keyEnd->closing || keyEnd->name != "key") return std::nullopt;
        const auto key = decodeEntities(rawKey);
        const auto value = scanner.nextTag();
        if (!key || !value || value->closing) return std::nullopt;
        if (value->name == "string" && !value->selfClosing) {
            std::string raw;
            const auto end = scanner.nextTag(&raw);
            if (!end || !end->closing || end->name != "string") return std::nullopt;
            const auto text = decodeEntities(raw);
            if (!text) return std::nullopt;
            values[*key] = *text;
        } else if (value->name == "string") {
            values[*key] = "";
        } else if (!skipElement(scanner, *value)) {
            return std::nullopt;
        }
    }
}

std::optional<std::map<std::string, std::string>> readInfoPlist(const std::filesystem::path& path) {
    try {
        return parseInfoPlist(readProcFile(path, kInfoPlistSizeLimit));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace raid::reader
