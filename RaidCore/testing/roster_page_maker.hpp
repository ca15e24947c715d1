// Plain roster pages of an exactly known geometry, for the grid fit's and the scan's functional
// tests: portraits stretched over a fixed box of each card, framed, shaded, then PNG- or
// JPEG-encoded, at any size of either template, with empty slots, scrolling and small offsets
// of the grid. Recognition is measured on the game-like pages of roster_screenshot_maker.hpp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rosterscan/imaging/rgba_image.hpp"
#include "rosterscan/roster_scan_grid.hpp"
#include "rosterscan/roster_scan_reference.hpp"
#include "testing/image_files.hpp"
#include "testing/roster_screenshot_maker.hpp"

namespace raid::testing {

// The public champion data folder: $VQ_RAID_DATA, else shared/data/raid-data beside the
// sources; nothing when it is not there.
std::optional<std::filesystem::path> raidDataFolder();

// The portrait art of every champion of the reference file, read from the avatar folder by
// the file name each reference's variant records; champion id → art.
std::map<std::string, RgbaImage> loadReferencePortraits(const std::filesystem::path& avatarFolder,
                                                        const RosterScanReferenceDatabase& references);

struct RosterPageStyle {
    std::int64_t width = 2400;
    std::int64_t height = 1080;
    double scrollRows = 0;       // how far the roster is scrolled, in rows; fractions allowed
    double shiftPixels = 0;      // sideways offset of the whole grid
    double pitchScale = 1;       // the card pitch against the template's, both directions
    int jpegQuality = 0;         // 0 writes a PNG
    std::uint64_t seed = 1;      // shading and noise
};

// The page's template (by its aspect ratio); the page shows `roster` (one champion id per card
// in reading order, nothing for an empty slot) in rows of the template's column count.
// Returns the encoded file (style.jpegQuality); `composeRosterPage` gives the picture itself.
RgbaImage composeRosterPage(const std::vector<std::optional<std::string>>& roster, const std::map<std::string, RgbaImage>& art,
                            const RosterPageStyle& style);
std::vector<std::uint8_t> makeRosterPage(const std::vector<std::optional<std::string>>& roster,
                                         const std::map<std::string, RgbaImage>& art, const RosterPageStyle& style);

// The composed page as a screenshot to measure on: its picture, and every card position the page
// shows, those past the roster's end as empty slots.
RosterScreenshot composeRosterScreenshot(const std::vector<std::optional<std::string>>& roster,
                                         const std::map<std::string, RgbaImage>& art, const RosterPageStyle& style);

// Procedural stand-ins for portraits when the real ones are not needed: `count` pictures of
// 140 × 182 pixels with coloured shapes, different for every index.
std::map<std::string, RgbaImage> syntheticPortraits(int count);

// The roster row drawn at pixel row `y` of the page (rounded to the nearest row top).
std::int64_t rosterRowAt(const RosterPageStyle& style, double y);

}  // namespace raid::testing
