#include "roster_card_model.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace refgen {

namespace {

// The art's box in the card, in row pitches from the cell's top: inside the card's frame.
constexpr double kArtTop = 0.035;
constexpr double kArtBottom = 0.935;
// The art's height over the box's: the middle of the few percent of zoom screens show.
constexpr double kZoom = 1.04;
// What shows where the art does not reach: the card's dark backing.
constexpr std::uint8_t kBacking[4] = {28, 26, 34, 255};
// Window shifts, in pitches: every tenth of a pitch either way lies within a fortieth of one.
constexpr double kShiftsDown[] = {-0.1, -0.05, 0.0, 0.05, 0.1};
constexpr double kShiftsRight[] = {-0.075, -0.025, 0.025, 0.075};

struct ScreenShape {
    double width, height;
};

// The screens whose portrait windows the prints are drawn at: the usual phone and tablet shapes.
ScreenShape screenOf(const raid::RosterScanGrid& gridTemplate) {
    return gridTemplate.columns == 11 ? ScreenShape{2400, 1080} : ScreenShape{2048, 1536};
}

}  // namespace

const std::vector<CardPlacement>& referencePlacements() {
    static const std::vector<CardPlacement> placements = [] {
        std::vector<CardPlacement> list;
        for (double down : kShiftsDown)
            for (double right : kShiftsRight) {
                char name[32];
                std::snprintf(name, sizeof name, "y%+.3f x%+.3f", down, right);
                list.push_back({down, right, name});
            }
        return list;
    }();
    return placements;
}

std::vector<raid::RgbaImage> portraitWindows(const raid::RgbaImage& art, const raid::RosterScanGrid& t) {
    if (!art.isValid()) throw std::invalid_argument("the portrait has no pixels");
    const ScreenShape screen = screenOf(t);
    const double cellW = t.gridRect.width * screen.width / static_cast<double>(t.columns);
    const double cellH = t.gridRect.height * screen.height / static_cast<double>(t.rows);
    const raid::RosterScanUnitRect& p = t.portraitRectInCell;
    const auto width = static_cast<std::int64_t>(std::llround(p.width * cellW));
    const auto height = static_cast<std::int64_t>(std::llround(p.height * cellH));

    // The art box and the art in it, in pixels of the cell.
    const double boxTop = kArtTop * cellH, boxHeight = (kArtBottom - kArtTop) * cellH;
    const double artH = boxHeight * kZoom;
    const double artW = artH * static_cast<double>(art.width) / static_cast<double>(art.height);
    const double artX = (cellW - artW) / 2, artY = boxTop - (artH - boxHeight) / 2;
    const auto scaled = art.scaled(std::llround(artW), std::llround(artH));
    if (!scaled) throw std::invalid_argument("the portrait cannot be scaled");

    std::vector<raid::RgbaImage> windows;
    for (const CardPlacement& placement : referencePlacements()) {
        // The window moved as the grid fit may move it.
        const double wx = (p.x + placement.shiftRight) * cellW, wy = (p.y + placement.shiftDown) * cellH;
        raid::RgbaImage& window = windows.emplace_back(raid::blankImage(width, height));
        for (std::int64_t y = 0; y < height; ++y) {
            const double cellY = wy + static_cast<double>(y) + 0.5;
            const bool inBox = cellY >= boxTop && cellY < boxTop + boxHeight;
            const auto ay = static_cast<std::int64_t>(std::floor(cellY - artY));
            for (std::int64_t x = 0; x < width; ++x) {
                const auto ax = static_cast<std::int64_t>(std::floor(wx + static_cast<double>(x) + 0.5 - artX));
                const bool onArt = inBox && ax >= 0 && ay >= 0 && ax < scaled->width && ay < scaled->height;
                const std::uint8_t* s = onArt ? scaled->pixel(ax, ay) : kBacking;
                std::uint8_t* out = window.pixel(x, y);
                if (onArt && s[3] != 255) {
                    // Art that lets the backing show through.
                    const double alpha = s[3] / 255.0;
                    for (int c = 0; c < 3; ++c)
                        out[c] = static_cast<std::uint8_t>(std::clamp(std::round(s[c] * alpha + kBacking[c] * (1 - alpha)), 0.0, 255.0));
                } else {
                    std::copy_n(s, 3, out);
                }
                out[3] = 255;
            }
        }
    }
    return windows;
}

}  // namespace refgen
