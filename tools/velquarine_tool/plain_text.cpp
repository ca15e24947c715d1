/*
 * Reads text one UTF-8 sequence at a time: utf8SequenceAt checks the sequence at the front and
 * gives its length, or 0 when it is invalid. utf8Text and visibleText both loop on it, consuming
 * that length, or a single byte on 0. utf8Text puts U+FFFD for each such byte; visibleText turns
 * invalid bytes, control characters, C1 controls, separators and bidirectional controls into
 * escapes.
 */
#include "plain_text.hpp"

namespace vqtool {

std::size_t utf8SequenceAt(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto within = [&](std::size_t i, unsigned low, unsigned high) {
        return i < text.size() && byte(i) >= low && byte(i) <= high;
    };
    if (text.empty()) return 0;
    const unsigned lead = byte(0);
    if (lead < 0x80) return 1;
    // Leads 0xC0 and 0xC1 could only encode overlong forms, so two-byte leads start at 0xC2.
    if (lead >= 0xC2 && lead <= 0xDF) return within(1, 0x80, 0xBF) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // After 0xE0 the second byte must be at least 0xA0, which refuses overlong forms; after
        // 0xED it may be at most 0x9F, which refuses surrogates, so ED A0 80 gives 0.
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        return within(1, low, high) && within(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // After 0xF0 the second byte must be at least 0x90, which refuses overlong forms; after
        // 0xF4 it may be at most 0x8F, capping at U+10FFFF; leads from 0xF5 up reach the final
        // return 0.
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        return within(1, low, high) && within(2, 0x80, 0xBF) && within(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

namespace {

void appendHex(std::string& out, const char* prefix, unsigned value, int digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += prefix;
    // Writes `digits` hex digits, most significant first; with value 0x1b and 2 digits this gives
    // "1b".
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

// A line or paragraph separator (U+2028, U+2029), which some terminals and viewers take as a
// line break, or a bidirectional control (U+202A ... U+202E, U+2066 ... U+2069), which turns the
// text after it around on screen so that a name reads as another: its code point, else 0.
unsigned reorderingOrBreak(std::string_view sequence) {
    // Every code point checked here lies in U+2000 to U+2FFF, which UTF-8 writes as 0xE2 and two
    // continuation bytes, so nothing else can match.
    if (sequence.size() != 3 || static_cast<unsigned char>(sequence[0]) != 0xE2) return 0;
    // E2 80 AE gives 0x2000 | (0x00 << 6) | 0x2E = 0x202E, the right-to-left override.
    const unsigned code = 0x2000u | ((static_cast<unsigned char>(sequence[1]) & 0x3Fu) << 6) |
                          (static_cast<unsigned char>(sequence[2]) & 0x3Fu);
    const bool shown = (code >= 0x2028 && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
    return shown ? code : 0;
}

}  // namespace

std::string utf8Text(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = utf8SequenceAt(text);
        // Each invalid byte gets its own U+FFFD, so "\xFF\xFE" becomes two replacement characters.
        valid += length ? text.substr(0, length) : std::string_view("\xEF\xBF\xBD");
        text.remove_prefix(length ? length : 1);
    }
    return valid;
}

std::string visibleText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = utf8SequenceAt(text);
        const auto lead = static_cast<unsigned char>(text[0]);
        if (length == 0) {
            // Only the one byte is consumed, so a cut-off E2 80 before "A" shows as \xe2\x80A:
            // 0x80 is no valid lead either.
            appendHex(shown, "\\x", lead, 2);
            text.remove_prefix(1);
            continue;
        }
        if (length == 1) {
            switch (lead) {
                case '\n': shown += "\\n"; break;
                case '\r': shown += "\\r"; break;
                case '\t': shown += "\\t"; break;
                // The backslash is doubled so that a literal "\x1b" in the text cannot pass for an
                // escaped ESC.
                case '\\': shown += "\\\\"; break;
                default:
                    if (lead < 0x20 || lead == 0x7F) appendHex(shown, "\\x", lead, 2);
                    else shown += static_cast<char>(lead);
            }
        } else if (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[1]) <= 0x9F) {
            // U+0080 ... U+009F: some terminals take U+009B as the start of a control sequence.
            appendHex(shown, "\\u", static_cast<unsigned char>(text[1]), 4);
        } else if (const unsigned code = reorderingOrBreak(text.substr(0, length))) {
            // Prints the code point reorderingOrBreak found, in four lowercase hex digits.
            appendHex(shown, "\\u", code, 4);
        } else {
            // Any other valid sequence, accented letters included, is copied unchanged.
            shown += text.substr(0, length);
        }
        text.remove_prefix(length);
    }
    return shown;
}

}  // namespace vqtool
