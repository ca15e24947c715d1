/*
 * Parses an optionally signed decimal of one to 18 digits into an int64.
 */
#include "reader/common/signed_decimal.hpp"

namespace raid::reader {

std::optional<std::int64_t> signedDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A lone sign leaves the text empty and fails. 18 digits stay below 10^18, so value * 10 never
    // overflows.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

}  // namespace raid::reader
