// Roster screenshots drawn the way the game draws its champion grid, for measuring the scan.
// The card art keeps the portrait's aspect ratio and fills the card's height, at a zoom that
// varies from page to page, its overflow cut at a varying point; the foot of the art is
// darkened under the affinity mark, the stars and the level; the grid is scaled a little
// against the template; the page is colour-graded, sometimes blurred or sharpened, and written
// as a 4:2:0 JPEG. Everything comes from the seed.
//
// Written apart from the card model the reference prints are made with (it shares no code or
// constant with it), so that measuring on these pages does not grade that model against itself.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rosterscan/imaging/rgba_image.hpp"

namespace raid::testing {

struct RosterScreenshotOptions {
    std::int64_t width = 2400;
    std::int64_t height = 1080;
    std::uint64_t seed = 1;
    double scrollRows = 0;                  // roster rows scrolled past the grid's top; fractions allowed
    std::optional<int> jpegQuality = std::nullopt;   // absent: drawn from the seed, 70 to 90; 0: PNG
};

// One card as drawn, in pixels of the page (it may reach past the page's edges).
struct DrawnRosterCard {
    std::int64_t rosterIndex = 0;
    std::optional<std::string> championID;   // nothing for an empty slot
    double x = 0, y = 0, width = 0, height = 0;
};

struct RosterScreenshot {
    RgbaImage picture;
    int jpegQuality = 0;                     // 0: the file is a PNG
    std::vector<DrawnRosterCard> cards;      // every card at least partly on the page, in roster order
    double pitchX = 0, pitchY = 0;           // the card pitch as drawn

    std::vector<std::uint8_t> file() const;
    // The drawn card whose centre lies nearest (cx, cy), if within half a pitch.
    const DrawnRosterCard* cardAt(double cx, double cy) const;
};

// The page's grid template follows from its aspect ratio (it must have one). `roster` holds one
// champion id per card in reading order, nothing for an empty slot; the cards after the
// roster's end are drawn as empty slots.
RosterScreenshot drawRosterScreenshot(const std::vector<std::optional<std::string>>& roster,
                                      const std::map<std::string, RgbaImage>& art, const RosterScreenshotOptions& options);

}  // namespace raid::testing
