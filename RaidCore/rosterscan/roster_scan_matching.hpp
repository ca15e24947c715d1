// Nearest reference prints to the print of one card portrait, ranked, one per champion.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "rosterscan/roster_scan_reference.hpp"

namespace raid {

struct RosterScanMatch {
    RosterScanReference reference;
    double distance = 0;   // Euclidean, never negative, always finite

    std::string id() const { return reference.id(); }
    friend bool operator==(const RosterScanMatch&, const RosterScanMatch&) = default;
};

// Above this distance the best candidate of a card counts as no match.
inline constexpr double maximumMatchDistance = 0.85;

namespace RosterScanFeatureVector {

// Nothing when the prints cannot be compared (no elements, a query of another byte length
// than 4 × elementCount, a reference of another length) or the sum is not finite. Differences
// are taken in single precision and squared and summed in double, in element order.
std::optional<double> distance(std::span<const std::uint8_t> query, std::span<const std::uint8_t> reference,
                               std::int64_t elementCount);

}  // namespace RosterScanFeatureVector

}  // namespace raid
