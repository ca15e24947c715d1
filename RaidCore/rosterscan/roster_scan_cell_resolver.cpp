/*
 * Decides a cell's champion from its reference matches. The matches are sorted by distance; the
 * cell is unmatched when the nearest is missing, NaN or beyond the maximum. Matches of other
 * champions are then tested against a margin predicate. The absolute and relative `resolve`
 * overloads share `resolveWith` and differ only in that predicate. `resolveAll` applies the
 * overload matching its margin type to each cell, and `fromMatches` reuses the same sort to keep
 * one candidate per champion.
 */
#include "rosterscan/roster_scan_cell_resolver.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace raid {

namespace {

// Sorts pointers so that the matches are not copied. The stable sort keeps input order among equal
// distances, so a tie goes to the earlier match.
std::vector<const RosterScanMatch*> byDistance(const std::vector<RosterScanMatch>& matches) {
    std::vector<const RosterScanMatch*> sorted;
    sorted.reserve(matches.size());
    for (const auto& m : matches) sorted.push_back(&m);
    std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->distance < b->distance; });
    return sorted;
}

}  // namespace

namespace RosterScanCellResolver {

std::optional<std::string> Resolution::champion() const {
    if (kind == Kind::unmatched) return std::nullopt;
    return championID;
}

namespace {

// The steps both margins share; `near(d0, d)` tells whether another champion at distance d is
// as near as the nearest at d0.
template <class Near>
Resolution resolveWith(const std::vector<RosterScanMatch>& matches, double maximumDistance, Near near) {
    const auto sorted = byDistance(matches);
    if (sorted.empty()) return Resolution::unmatched();
    const double d0 = sorted.front()->distance;
    // A NaN fails every comparison, so `d0 > maximumDistance` alone would let it through.
    if (std::isnan(d0) || d0 > maximumDistance) return Resolution::unmatched();
    const std::string& best = sorted.front()->reference.championID;
    std::vector<const RosterScanMatch*> others;
    for (std::size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i]->reference.championID != best) others.push_back(sorted[i]);
    // The others are in distance order, and both predicates get harder to meet as d grows (for a
    // positive ratio). So if the nearest other is not near, none is.
    if (others.empty() || !near(d0, others.front()->distance)) return Resolution::confident(best);
    std::vector<std::string> alternatives;
    for (const RosterScanMatch* m : others) {
        if (!near(d0, m->distance)) continue;
        // A champion can appear through several prints, but it is listed once, at its nearest.
        if (std::find(alternatives.begin(), alternatives.end(), m->reference.championID) != alternatives.end()) continue;
        alternatives.push_back(m->reference.championID);
        if (alternatives.size() == 3) break;
    }
    return Resolution::ambiguous(best, std::move(alternatives));
}

}  // namespace

Resolution resolve(const std::vector<RosterScanMatch>& matches, double maximumDistance, double margin) {
    // The comparison is strict: a champion exactly `margin` behind the nearest is not a close
    // call.
    return resolveWith(matches, maximumDistance, [margin](double d0, double d) { return d - d0 < margin; });
}

Resolution resolve(const std::vector<RosterScanMatch>& matches, double maximumDistance, RelativeMargin margin) {
    // The comparison is ≥, so an exact ratio, or two champions both at distance 0, counts as near.
    return resolveWith(matches, maximumDistance, [margin](double d0, double d) { return d0 >= margin.ratio * d; });
}

namespace {

template <class Margin>
std::vector<Resolution> resolveEach(const std::vector<std::vector<RosterScanMatch>>& cells, double maximumDistance,
                                    Margin margin) {
    std::vector<Resolution> resolutions;
    resolutions.reserve(cells.size());
    // Overload resolution on `Margin` picks the absolute or relative `resolve` for each cell.
    for (const auto& matches : cells) resolutions.push_back(resolve(matches, maximumDistance, margin));
    return resolutions;
}

}  // namespace

std::vector<Resolution> resolveAll(const std::vector<std::vector<RosterScanMatch>>& cells, double maximumDistance,
                                   double margin) {
    return resolveEach(cells, maximumDistance, margin);
}

std::vector<Resolution> resolveAll(const std::vector<std::vector<RosterScanMatch>>& cells, double maximumDistance,
                                   RelativeMargin margin) {
    return resolveEach(cells, maximumDistance, margin);
}

}  // namespace RosterScanCellResolver

RosterScanCellRead RosterScanCellRead::fromMatches(std::int64_t page, std::int64_t row, std::int64_t column,
                                                   RosterScanCellResolver::Resolution resolution,
                                                   const std::vector<RosterScanMatch>& matches) {
    RosterScanCellRead read{page, row, column, std::move(resolution), {}};
    // The views point into `matches`, which outlives this loop.
    std::unordered_set<std::string_view> seen;
    for (const RosterScanMatch* m : byDistance(matches))
        if (seen.insert(m->reference.championID).second) read.candidates.push_back({m->reference.championID, m->distance});
    return read;
}

}  // namespace raid
