// Where a champion's portrait art lies in a card of the game's grid, as this program models
// it: in each template the art is stretched over a fixed box of the cell (the card's left
// edge, where the grid fit expects a boundary, to its right edge; the cell's top down to the
// name plate). The reference prints are made from the part of the art that the template's
// portrait rectangle shows, and the synthetic test pages draw their cards by the same model.
#pragma once

#include "rosterscan/roster_scan_grid.hpp"

namespace raid::RosterCardArt {

// The card's left edge lies this far into the cell, in pitches (the fit's boundary offset).
inline constexpr double kCardInset = 0.027;

// The box of one cell (fractions of the cell) that the art fills, for a grid of the
// template's column count.
RosterScanUnitRect artRectInCell(const RosterScanGrid& gridTemplate);

// The part of the art (fractions of the art) that the template's portrait rectangle shows.
RosterScanUnitRect portraitRectInArt(const RosterScanGrid& gridTemplate);

}  // namespace raid::RosterCardArt
