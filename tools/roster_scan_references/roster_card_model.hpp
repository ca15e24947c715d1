// How the reference prints model a champion's card in the game's grid: the portrait keeps its
// aspect ratio and fills the card's height at a zoom of a few percent, centred sideways, its
// overflow cut above and below alike; the grid fit may place the portrait window up to a tenth
// of a pitch away from the card in either direction. Each placement of the window gives one
// print per champion and template, so that a card is near one of its champion's prints
// wherever the fit put the window.
#pragma once

#include <string>
#include <vector>

#include "rosterscan/imaging/rgba_image.hpp"
#include "rosterscan/roster_scan_grid.hpp"

namespace refgen {

struct CardPlacement {
    double shiftDown = 0;    // the portrait window moved down by this share of the row pitch
    double shiftRight = 0;   // and right by this share of the column pitch
    std::string name;        // how the placement is written in the reference's variant
};

// The placements printed for every champion and template, in the order the prints are written.
const std::vector<CardPlacement>& referencePlacements();

// The pixels the scan would cut out of a card showing `art` through the template's portrait
// window, at the size that window has on a screen of the template's usual shape: one picture
// per placement, in the order of referencePlacements().
std::vector<raid::RgbaImage> portraitWindows(const raid::RgbaImage& art, const raid::RosterScanGrid& gridTemplate);

}  // namespace refgen
