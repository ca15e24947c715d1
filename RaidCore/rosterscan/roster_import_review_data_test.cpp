/*
 * Exercises the review lookups on synthetic reads laid out 11 to a row. It covers row slicing with
 * its bounds and zero columns, numbering around a skipped screenshot, and crop lookup through a
 * card's first read only.
 */
#include "rosterscan/roster_import_review_data.hpp"

#include <gtest/gtest.h>

namespace raid {
namespace roster_import_review_data_test {

// Read i of a page lands at row i / 11 and column i % 11.
std::vector<RosterScanCellRead> reads(std::int64_t page, std::int64_t count) {
    std::vector<RosterScanCellRead> result;
    for (std::int64_t i = 0; i < count; ++i) result.push_back({page, i / 11, i % 11, {}, {}});
    return result;
}

TEST(RosterImportReviewData, RowsOfAScreenshot) {
    RosterImportReviewData data;
    data.columns = 11;
    data.reads = {reads(0, 27), reads(2, 10)};
    const auto first = data.rowReads(0, false), last = data.rowReads(0, true);
    ASSERT_EQ(first.size(), 11u);
    EXPECT_EQ(first.front().row, 0);
    ASSERT_EQ(last.size(), 11u);
    EXPECT_EQ(last.front().row, 1);   // reads 11 to 21: the last full row
    EXPECT_EQ(last.back().column, 10);
    EXPECT_TRUE(data.rowReads(1, false).empty());   // fewer reads than one row
    EXPECT_TRUE(data.rowReads(2, false).empty());
    EXPECT_TRUE(data.rowReads(-1, false).empty());
    data.columns = 0;
    EXPECT_TRUE(data.rowReads(0, false).empty());
}

TEST(RosterImportReviewData, ScreenshotNumbersAndCardImages) {
    RosterImportReviewData data;
    data.reads = {reads(0, 3), reads(2, 3), {}};   // the second picked screenshot was skipped
    EXPECT_EQ(data.screenshotNumber(0), 1);
    EXPECT_EQ(data.screenshotNumber(1), 3);
    EXPECT_EQ(data.screenshotNumber(2), 3);   // no reads: the position plus one
    EXPECT_EQ(data.screenshotNumber(5), 6);

    data.cellImages[{2, 0, 1}] = blankImage(4, 4);
    RosterScanCard card;
    EXPECT_EQ(data.cardImage(card), nullptr);
    // The first read is page 2, row 0, column 1, which is the key of the stored crop, so an image
    // is found.
    card.reads = {data.reads[1][1], data.reads[0][0]};
    ASSERT_NE(data.cardImage(card), nullptr);
    EXPECT_EQ(data.cardImage(card)->width, 4);
    card.reads = {data.reads[0][0]};
    // Only the first read is looked up, and page 0 has no crop stored.
    EXPECT_EQ(data.cardImage(card), nullptr);
}

}  // namespace roster_import_review_data_test
}  // namespace raid
