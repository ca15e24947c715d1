/*
 * Checks values read back from the store against the caps in stored_limits.hpp. Each returns a
 * short sentence naming the column and the size it found, or nullopt when the value fits.
 */
#include "store/stored_limits.hpp"

#include <cmath>

namespace vq {

std::optional<std::string> listDamage(const std::vector<std::string>& list, std::size_t maxEntries,
                                      std::size_t maxEntryBytes, std::string_view column) {
    // The count is checked before the entries, so 65 entries against a cap of 64 report "holds 65
    // entries". Otherwise the first oversized entry is reported.
    if (list.size() > maxEntries) return std::string(column) + " holds " + std::to_string(list.size()) + " entries";
    for (const auto& entry : list)
        if (entry.size() > maxEntryBytes)
            return std::string(column) + " holds an entry of " + std::to_string(entry.size()) + " bytes";
    return std::nullopt;
}

std::optional<std::string> textDamage(std::string_view text, std::size_t maxBytes, std::string_view column) {
    if (text.size() > maxBytes) return std::string(column) + " holds " + std::to_string(text.size()) + " bytes";
    return std::nullopt;
}

std::optional<std::string> dateDamage(double date, std::string_view column) {
    // Only NaN and infinities fail; negative dates and dates past kLatestStoredDate pass.
    if (!std::isfinite(date)) return std::string(column) + " is no date";
    return std::nullopt;
}

}  // namespace vq
