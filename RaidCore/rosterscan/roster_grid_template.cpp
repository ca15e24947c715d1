/*
 * Maps a width-to-height ratio to one of two fixed card grids with strict bounds; gaps, non-finite
 * and non-positive ratios get none.
 */
#include "rosterscan/roster_grid_template.hpp"

#include <cmath>

namespace raid::RosterGridTemplateCatalog {

std::optional<RosterScanGrid> gridTemplate(double r) {
    if (!std::isfinite(r) || !(r > 0)) return std::nullopt;
    if (r > 1.8) return RosterScanGrid{11, 5, {0.048, 0.168, 0.678, 0.832}, {0.09, 0.2, 0.82, 0.45}};
    if (r > 1.15 && r < 1.7) return RosterScanGrid{13, 8, {0.014, 0.014, 0.972, 0.97}, {0.08, 0.06, 0.8, 0.64}};
    return std::nullopt;
}

}  // namespace raid::RosterGridTemplateCatalog
