// Recognition over many composed pages: every shipped champion portrait drawn into cards of
// both templates at several screen sizes, with shading, empty slots, scrolling and JPEG.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "rosterscan/imaging/image_decoding.hpp"
#include "rosterscan/roster_import_scan.hpp"
#include "rosterscan/roster_grid_template.hpp"
#include "testing/roster_page_maker.hpp"

namespace raid {
namespace roster_scan_accuracy_test {

using Status = RosterScanCard::Status;

TEST(RosterScanAccuracy, ComposedPagesReadAtLeast99PercentTopOneAndNeverConfidentlyWrong) {
    const auto folder = testing::raidDataFolder();
    if (!folder) GTEST_SKIP() << "the champion portraits (raid-data/images/avatar; VQ_RAID_DATA) are not available";
    const RosterScanReferenceDatabase references = RosterScanReferenceDatabase::loadBundled();
    const auto art = testing::loadReferencePortraits(*folder / "images" / "avatar", references);
    std::vector<std::string> ids;
    for (const auto& [id, image] : art) ids.push_back(id);

    const testing::RosterPageStyle styles[] = {
        {.width = 2400, .height = 1080, .jpegQuality = 85},
        {.width = 2532, .height = 1170, .scrollRows = 0.4, .shiftPixels = -2, .jpegQuality = 80},
        {.width = 1792, .height = 828, .scrollRows = 0.8, .shiftPixels = 2, .jpegQuality = 75},
        {.width = 2688, .height = 1242, .scrollRows = 0.3, .jpegQuality = 70},
        {.width = 2048, .height = 1536, .jpegQuality = 85},
        {.width = 1620, .height = 1080, .scrollRows = 0.5, .shiftPixels = 1, .jpegQuality = 80},
        {.width = 1024, .height = 768, .scrollRows = 0.2, .jpegQuality = 75},
        {.width = 2560, .height = 1600, .scrollRows = 0.7, .jpegQuality = 90},
    };
    std::size_t next = 0, cards = 0, correct = 0, confidentWrong = 0, empties = 0, emptiesRead = 0;
    std::set<std::string> seen;
    for (std::uint64_t p = 0; seen.size() < ids.size(); ++p) {
        ASSERT_LT(p, 30u) << "the pages stopped showing new champions";
        testing::RosterPageStyle style = styles[p % std::size(styles)];
        style.seed = p + 1;
        const RosterScanGrid t = *RosterGridTemplateCatalog::gridTemplate(static_cast<double>(style.width) / static_cast<double>(style.height));
        // The first row whose portrait lies below 15 % of the height is the first one read; the
        // champions not yet shown start there. Every thirteenth slot is empty.
        const double pitch = t.gridRect.height * static_cast<double>(style.height) / static_cast<double>(t.rows);
        const double top = t.gridRect.y * static_cast<double>(style.height) - style.scrollRows * pitch;
        std::int64_t firstRow = 0;
        while (top + pitch * (static_cast<double>(firstRow) + t.portraitRectInCell.y) < std::trunc(0.15 * static_cast<double>(style.height)))
            ++firstRow;
        std::vector<std::optional<std::string>> roster;
        std::size_t slot = next;
        for (std::int64_t i = 0; i < t.columns * (t.rows + 2); ++i) {
            if (i % 13 == 6) roster.push_back(std::nullopt);
            else if (i < firstRow * t.columns) roster.push_back(ids[static_cast<std::size_t>(i) % ids.size()]);
            else roster.push_back(ids[slot++ % ids.size()]);
        }

        RosterImportCaptureCheck checked = RosterImportScan::checkScreenshot(decodeImage(testing::makeRosterPage(roster, art, style)));
        const auto* fit = std::get_if<RosterGridFit>(&checked.check);
        ASSERT_TRUE(fit && checked.pixels) << "page " << p;
        ASSERT_EQ(testing::rosterRowAt(style, fit->grid.gridRect.y * static_cast<double>(style.height)), firstRow);
        const RosterImportReviewData data = RosterImportScan::scanPages({{0, std::move(*checked.pixels), fit->grid}}, 0, {}, {},
                                                                        [&] { return references; });
        for (const RosterScanCard& card : data.cards) {
            const RosterScanCellRead& read = card.reads.front();
            const auto index = static_cast<std::size_t>((firstRow + read.row) * t.columns + read.column);
            ASSERT_LT(index, roster.size());
            if (!roster[index]) {
                ++empties;
                if (card.status == Status::probablyEmpty) ++emptiesRead;
                continue;
            }
            ++cards;
            seen.insert(*roster[index]);
            if (card.championID == roster[index]) ++correct;
            else if (card.status == Status::confident) ++confidentWrong;
            if (index >= static_cast<std::size_t>(firstRow * t.columns)) ++next;
        }
    }
    EXPECT_GE(cards, ids.size());
    EXPECT_GE(static_cast<double>(correct), 0.99 * static_cast<double>(cards)) << correct << " of " << cards;
    EXPECT_EQ(confidentWrong, 0u);
    EXPECT_EQ(emptiesRead, empties);
}

}  // namespace roster_scan_accuracy_test
}  // namespace raid
