/*
 * Tests of RosterImportScan. They check that checkScreenshot refuses shapes with no template and
 * finds the 11-column grid on a composed page. They check that scanPages refuses missing or mixed
 * layouts before it asks for references, stops on a stop already requested, and reads cards as
 * empty when the references are at another print revision. Last, two overlapping screenshots drawn
 * from the real portraits are scanned into one stitched roster. Pages are built through the same
 * grid check the import page runs, and the real portraits are loaded once for every test that
 * needs them.
 */
#include "rosterscan/roster_import_scan.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "rosterscan/imaging/image_decoding.hpp"
#include "rosterscan/imaging/portrait_descriptor.hpp"
#include "rosterscan/roster_grid_template.hpp"
#include "rosterscan/roster_scan_batch.hpp"
#include "rosterscan/roster_scan_service.hpp"
#include "testing/roster_page_maker.hpp"
#include "testing/roster_screenshot_maker.hpp"

namespace raid {
namespace roster_import_scan_test {

using Status = RosterScanCard::Status;

// The shipped reference prints and the champion portraits they were made from; skips the
// test when the public data folder is not beside the sources.
struct RealPortraits {
    RosterScanReferenceDatabase references;
    std::map<std::string, RgbaImage> art;
    std::vector<std::string> ids;
};

// The static optional is filled on the first call only, so the database and portraits load once
// per test run; when the data folder is absent it stays empty and every call returns nullptr.
const RealPortraits* realPortraits() {
    static const std::optional<RealPortraits> loaded = []() -> std::optional<RealPortraits> {
        const auto folder = testing::raidDataFolder();
        if (!folder) return std::nullopt;
        RealPortraits real;
        real.references = RosterScanReferenceDatabase::loadBundled();
        real.art = testing::loadReferencePortraits(*folder / "images" / "avatar", real.references);
        // The ids follow the map's key order, so a slice of them such as [100, 187) names the same
        // champions on every run.
        for (const auto& [id, image] : real.art) real.ids.push_back(id);
        return real;
    }();
    return loaded ? &*loaded : nullptr;
}

// Declares `real` in the test's own scope and returns from the test through GTEST_SKIP when it is
// null, so it must come before any use of `real`.
#define REQUIRE_PORTRAITS()                                                                                          \
    const RealPortraits* real = realPortraits();                                                                     \
    if (!real) GTEST_SKIP() << "the champion portraits (raid-data/images/avatar; VQ_RAID_DATA) are not available"

// Throws instead of asserting so a test whose composed page fails the grid check stops where the
// page is built, with a plain message.
RosterImportScanPage scanPage(std::int64_t index, RgbaImage image) {
    RosterImportCaptureCheck checked = RosterImportScan::checkScreenshot(std::move(image));
    const auto* fit = std::get_if<RosterGridFit>(&checked.check);
    if (!fit || !checked.pixels) throw std::runtime_error("the page's grid was not found");
    return {index, std::move(*checked.pixels), fit->grid};
}

TEST(RosterImportScan, ChecksScreenshotsByShapeThenGrid) {
    const auto tall = RosterImportScan::checkScreenshot(blankImage(100, 200));
    ASSERT_TRUE(tall.pixels);
    EXPECT_EQ(tall.check, RosterGridCheck(RosterGridCheckFailure::unsupportedShape()));
    // A picture with no pixels yields no pixels and the same unsupportedShape failure, not an
    // error of its own.
    const auto none = RosterImportScan::checkScreenshot(RgbaImage{});
    EXPECT_FALSE(none.pixels);
    EXPECT_EQ(none.check, RosterGridCheck(RosterGridCheckFailure::unsupportedShape()));
    const auto desktop = RosterImportScan::checkScreenshot(blankImage(1920, 1080));   // 16:9 lies between the templates
    EXPECT_EQ(desktop.check, RosterGridCheck(RosterGridCheckFailure::unsupportedShape()));

    const auto art = testing::syntheticPortraits(12);
    std::vector<std::optional<std::string>> roster;
    for (const auto& [id, image] : art) roster.push_back(id);
    // Pads the 12 portraits with empty slots to 55, one full 11 × 5 page, whose grid must come out
    // 11 columns wide.
    roster.resize(55);
    const auto page = RosterImportScan::checkScreenshot(testing::composeRosterPage(roster, art, {}));
    ASSERT_TRUE(std::holds_alternative<RosterGridFit>(page.check));
    EXPECT_EQ(std::get<RosterGridFit>(page.check).grid.columns, 11);
}

TEST(RosterImportScan, RefusesBeforeTheFirstPage) {
    const auto art = testing::syntheticPortraits(4);
    // 13 × 12 = 156 slots, all empty, so both pages fit a grid with nothing to recognise.
    const std::vector<std::optional<std::string>> roster(13 * 12);   // empty slots only
    const RosterImportScanPage wide = scanPage(0, testing::composeRosterPage(roster, art, {}));
    // At 1536 × 1152 the grid differs in columns from the default-size page, so the pair reaches
    // the mixed-layout refusal.
    const RosterImportScanPage tall = scanPage(1, testing::composeRosterPage(roster, art, {.width = 1536, .height = 1152}));
    int loads = 0, progress = 0;
    auto count = [&](std::int64_t) { ++progress; };
    // Each loader counts its calls, so `loads` still being 0 after the refusals shows the layout
    // is refused before references are asked for.
    auto loader = [&](RosterScanReferenceDatabase db) {
        return [&loads, db] {
            ++loads;
            return db;
        };
    };

    EXPECT_THAT([&] { RosterImportScan::scanPages({wide, tall}, 0, count, {}, loader({})); },
                ::testing::ThrowsMessage<RosterScanBatch::LayoutError>(::testing::StartsWith("These screenshots use different")));
    // No pages at all, even with two skipped screenshots, is refused as an invalid grid, because
    // the column check refuses an empty list.
    EXPECT_THROW(RosterImportScan::scanPages({}, 2, count, {}, loader({})), RosterScanBatch::LayoutError);
    EXPECT_EQ(loads, 0);   // the layout is checked before the references are loaded

    // An empty database passes the layout check, and the scan service then refuses it.
    EXPECT_THAT([&] { RosterImportScan::scanPages({wide}, 0, count, {}, loader({})); },
                ::testing::ThrowsMessage<RosterScanServiceError>(::testing::StrEq("Roster scan has no reference catalog yet.")));
    std::stop_source stop;
    stop.request_stop();
    // The stop is requested before the call, so the scan ends at the first check; progress never
    // fires, since it reports only from the second screenshot on.
    EXPECT_THROW(RosterImportScan::scanPages({wide, wide}, 0, count, stop.get_token()), RosterScanCancelled);
    EXPECT_EQ(progress, 0);
}

TEST(RosterImportScan, ReferencesMadeAtAnotherPrintRevisionAreSkippedNotRefused) {
    const auto art = testing::syntheticPortraits(4);
    const std::vector<std::optional<std::string>> roster(55, art.begin()->first);
    const RosterImportScanPage wide = scanPage(0, testing::composeRosterPage(roster, art, {}));
    RosterScanReferenceDatabase otherRevision;
    // A revision one past the current one, with a single zero-filled print: the scan skips it,
    // every card gets no candidates, and with nothing near each reads as probablyEmpty.
    otherRevision.featurePrintRevision = PortraitDescriptor::kRevision + 1;
    otherRevision.references = {{"kael", "a", std::vector<std::uint8_t>(4 * PortraitDescriptor::kElementCount), PortraitDescriptor::kElementCount}};
    const RosterImportReviewData data = RosterImportScan::scanPages({wide}, 0, {}, {}, [&] { return otherRevision; });
    ASSERT_EQ(data.cards.size(), 55u);
    for (const RosterScanCard& card : data.cards) {
        EXPECT_TRUE(card.candidates.empty());
        EXPECT_EQ(card.status, Status::probablyEmpty);
    }
}

TEST(RosterImportScan, OverlappingScreenshotsBecomeOneRosterOfCards) {
    REQUIRE_PORTRAITS();
    // Eight rows of the wide grid; the second screenshot is scrolled three rows down, so the
    // two share two rows. An empty slot ends the roster.
    std::vector<std::optional<std::string>> roster(real->ids.begin() + 100, real->ids.begin() + 187);
    roster.push_back(std::nullopt);
    const testing::RosterScreenshotOptions top{.seed = 3}, lower{.seed = 4, .scrollRows = 3};
    // Screenshot indices 0 and 2 with one skipped stand for a middle pick that failed its check;
    // each read keeps its screenshot index, as reads[1] shows with page 2.
    const std::vector pages = {scanPage(0, decodeImage(testing::drawRosterScreenshot(roster, real->art, top).file())),
                               scanPage(2, decodeImage(testing::drawRosterScreenshot(roster, real->art, lower).file()))};
    std::vector<std::int64_t> progress;
    const RosterImportReviewData data =
        RosterImportScan::scanPages(pages, 1, [&](std::int64_t p) { progress.push_back(p); });

    // Progress gives the 0-based position within `pages` (1), not the screenshot index (2).
    EXPECT_EQ(progress, std::vector<std::int64_t>{1});
    EXPECT_EQ(data.id.size(), 36u);
    EXPECT_EQ(data.screenshotCount, 2);
    EXPECT_EQ(data.skippedScreenshots, 1);
    EXPECT_EQ(data.columns, 11);
    ASSERT_EQ(data.reads.size(), 2u);
    EXPECT_EQ(data.reads[1].front().page, 2);
    EXPECT_EQ(data.joins, (std::vector<RosterScreenshotJoin>{{0, 1, 2, RosterScreenshotJoinConfidence::automatic}}));
    ASSERT_EQ(data.cards.size(), 88u);
    for (std::size_t i = 0; i < 87; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(data.cards[i].status, Status::confident);
        EXPECT_EQ(data.cards[i].championID, roster[i]);
        EXPECT_EQ(data.cards[i].reads.size(), i >= 33 && i < 55 ? 2u : 1u);
    }
    EXPECT_EQ(data.cards[87].status, Status::probablyEmpty);
    // 2 pages × 55 cells: every page keeps its own crops, even for the rows the pages share.
    EXPECT_EQ(data.cellImages.size(), 110u);
    const RgbaImage* crop = data.cardImage(data.cards[0]);
    ASSERT_NE(crop, nullptr);
    // The crop of the first card has the width of the first page's first card rect at the drawn
    // screenshot size.
    EXPECT_EQ(crop->width, pages[0].grid.cardRects(2400, 1080)[0].width);
}

}  // namespace roster_import_scan_test
}  // namespace raid
