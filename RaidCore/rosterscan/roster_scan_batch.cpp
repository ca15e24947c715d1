/*
 * Reduces the grids of one scan to the single column count its cards are laid out by. It throws a
 * LayoutError whose kind picks the sentence the user sees.
 */
#include "rosterscan/roster_scan_batch.hpp"

#include <algorithm>

namespace raid {

namespace RosterScanBatch {

namespace {

// invalidGrid has its own sentence; every other kind gets the mixed-layout sentence.
const char* sentence(LayoutError::Kind kind) {
    if (kind == LayoutError::Kind::invalidGrid) return "No valid champion grid was found.";
    return "These screenshots use different champion grid layouts. Scan screenshots with the same number of cards "
           "across together, and import the other layout separately.";
}

}  // namespace

LayoutError::LayoutError(Kind kind) : UserFacingError(sentence(kind)), kind_(kind) {}

// All grids are tested for validity before any columns are compared, so [13 × 8, 11 × 0] is
// refused as invalid rather than mixed. An empty list is invalid too.
std::int64_t columns(const std::vector<RosterScanGrid>& grids) {
    if (grids.empty() || std::any_of(grids.begin(), grids.end(), [](const auto& g) { return g.columns < 1 || g.rows < 1; }))
        throw LayoutError(LayoutError::Kind::invalidGrid);
    for (const auto& g : grids)
        if (g.columns != grids.front().columns) throw LayoutError(LayoutError::Kind::mixedColumns);
    return grids.front().columns;
}

}  // namespace RosterScanBatch
}  // namespace raid
