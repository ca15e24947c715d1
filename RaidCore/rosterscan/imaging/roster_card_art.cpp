#include "rosterscan/imaging/roster_card_art.hpp"

namespace raid::RosterCardArt {

RosterScanUnitRect artRectInCell(const RosterScanGrid& gridTemplate) {
    // The wide grid keeps a taller plate under the art for the name and level.
    const double artHeight = gridTemplate.columns == 11 ? 0.75 : 0.8;
    return {kCardInset, 0.0, 1.0 - 2 * kCardInset, artHeight};
}

RosterScanUnitRect portraitRectInArt(const RosterScanGrid& gridTemplate) {
    const RosterScanUnitRect art = artRectInCell(gridTemplate);
    const RosterScanUnitRect& p = gridTemplate.portraitRectInCell;
    return {(p.x - art.x) / art.width, (p.y - art.y) / art.height, p.width / art.width, p.height / art.height};
}

}  // namespace raid::RosterCardArt
