/*
 * Formats numbers and text for notes. `decimalText` uses `std::to_chars` in fixed form for zero
 * and for magnitudes from 1e-4 up to 2^53, scientific form otherwise, and adds ".0" to whole fixed
 * values. `upperCaseText` changes only ASCII a to z.
 */
#include "clanboss/note_text.hpp"

#include <charconv>
#include <cmath>

namespace raid {

std::string decimalText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[400];
    const double magnitude = std::fabs(value);
    // 0x1.0p53 is 2^53. Zero is plain, so it reads "0.0".
    const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 0x1.0p53);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      plain ? std::chars_format::fixed : std::chars_format::scientific);
    std::string text(buffer, result.ptr);
    // Only fixed form can lack a point: 50 prints "50" and becomes "50.0", while scientific text
    // such as "1e+16" is left as it is.
    if (plain && text.find('.') == std::string::npos) text += ".0";
    return text;
}

std::string upperCaseText(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

}  // namespace raid
