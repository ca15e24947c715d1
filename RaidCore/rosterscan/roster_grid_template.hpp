// The two card-grid templates of the game's roster screen, chosen from a screenshot's aspect
// ratio alone: the wide grid of 11 × 5 cards (phones in landscape) and the 13 × 8 grid
// (tablet shapes). Shapes in between, such as 16:9 desktop screenshots, have none.
#pragma once

#include <optional>

#include "rosterscan/roster_scan_grid.hpp"

namespace raid::RosterGridTemplateCatalog {

// Nothing for a ratio of 1.8, 1.7, 1.15 or between 1.7 and 1.8, at or below 1.15, or not a
// positive finite number.
std::optional<RosterScanGrid> gridTemplate(double aspectRatio);

}  // namespace raid::RosterGridTemplateCatalog
