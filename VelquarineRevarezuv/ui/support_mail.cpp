/*
 * Builds a mailto link from a subject and a body by percent-encoding each value, and reads such a
 * link back into plain report text. supportMailURL encodes with percentEncode. supportReportText
 * splits the query with queryItems, which decodes every name and value with percentDecode, then
 * picks the subject and body with firstValue. Encoding leaves only unreserved bytes, and decoding
 * accepts exactly the %XX form it writes, so a link built here reads back to the same subject and
 * body.
 */
#include "ui/support_mail.hpp"

#include <vector>

namespace vq {

namespace {

// The test works on unsigned char, so every byte of a multi-byte UTF-8 character (0x80 and up) is
// escaped.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// -1 marks a character that is not a hex digit, and percentDecode then rejects the whole escape;
// both letter cases count.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct QueryItem {
    std::string name;
    std::string value;
};

// Returns an empty list when there is no '?', and nothing when any name or value holds a broken
// escape. The fragment after '#' is dropped, empty parts from "&&" are skipped, and a part with no
// '=' gets an empty value; '+' stays '+', never a space.
std::optional<std::vector<QueryItem>> queryItems(std::string_view url) {
    std::vector<QueryItem> items;
    const auto question = url.find('?');
    if (question == std::string_view::npos) return items;
    std::string_view query = url.substr(question + 1);
    if (const auto hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (part.empty()) continue;
        const auto eq = part.find('=');
        const auto name = percentDecode(part.substr(0, eq));
        const auto value = percentDecode(eq == std::string_view::npos ? std::string_view{} : part.substr(eq + 1));
        if (!name || !value) return std::nullopt;
        items.push_back({*name, *value});
    }
    return items;
}

// The match is exact and case-sensitive, and with duplicate names the first one wins.
std::string firstValue(const std::vector<QueryItem>& items, std::string_view name) {
    for (const auto& item : items) {
        if (item.name == name) return item.value;
    }
    return {};
}

}  // namespace

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            // Writes the high nibble, then the low one, so byte 0x20 becomes "%20".
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // An escape needs two characters after the '%'. In "a%4", i is 1 and i+2 equals the size
        // of 3, so the escape is short and decoding fails.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

std::optional<std::string> supportMailURL(std::string_view subject, std::string_view body, std::string_view address) {
    if (address.empty()) return std::nullopt;
    std::string url = "mailto:";
    url.append(address).append("?subject=").append(percentEncode(subject));
    url.append("&body=").append(percentEncode(body));
    return url;
}

std::string supportReportText(std::string_view mailURL, std::string_view address) {
    const auto items = queryItems(mailURL).value_or(std::vector<QueryItem>{});
    std::string report = "To: ";
    report.append(address).append("\nSubject: ").append(firstValue(items, "subject")).append("\n");
    report.append(firstValue(items, "body"));
    return report;
}

}  // namespace vq
