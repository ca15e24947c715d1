// A screenshot's card grid: columns and rows, the grid's rectangle in fractions of the image
// and the portrait's rectangle in fractions of one cell, turned into whole-pixel rectangles.
#pragma once

#include <cstdint>
#include <vector>

#include "json/json.hpp"

namespace raid {

// Fractions of an enclosing rectangle; origin top left, y downwards.
struct RosterScanUnitRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    friend bool operator==(const RosterScanUnitRect&, const RosterScanUnitRect&) = default;
};

// Whole pixels of an image; origin top left.
struct RosterScanPixelRect {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;

    friend bool operator==(const RosterScanPixelRect&, const RosterScanPixelRect&) = default;
};

struct RosterScanGrid {
    std::int64_t columns = 0;
    std::int64_t rows = 0;
    RosterScanUnitRect gridRect;
    RosterScanUnitRect portraitRectInCell;

    // At least one column and row and every fraction finite.
    bool isUsable() const;

    // One rectangle per cell in row-major order, each the cell's portrait, clamped to the
    // image; empty when nothing can be cut (no cells, an empty image, a portrait under one
    // pixel, or a coordinate beyond the 64-bit range).
    std::vector<RosterScanPixelRect> portraitRects(std::int64_t width, std::int64_t height) const;
    // The same for the whole cells.
    std::vector<RosterScanPixelRect> cardRects(std::int64_t width, std::int64_t height) const;

    friend bool operator==(const RosterScanGrid&, const RosterScanGrid&) = default;
};

RosterScanUnitRect decodeRosterScanUnitRect(const json::Object& object);
json::Value encode(const RosterScanUnitRect& rect);
RosterScanGrid decodeRosterScanGrid(const json::Object& object);
json::Value encode(const RosterScanGrid& grid);
// No stored form; written for reports only.
json::Value encode(const RosterScanPixelRect& rect);

}  // namespace raid
