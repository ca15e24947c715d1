// The result of one scan of roster screenshots: every card position read on every scanned
// screenshot, the cards built from them across overlapping screenshots, the joins, and the
// crop of every card position for the review. Never stored; a new scan makes a new value.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rosterscan/imaging/rgba_image.hpp"
#include "rosterscan/roster_scan_card_builder.hpp"

namespace raid {

struct RosterCellKey {
    std::int64_t page = 0;   // the screenshot index
    std::int64_t row = 0;
    std::int64_t column = 0;
    friend bool operator==(const RosterCellKey&, const RosterCellKey&) = default;
    // Spelled out rather than <=>: Qt's moc, which reads the screens' headers, cannot parse <compare>.
    friend bool operator<(const RosterCellKey& a, const RosterCellKey& b) {
        if (a.page != b.page) return a.page < b.page;
        if (a.row != b.row) return a.row < b.row;
        return a.column < b.column;
    }
};

struct RosterImportReviewData {
    std::string id;                          // a UUID, new per scan
    std::int64_t screenshotCount = 0;        // screenshots scanned
    std::int64_t skippedScreenshots = 0;     // captures left out (failed check or no pixels)
    std::vector<RosterScanCard> cards;
    std::map<RosterCellKey, RgbaImage> cellImages;
    std::vector<RosterScreenshotJoin> joins;
    std::vector<std::vector<RosterScanCellRead>> reads;   // per scanned screenshot, cell order
    std::int64_t columns = 0;

    // One-based number of the screenshot at `position` of `reads` among all picked ones.
    std::int64_t screenshotNumber(std::int64_t position) const;
    // The crop of the card's first read; nothing without reads or crop.
    const RgbaImage* cardImage(const RosterScanCard& card) const;
    // The first (or, with `last`, the last full) row of the screenshot at `position`; empty
    // when there is no such screenshot, no columns, or not one full row.
    std::vector<RosterScanCellRead> rowReads(std::int64_t position, bool last) const;
};

}  // namespace raid
