// The verdict on one card position of one page: recognised, a close call between
// look-alikes, or no reference near enough; and the read that keeps it with its candidates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rosterscan/roster_scan_matching.hpp"

namespace raid {

struct RosterScanCandidate {
    std::string championID;
    double distance = 0;
    friend bool operator==(const RosterScanCandidate&, const RosterScanCandidate&) = default;
};

namespace RosterScanCellResolver {

struct Resolution {
    enum class Kind { confident, ambiguous, unmatched };
    Kind kind = Kind::unmatched;
    std::string championID;                 // confident and ambiguous
    std::vector<std::string> alternatives;  // ambiguous: up to three, nearest first

    static Resolution confident(std::string id) { return {Kind::confident, std::move(id), {}}; }
    static Resolution ambiguous(std::string id, std::vector<std::string> alternatives) {
        return {Kind::ambiguous, std::move(id), std::move(alternatives)};
    }
    static Resolution unmatched() { return {}; }

    // The chosen champion, nothing when unmatched.
    std::optional<std::string> champion() const;
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

Resolution resolve(const std::vector<RosterScanMatch>& matches, double maximumDistance, double margin);
std::vector<Resolution> resolveAll(const std::vector<std::vector<RosterScanMatch>>& cells, double maximumDistance,
                                   double margin);

}  // namespace RosterScanCellResolver

// The margin the scan resolves cells with: another champion nearer than this to the best
// makes the cell a close call.
inline constexpr double kRosterScanResolutionMargin = 0.03;

struct RosterScanCellRead {
    std::int64_t page = 0;     // screenshot index within the scan
    std::int64_t row = 0;
    std::int64_t column = 0;
    RosterScanCellResolver::Resolution resolution;
    std::vector<RosterScanCandidate> candidates;   // one per champion, nearest first

    // Candidates from the matches: sorted by distance, the first match of each champion kept.
    static RosterScanCellRead fromMatches(std::int64_t page, std::int64_t row, std::int64_t column,
                                          RosterScanCellResolver::Resolution resolution,
                                          const std::vector<RosterScanMatch>& matches);

    friend bool operator==(const RosterScanCellRead&, const RosterScanCellRead&) = default;
};

}  // namespace raid
