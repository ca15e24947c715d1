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

// A margin that grows with the nearest distance d0: another champion at distance d is as near as
// the nearest when d0 ≥ `ratio` × d. A far card needs its champion far ahead of the next one.
struct RelativeMargin {
    double ratio = 1;
};

// `margin`: another champion less than this farther than the nearest makes the cell a close call.
Resolution resolve(const std::vector<RosterScanMatch>& matches, double maximumDistance, double margin);
Resolution resolve(const std::vector<RosterScanMatch>& matches, double maximumDistance, RelativeMargin margin);
std::vector<Resolution> resolveAll(const std::vector<std::vector<RosterScanMatch>>& cells, double maximumDistance,
                                   double margin);
std::vector<Resolution> resolveAll(const std::vector<std::vector<RosterScanMatch>>& cells, double maximumDistance,
                                   RelativeMargin margin);

}  // namespace RosterScanCellResolver

// The margin the scan resolves cells with. A card of a champion the references have no print for
// lies about as far from its nearest champion as from the next, wherever the screenshot puts
// that distance; a known card lies much nearer its own. An absolute margin or distance tuned on
// one kind of page misses on another; this ratio held on pages of both makers, rescaled,
// regraded and recompressed.
inline constexpr RosterScanCellResolver::RelativeMargin kRosterScanResolutionMargin{0.75};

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
