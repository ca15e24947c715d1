#include "rosterscan/roster_scan_cell_resolver.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace raid {

namespace {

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

Resolution resolve(const std::vector<RosterScanMatch>& matches, double maximumDistance, double margin) {
    const auto sorted = byDistance(matches);
    if (sorted.empty()) return Resolution::unmatched();
    const double d0 = sorted.front()->distance;
    if (std::isnan(d0) || d0 > maximumDistance) return Resolution::unmatched();
    const std::string& best = sorted.front()->reference.championID;
    std::vector<const RosterScanMatch*> others;
    for (std::size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i]->reference.championID != best) others.push_back(sorted[i]);
    if (others.empty() || others.front()->distance - d0 >= margin) return Resolution::confident(best);
    std::vector<std::string> alternatives;
    for (const RosterScanMatch* m : others) {
        if (!(m->distance - d0 < margin)) continue;
        if (std::find(alternatives.begin(), alternatives.end(), m->reference.championID) != alternatives.end()) continue;
        alternatives.push_back(m->reference.championID);
        if (alternatives.size() == 3) break;
    }
    return Resolution::ambiguous(best, std::move(alternatives));
}

std::vector<Resolution> resolveAll(const std::vector<std::vector<RosterScanMatch>>& cells, double maximumDistance,
                                   double margin) {
    std::vector<Resolution> resolutions;
    resolutions.reserve(cells.size());
    for (const auto& matches : cells) resolutions.push_back(resolve(matches, maximumDistance, margin));
    return resolutions;
}

}  // namespace RosterScanCellResolver

RosterScanCellRead RosterScanCellRead::fromMatches(std::int64_t page, std::int64_t row, std::int64_t column,
                                                   RosterScanCellResolver::Resolution resolution,
                                                   const std::vector<RosterScanMatch>& matches) {
    RosterScanCellRead read{page, row, column, std::move(resolution), {}};
    std::unordered_set<std::string_view> seen;
    for (const RosterScanMatch* m : byDistance(matches))
        if (seen.insert(m->reference.championID).second) read.candidates.push_back({m->reference.championID, m->distance});
    return read;
}

}  // namespace raid
