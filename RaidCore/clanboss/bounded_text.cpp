#include "clanboss/bounded_text.hpp"

#include <cstdint>
#include <optional>

namespace raid {

namespace {

bool isWhiteSpaceOrLineBreak(char32_t c) {
    if (c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680) return true;
    if (c >= 0x2000 && c <= 0x200A) return true;
    return c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

// The code point that starts at `at`, or none for a malformed sequence.
std::optional<Decoded> decodeAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size()) return std::nullopt;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[at + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    return Decoded{c, length};
}

// The start of the code point that ends just before `end`.
std::size_t previousStart(std::string_view text, std::size_t end) {
    std::size_t at = end - 1;
    while (at > 0 && end - at < 4 && (static_cast<std::uint8_t>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

}  // namespace

std::string_view trimWhiteSpaceAndLineBreaks(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const auto d = decodeAt(text, begin);
        if (!d || !isWhiteSpaceOrLineBreak(d->codePoint)) break;
        begin += d->length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        const std::size_t start = previousStart(text, end);
        const auto d = decodeAt(text, start);
        if (!d || start + d->length != end || !isWhiteSpaceOrLineBreak(d->codePoint)) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

bool isBoundedText(std::string_view text, std::size_t maxBytes) {
    return text.size() <= maxBytes && !trimWhiteSpaceAndLineBreaks(text).empty();
}

}  // namespace raid
