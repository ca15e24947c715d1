/*
 * Validates, repairs and produces UTF-8. utf8SequenceLength judges the one sequence at the front
 * of a view, giving its length, or 0 when it is malformed, overlong, a surrogate, past U+10FFFF or
 * cut off. isValidUtf8 and utf8WithReplacements both step through text with it. utf8FromUtf16
 * decodes little-endian UTF-16 bytes, pairing surrogates, and encodes each code point through
 * appendUtf8.
 */
#include "reader/common/utf8.hpp"

namespace raid::reader {

// The lead byte is read without a size check, so callers pass a non-empty view.
std::size_t utf8SequenceLength(std::string_view bytes) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    // 0xC0 and 0xC1 are left out, as they could only begin overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the view is rejected.
    if (bytes.size() < length) return 0;
    if (at(1) < low || at(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (at(i) < 0x80 || at(i) > 0xBF) return 0;
    return length;
}

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Eight ASCII bytes at a time: names are almost always plain ASCII.
        while (i + 8 <= bytes.size()) {
            std::uint64_t word;
            __builtin_memcpy(&word, bytes.data() + i, 8);
            // A byte with its top bit set ends the fast path, and the per-sequence check takes
            // over at i.
            if ((word & 0x8080808080808080ULL) != 0) break;
            i += 8;
        }
        if (i >= bytes.size()) break;
        const std::size_t length = utf8SequenceLength(bytes.substr(i));
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string utf8WithReplacements(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = utf8SequenceLength(bytes.substr(i));
        if (length == 0) {
            // Each byte that starts no valid sequence becomes one U+FFFD. E2 82 followed by ASCII
            // therefore gives two replacement characters, since 0x82 alone is no lead byte.
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // U+1F600 gives F0 9F 98 80.
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::optional<std::string> utf8FromUtf16(std::span<const std::uint8_t> units) {
    std::string out;
    out.reserve(units.size() / 2);
    // An odd final byte is dropped by the halving.
    const std::size_t count = units.size() / 2;
    const auto unit = [&](std::size_t i) -> std::uint32_t { return units[2 * i] | (units[2 * i + 1] << 8); };
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t code = unit(i);
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (i + 1 >= count) return std::nullopt;
            const std::uint32_t low = unit(i + 1);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            // D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            // A low surrogate with no high one before it is refused.
            return std::nullopt;
        }
        appendUtf8(out, code);
    }
    return out;
}

}  // namespace raid::reader
