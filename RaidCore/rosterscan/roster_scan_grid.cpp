/*
 * Converts a grid given in fractions into whole-pixel rectangles, and reads and writes the grid as
 * JSON. The cell size is the grid's scaled width and height divided by the column and row counts.
 * The portrait size is rounded once and shared by every cell, while each cell's origin is rounded
 * on its own, clamped into the image and trimmed at the right and bottom edges. `cardRects` reuses
 * the same path with a portrait covering the whole cell.
 */
#include "rosterscan/roster_scan_grid.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace raid {

namespace {

// Halves away from zero, as std::round; nothing when the result leaves the 64-bit range
// (or is not a number), so a huge grid gives no rectangles instead of undefined behaviour.
std::optional<std::int64_t> nearest(double value) {
    const double rounded = std::round(value);
    // 2^63 is exact as a double; every double below it converts without overflow.
    if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0)) return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

// Both rectangles write the same four keys, fractions or pixels.
template <class Rect>
json::Value rectObject(const Rect& rect) {
    json::Object o;
    o.add("x", rect.x);
    o.add("y", rect.y);
    o.add("width", rect.width);
    o.add("height", rect.height);
    return o;
}

bool finite(const RosterScanUnitRect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

}  // namespace

bool RosterScanGrid::isUsable() const {
    return columns >= 1 && rows >= 1 && finite(gridRect) && finite(portraitRectInCell);
}

std::vector<RosterScanPixelRect> RosterScanGrid::portraitRects(std::int64_t width, std::int64_t height) const {
    if (columns < 1 || rows < 1 || width < 1 || height < 1) return {};
    const double W = static_cast<double>(width);
    const double H = static_cast<double>(height);
    // On a 2560-pixel-wide image with grid width 0.678 and 11 columns, cw = 1735.68 / 11 ≈ 157.79.
    // A portrait width of 0.82 gives 129.39, which rounds to 129.
    const double cw = (gridRect.width * W) / static_cast<double>(columns);
    const double ch = (gridRect.height * H) / static_cast<double>(rows);
    const auto pw = nearest(cw * portraitRectInCell.width);
    const auto ph = nearest(ch * portraitRectInCell.height);
    // A size that rounds to zero, such as 0.1 pixels, leaves nothing to cut, so the whole result
    // is empty.
    if (!pw || !ph || *pw < 1 || *ph < 1) return {};

    // A cell count beyond what memory can hold is not a grid of a screenshot.
    if (columns > (std::int64_t{1} << 20) || rows > (std::int64_t{1} << 20) || columns * rows > (std::int64_t{1} << 24))
        return {};
    std::vector<RosterScanPixelRect> rects;
    rects.reserve(static_cast<std::size_t>(columns * rows));
    for (std::int64_t i = 0; i < columns * rows; ++i) {
        const double c = static_cast<double>(i % columns);
        const double r = static_cast<double>(i / columns);
        // The origin is rounded per cell from unrounded cw. With four columns on 10 pixels, cw =
        // 2.5 and the origins are 0, 3 (from 2.5), 5 and 8 (from 7.5).
        const auto x = nearest((gridRect.x * W + cw * c) + cw * portraitRectInCell.x);
        const auto y = nearest((gridRect.y * H + ch * r) + ch * portraitRectInCell.y);
        // One unrepresentable coordinate empties the whole result, not just that cell.
        if (!x || !y) return {};
        // A cell left of or above the image is pulled to 0, so several cells can share one
        // rectangle.
        const std::int64_t cx = std::clamp<std::int64_t>(*x, 0, width - 1);
        const std::int64_t cy = std::clamp<std::int64_t>(*y, 0, height - 1);
        // Trims the last cell at the edge: at x 8 on a 10-pixel image, the width becomes min(2, 3)
        // = 2.
        const std::int64_t w = std::min(width - cx, *pw);
        const std::int64_t h = std::min(height - cy, *ph);
        if (w >= 1 && h >= 1) rects.push_back({cx, cy, w, h});
    }
    return rects;
}

std::vector<RosterScanPixelRect> RosterScanGrid::cardRects(std::int64_t width, std::int64_t height) const {
    // Works on a copy so that this grid's portrait fraction is left untouched.
    RosterScanGrid whole = *this;
    whole.portraitRectInCell = {0, 0, 1, 1};
    return whole.portraitRects(width, height);
}

// A missing key ends decoding with json::DecodeError, as the grid test expects.
RosterScanUnitRect decodeRosterScanUnitRect(const json::Object& object) {
    return {json::requiredDouble(object, "x"), json::requiredDouble(object, "y"), json::requiredDouble(object, "width"),
            json::requiredDouble(object, "height")};
}

json::Value encode(const RosterScanUnitRect& rect) { return rectObject(rect); }

RosterScanGrid decodeRosterScanGrid(const json::Object& object) {
    return {json::requiredInt64(object, "columns"), json::requiredInt64(object, "rows"),
            decodeRosterScanUnitRect(json::requiredObject(object, "gridRect")),
            decodeRosterScanUnitRect(json::requiredObject(object, "portraitRectInCell"))};
}

json::Value encode(const RosterScanGrid& grid) {
    json::Object o;
    o.add("columns", grid.columns);
    o.add("rows", grid.rows);
    o.add("gridRect", encode(grid.gridRect));
    o.add("portraitRectInCell", encode(grid.portraitRectInCell));
    return o;
}

json::Value encode(const RosterScanPixelRect& rect) { return rectObject(rect); }

}  // namespace raid
