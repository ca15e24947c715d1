/*
 * Tests the grid fit on synthetic roster pages for both templates, drawn plain or passed through
 * JPEG, scrolled, shifted, or with a pitch off the template's. Further tests cover its refusals,
 * the worked geometry numbers, row selection, gray conversion, phase buckets and the outcome
 * texts. Pages come from the page maker with a shared portrait set. `check(style)` pairs each page
 * with the template chosen by the page's aspect ratio.
 */
#include "rosterscan/roster_grid_aligner.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "rosterscan/imaging/image_decoding.hpp"
#include "rosterscan/roster_grid_check_texts.hpp"
#include "rosterscan/roster_grid_template.hpp"
#include "testing/roster_page_maker.hpp"

namespace raid {
namespace roster_grid_aligner_test {

using Kind = RosterGridCheckFailure::Kind;

const std::map<std::string, RgbaImage>& art() {
    // Static, so the 40 synthetic portraits are made once and shared by every test.
    static const auto portraits = testing::syntheticPortraits(40);
    return portraits;
}

std::vector<std::optional<std::string>> alignerRoster(std::size_t count) {
    std::vector<std::optional<std::string>> cards;
    auto it = art().begin();
    for (std::size_t i = 0; i < count; ++i, ++it) {
        // Names repeat once all portraits are used, so any card count can be filled.
        if (it == art().end()) it = art().begin();
        // Indices 4, 13, 22 and so on get no portrait, so pages include cards without art.
        cards.push_back(i % 9 == 4 ? std::nullopt : std::optional(it->first));
    }
    return cards;
}

// Through the JPEG encoder and decoder when the style asks for JPEG.
RgbaImage page(const testing::RosterPageStyle& style) {
    // A JPEG quality above 0 sends the page through encoding and decodeImage; otherwise the
    // composed pixels are used directly.
    if (style.jpegQuality > 0) return decodeImage(testing::makeRosterPage(alignerRoster(13 * 12), art(), style));
    return testing::composeRosterPage(alignerRoster(13 * 12), art(), style);
}

RosterScanGrid templateFor(const testing::RosterPageStyle& style) {
    // The template comes from the page's aspect ratio; dereferencing requires the catalog to have
    // one for it.
    return *RosterGridTemplateCatalog::gridTemplate(static_cast<double>(style.width) / static_cast<double>(style.height));
}

RosterGridCheck check(const testing::RosterPageStyle& style) { return RosterGridAligner::check(page(style), templateFor(style)); }

TEST(RosterGridAligner, FitsPagesOfBothTemplates) {
    const struct {
        const char* name;
        testing::RosterPageStyle style;
        std::int64_t columns, rows;
        // Whether the column fit is expected to snap to the template's position and pitch.
        bool snaps;
    } cases[] = {
        {"wide grid, 2400 × 1080", {.width = 2400, .height = 1080}, 11, 5, true},
        {"wide grid, small JPEG", {.width = 1792, .height = 828, .jpegQuality = 75}, 11, 5, true},
        {"13 × 8 grid, 2048 × 1536 (the first rows lie above the usable area)", {.width = 2048, .height = 1536}, 13, 6, true},
        // Lags are read between whole pixels, so a pitch of 76.56 measures nearer 77: not snapped.
        {"13 × 8 grid, 1024 × 768 JPEG", {.width = 1024, .height = 768, .jpegQuality = 80}, 13, 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RosterGridCheck result = check(c.style);
        // On failure, the outcome's title is printed to show which refusal happened.
        ASSERT_TRUE(std::holds_alternative<RosterGridFit>(result)) << rosterGridCheckTexts(result).title;
        const RosterGridFit& fit = std::get<RosterGridFit>(result);
        const RosterScanGrid t = templateFor(c.style);
        EXPECT_EQ(fit.grid.columns, c.columns);
        EXPECT_EQ(fit.grid.rows, c.rows);
        EXPECT_EQ(fit.grid.portraitRectInCell, t.portraitRectInCell);
        EXPECT_EQ(fit.boundariesExpected, c.columns + 1);
        EXPECT_GE(fit.boundariesFound, c.columns);   // the edge after the last card has no card to show it
        EXPECT_GE(fit.columnPeriodicity, 0.4);
        EXPECT_GE(fit.rowPeriodicity, 0.3);
        // The rows start at card tops: the grid's top lies on a row of the template's pitch.
        const double pitch = t.gridRect.height * static_cast<double>(c.style.height) / static_cast<double>(t.rows);
        // The fitted height equals template pitch × rows exactly, which holds when the row pitch
        // snapped to the template's.
        EXPECT_DOUBLE_EQ(fit.grid.gridRect.height * static_cast<double>(c.style.height), pitch * static_cast<double>(fit.grid.rows));
        const double top = fit.grid.gridRect.y * static_cast<double>(c.style.height);
        // std::remainder gives the signed distance to the nearest template-pitch row, so the top
        // must lie within 2 px of such a row.
        EXPECT_NEAR(std::remainder(top - t.gridRect.y * static_cast<double>(c.style.height), pitch), 0.0, 2.0);
        // The measured column pitch must be within 1 px of the template pitch, snapped or not.
        EXPECT_NEAR(fit.columnPitch, t.gridRect.width * static_cast<double>(c.style.width) / static_cast<double>(t.columns), 1.0);
        if (!c.snaps) continue;
        // Snapped: the template's own position and pitch, with the measured ones kept beside.
        EXPECT_EQ(fit.horizontalShift, 0.0);
        EXPECT_DOUBLE_EQ(fit.grid.gridRect.x, t.gridRect.x);
        EXPECT_DOUBLE_EQ(fit.grid.gridRect.width, t.gridRect.width);
    }
}

TEST(RosterGridAligner, ScrolledPagesKeepTheRowsThatShowWhole) {
    // Scrolled by 2.6 rows the wide grid shows its third to seventh rows, and only four whole.
    const testing::RosterPageStyle style{.width = 2400, .height = 1080, .scrollRows = 2.6};
    const RosterGridFit fit = RosterGridAligner::fit(page(style), templateFor(style));
    // Four rows means rowStarts dropped the rows whose portraits are cut by y0 or by the bottom
    // edge.
    EXPECT_EQ(fit.grid.rows, 4);
    EXPECT_EQ(testing::rosterRowAt(style, fit.grid.gridRect.y * 1080), 3);
}

TEST(RosterGridAligner, ShiftsBeyondTheSnapToleranceAreApplied) {
    // 14.8 px is beyond the 7.4 px snap tolerance at this pitch, so the measured offset is
    // applied.
    const testing::RosterPageStyle style{.width = 2400, .height = 1080, .shiftPixels = 14.8};   // 10 % of a pitch
    const RosterGridFit fit = RosterGridAligner::fit(page(style), templateFor(style));
    EXPECT_EQ(fit.horizontalShift, fit.measuredShift);
    EXPECT_NEAR(fit.horizontalShift, 14.8, 2.0);
    // 115.2 is the template's left edge at this width (geometry's worked value), plus the drawn
    // shift.
    EXPECT_NEAR(fit.grid.gridRect.x * 2400, 115.2 + 14.8, 2.0);
}

// The grid fit's own boundary rule would refuse these grids; they are looked for where measured.
TEST(RosterGridAligner, AcceptsGridsTheTemplateSnapWouldMiss) {
    {
        SCOPED_TRACE("offset inside the snap tolerance but beyond the boundary window");
        // 6 px lies inside the 7.4 px snap tolerance, so nothing is applied, yet boundaries are
        // still looked for at the measured offset and at least 11 of 12 are found.
        const testing::RosterPageStyle style{.width = 2400, .height = 1080, .shiftPixels = 6};
        const RosterGridFit fit = RosterGridAligner::fit(page(style), templateFor(style));
        EXPECT_EQ(fit.horizontalShift, 0.0);
        EXPECT_NEAR(fit.measuredShift, 6, 2.0);
        EXPECT_GE(fit.boundariesFound, 11);
    }
    {
        SCOPED_TRACE("pitch 0.4 % off across 13 columns: snapped, and 8 pixels off by the last column");
        // |0.996 − 1| = 0.004 is within the 0.005 pitch snap, so the grid snaps, but boundaries
        // follow the measured pitch and at least 13 of 14 are found.
        const testing::RosterPageStyle style{.width = 2048, .height = 1536, .pitchScale = 0.996};
        const RosterGridFit fit = RosterGridAligner::fit(page(style), templateFor(style));
        EXPECT_EQ(fit.horizontalShift, 0.0);
        EXPECT_GE(fit.boundariesFound, 13);
    }
    {
        SCOPED_TRACE("rows 1.5 % further apart than the template's");
        // 1.015 is beyond the 0.005 row snap, so the measured row pitch is used and the fitted
        // pitch per row must be within 0.3 px of the drawn one.
        const testing::RosterPageStyle style{.width = 2048, .height = 1536, .pitchScale = 1.015};
        const RosterGridFit fit = RosterGridAligner::fit(page(style), templateFor(style));
        const double drawn = 0.97 * 1536 / 8 * 1.015;
        EXPECT_NEAR(fit.grid.gridRect.height * 1536 / static_cast<double>(fit.grid.rows), drawn, 0.3);
        // Every kept row starts on a drawn card top, the last one too.
        const double lastTop = (fit.grid.gridRect.y + fit.grid.gridRect.height) * 1536 - drawn;
        const double firstDrawn = 0.014 * 1536;
        // Checks the last kept row too, since a pitch error builds up row by row.
        EXPECT_NEAR(std::remainder(lastTop - firstDrawn, drawn), 0.0, 2.0);
    }
}

TEST(RosterGridAligner, RefusesWhatIsNotAUsableGrid) {
    const RosterScanGrid wide = *RosterGridTemplateCatalog::gridTemplate(2.0);
    // A 1 × 1 image fails the 2 × 2 size test before anything else.
    EXPECT_EQ(RosterGridAligner::check(blankImage(1, 1), wide), RosterGridCheck(RosterGridCheckFailure::noFullRows()));

    RgbaImage flat = blankImage(2400, 1080);
    std::fill(flat.pixels.begin(), flat.pixels.end(), 128);
    // Flat gray has no edges, so the column fit finds no periodicity and reports strength 0.
    EXPECT_EQ(RosterGridAligner::check(flat, wide), RosterGridCheck(RosterGridCheckFailure::noCardColumns(0)));
    // A template with zero rows fails the first size test, so it reports noFullRows rather than an
    // unusable template.
    EXPECT_EQ(RosterGridAligner::check(flat, {11, 0, wide.gridRect, wide.portraitRectInCell}),
              RosterGridCheck(RosterGridCheckFailure::noFullRows()));

    // Card edges at the template's pitch from top to bottom, and nothing across: no rows.
    RgbaImage stripes = flat;
    // At this size these are geometry's left 115.2 and pitch 147.93; each stripe is 3 px wide at
    // an expected boundary, and adding 10 L keeps the fmod argument positive left of the first
    // one.
    const double J = 0.048 * 2400, L = 0.678 * 2400 / 11;
    for (std::int64_t y = 0; y < 1080; ++y)
        for (std::int64_t x = 0; x < 2400; ++x)
            if (std::fmod(static_cast<double>(x) - (J + 0.027 * L) + 10 * L, L) < 3) std::fill_n(stripes.pixel(x, y), 3, 250);
    // Every column is constant from top to bottom, so the row profile is all zero and the row
    // strength is 0.
    EXPECT_EQ(RosterGridAligner::check(stripes, wide), RosterGridCheck(RosterGridCheckFailure::noCardRows(0)));

    // A panel over the right half of the grid hides its card edges.
    RgbaImage covered = page({.width = 2400, .height = 1080});
    for (std::int64_t y = 0; y < 1080; ++y)
        for (std::int64_t x = 700; x < 1800; ++x) std::fill_n(covered.pixel(x, y), 3, 60);
    const RosterGridCheck partial = RosterGridAligner::check(covered, wide);
    ASSERT_TRUE(std::holds_alternative<RosterGridCheckFailure>(partial));
    EXPECT_EQ(std::get<RosterGridCheckFailure>(partial).kind, Kind::partialGrid);
    EXPECT_EQ(std::get<RosterGridCheckFailure>(partial).boundariesExpected, 12);
    EXPECT_LT(std::get<RosterGridCheckFailure>(partial).boundariesFound, 9);

    // `fit` throws the noCardColumns failure, and its message is that failure's explanation text.
    EXPECT_THAT([&] { RosterGridAligner::fit(flat, wide); },
                ::testing::ThrowsMessage<RosterGridCheckError>(::testing::StrEq(
                    "Switch Raid to the wide champion grid and take the screenshot again. This one will be skipped.")));
}

TEST(RosterGridAligner, WorkedGeometryOfBothTemplates) {
    const struct {
        std::int64_t width, height;
        double left, pitch;
        std::int64_t windowStart, windowEnd, firstUsableRow;
        double rowPitch;
    } cases[] = {
        {2400, 1080, 115.2, 147.92727272727274, 41, 1816, 162, 179.712},
        {2048, 1536, 28.672, 153.1273846153846, 0, 2047, 230, 186.24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const auto t = *RosterGridTemplateCatalog::gridTemplate(static_cast<double>(c.width) / static_cast<double>(c.height));
        const RosterGridGeometry g = RosterGridAligner::geometry(c.width, c.height, t);
        EXPECT_NEAR(g.left, c.left, 1e-9);
        EXPECT_NEAR(g.columnPitch, c.pitch, 1e-9);
        EXPECT_EQ(g.windowStart, c.windowStart);
        EXPECT_EQ(g.windowEnd, c.windowEnd);
        EXPECT_EQ(g.firstUsableRow, c.firstUsableRow);
        EXPECT_NEAR(g.rowPitch, c.rowPitch, 1e-9);
    }
}

TEST(RosterGridAligner, RowStartsKeepRowsWhosePortraitFits) {
    // 2400 × 1080 with the wide template: pitch 179.712, a row counts when g + 35.9424 ≥ 162 and
    // g + 116.8128 ≤ 1080.
    const double O = 0.832 * 1080 / 5;
    EXPECT_DOUBLE_EQ(O, 179.712);
    const auto starts = RosterGridAligner::rowStarts(1080, 10, O, 0.2, 0.65, 162);
    ASSERT_EQ(starts.size(), 5u);
    // The first candidate is at 10 − O, and at 10 the portrait top 45.9 lies above 162, so the
    // first kept row is 10 + O.
    EXPECT_NEAR(starts.front(), 10 + O, 1e-9);
    EXPECT_NEAR(starts.back(), 10 + 5 * O, 1e-9);
    // Zero pitch fails the pitch > 0 test.
    EXPECT_TRUE(RosterGridAligner::rowStarts(1080, 10, 0, 0.2, 0.65, 162).empty());
    // Pitch 1e-12 fails the limit of 1e6 rows per image height.
    EXPECT_TRUE(RosterGridAligner::rowStarts(1080, 10, 1e-12, 0.2, 0.65, 162).empty());
}

TEST(RosterGridAligner, GrayIsIntegerLumaOverBlackAndPhaseIsAbsolute) {
    RgbaImage image = blankImage(3, 1);
    // Opaque red, opaque green, and white at alpha 128.
    const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 255, 255, 255, 128};
    std::copy(std::begin(pixels), std::end(pixels), image.pixels.begin());
    // (299 × 255 + 500) / 1000 = 76 and (587 × 255 + 500) / 1000 = 150; full alpha leaves them
    // unchanged.
    EXPECT_EQ(RosterGridAligner::grayscalePixels(image), (std::vector<std::uint8_t>{76, 150, 128}));
    // A default image has zero size, so it is invalid.
    EXPECT_EQ(RosterGridAligner::grayscalePixels(RgbaImage{}), std::nullopt);

    std::vector<double> values(100, 1.0);
    for (std::size_t j = 7; j < values.size(); j += 10) values[j] = 5;
    EXPECT_EQ(RosterGridAligner::strongestPhase(values, 20, 10), 7.0);   // pixel 27 mod 10
    // Period 1.4 is below the 1.5 minimum.
    EXPECT_EQ(RosterGridAligner::strongestPhase(values, 0, 1.4), std::nullopt);
    // Period 3 is not below values.size() + 1 = 3.
    EXPECT_EQ(RosterGridAligner::strongestPhase({1, 2}, 0, 3), std::nullopt);
}

TEST(RosterGridCheckTexts, TitleAndAdviceByOutcome) {
    RosterGridFit fit;
    fit.grid = {11, 1, {}, {}};
    // With one row the explanation uses the singular "row".
    EXPECT_EQ(rosterGridCheckTexts(fit), (RosterGridCheckTexts{"Champion grid found", "1 full row of 11 cards"}));
    fit.grid.rows = 3;
    EXPECT_EQ(rosterGridCheckTexts(fit).explanation, "3 full rows of 11 cards");
    EXPECT_EQ(rosterGridCheckTexts(RosterGridCheckFailure::noCardColumns(0.2)),
              rosterGridCheckTexts(RosterGridCheckFailure::noCardRows(0.1)));
    EXPECT_EQ(rosterGridCheckTexts(RosterGridCheckFailure::partialGrid(3, 12)).title, "Part of the grid is covered");
    EXPECT_EQ(rosterGridCheckTexts(RosterGridCheckFailure::unsupportedShape()),
              (RosterGridCheckTexts{"Screen size not supported yet",
                                    "Roster scan reads phone screenshots taken in landscape. This one will be skipped."}));
    EXPECT_EQ(rosterGridCheckTexts(RosterGridCheckFailure::noFullRows()),
              (RosterGridCheckTexts{"No full row of cards", "Scroll so at least one full row of cards shows. This one will be skipped."}));
}

}  // namespace roster_grid_aligner_test
}  // namespace raid
