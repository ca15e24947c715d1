/*
 * Checks the pixel rectangles against figures worked by hand on a 2560×1440 page, and checks the
 * cases that clamp, trim or give nothing. It also covers `isUsable` and a JSON round trip of a
 * catalogue template, including the error raised when a key is missing.
 */
#include "rosterscan/roster_scan_grid.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rosterscan/roster_grid_template.hpp"

namespace raid {
namespace roster_scan_grid_test {

using Rect = RosterScanPixelRect;

TEST(RosterScanGrid, WideGridOnA2560By1440Page) {
    // Portrait 0 lies at x = 0.048 × 2560 + 157.79 × 0.09 ≈ 137.08 → 137 and y = 0.168 × 1440 +
    // 239.62 × 0.2 ≈ 289.84 → 290. Its size is 157.79 × 0.82 → 129 by 239.62 × 0.45 → 108.
    const RosterScanGrid grid{11, 5, {0.048, 0.168, 0.678, 0.832}, {0.09, 0.2, 0.82, 0.45}};
    const auto portraits = grid.portraitRects(2560, 1440);
    ASSERT_EQ(portraits.size(), 55u);
    EXPECT_EQ(portraits[0], (Rect{137, 290, 129, 108}));
    EXPECT_EQ(portraits[1], (Rect{295, 290, 129, 108}));
    EXPECT_EQ(portraits[11], (Rect{137, 529, 129, 108}));
    // Index 54 is row 4, column 10: x ≈ 122.88 + 1577.89 + 14.20 ≈ 1714.98, which rounds to 1715.
    EXPECT_EQ(portraits[54], (Rect{1715, 1248, 129, 108}));
    const auto cards = grid.cardRects(2560, 1440);
    ASSERT_EQ(cards.size(), 55u);
    // Whole cells round 157.79 to 158 and 239.62 to 240, and their origins are the grid's own
    // 122.88 → 123 and 241.92 → 242.
    EXPECT_EQ(cards.front(), (Rect{123, 242, 158, 240}));
    EXPECT_EQ(cards.back(), (Rect{1701, 1200, 158, 240}));
}

TEST(RosterScanGrid, RectanglesByCase) {
    const RosterScanUnitRect whole{0, 0, 1, 1};
    const struct {
        const char* name;
        RosterScanGrid grid;
        std::int64_t width, height;
        std::vector<Rect> expected;
    } cases[] = {
        {"halves round away from zero, last cut at the edge", {4, 1, whole, whole}, 10, 10,
         {{0, 0, 3, 10}, {3, 0, 3, 10}, {5, 0, 3, 10}, {8, 0, 2, 10}}},
        {"grid half off the image", {1, 1, {0.5, 0, 1, 1}, whole}, 100, 100, {{50, 0, 50, 100}}},
        {"grid wholly left of the image is clamped", {2, 1, {-2, 0, 1, 1}, whole}, 100, 10, {{0, 0, 50, 10}, {0, 0, 50, 10}}},
        {"portrait under a pixel wide", {10, 1, whole, {0, 0, 0.001, 1}}, 1000, 10, {}},
        {"no width", {1, 1, whole, whole}, 0, 10, {}},
        {"no height", {1, 1, whole, whole}, 10, 0, {}},
        {"no columns", {0, 1, whole, whole}, 10, 10, {}},
        {"a coordinate beyond 64 bits", {1, 1, {1e300, 0, 1, 1}, whole}, 10, 10, {}},
        {"a size beyond 64 bits", {1, 1, {0, 0, 1e300, 1}, whole}, 10, 10, {}},
        {"not a number", {1, 1, {std::nan(""), 0, 1, 1}, whole}, 10, 10, {}},
    };
    // In "a size beyond 64 bits", the cell width 1e300 × 10 cannot round into int64, so no
    // portrait size exists. In "wholly left", both origins (−200 and −150) clamp to 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.grid.portraitRects(c.width, c.height), c.expected);
    }
}

TEST(RosterScanGrid, UsableOnlyWithCellsAndFiniteFractions) {
    RosterScanGrid grid{11, 5, {0, 0, 1, 1}, {0, 0, 1, 1}};
    EXPECT_TRUE(grid.isUsable());
    // A single infinite fraction is enough to make the grid unusable.
    grid.portraitRectInCell.height = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(grid.isUsable());
    grid = {11, 0, {0, 0, 1, 1}, {0, 0, 1, 1}};
    EXPECT_FALSE(grid.isUsable());
}

TEST(RosterScanGrid, JsonUsesTheFieldNamesAndRequiresEveryKey) {
    const RosterScanGrid grid = *RosterGridTemplateCatalog::gridTemplate(1.5);
    const json::Value encoded = encode(grid);
    // Sorted keys make the written text independent of insertion order, so it can be compared as a
    // string.
    EXPECT_EQ(json::write(encoded, {.sortKeys = true}),
              R"({"columns":13,"gridRect":{"height":0.97,"width":0.972,"x":0.014,"y":0.014},)"
              R"("portraitRectInCell":{"height":0.64,"width":0.8,"x":0.08,"y":0.06},"rows":8})");
    EXPECT_EQ(decodeRosterScanGrid(encoded.object()), grid);
    // gridRect lacks "height" and portraitRectInCell is absent, and either is enough to fail.
    EXPECT_THROW(decodeRosterScanGrid(json::parse(R"({"columns":1,"rows":1,"gridRect":{"x":0,"y":0,"width":1}})").object()),
                 json::DecodeError);
}

}  // namespace roster_scan_grid_test
}  // namespace raid
