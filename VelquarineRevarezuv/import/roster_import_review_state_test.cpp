#include "import/roster_import_review_state.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "import/testing/review_fixtures.hpp"

namespace vq {
namespace roster_import_review_state_test {

using raid::RosterScanCard;
using ::testing::ElementsAre;
using Status = RosterScanCard::Status;

std::vector<std::int64_t> reviewStateIDs(const std::vector<const RosterScanCard*>& cards) {
    std::vector<std::int64_t> ids;
    for (const RosterScanCard* card : cards) ids.push_back(card->id);
    return ids;
}

// One screenshot of eleven cards: 0 kael (new), 1 athel (owned), 2 a close call of coldheart
// (owned) and 3 of warmaiden, 4 and 5 both read as elhain, 6 unrecognized, 7 an empty slot.
RosterImportScanResult mixedScan() {
    std::vector<raid::RosterScanCellRead> reads = {
        testing::cellRead(0, 0, 0, "kael"),
        testing::cellRead(0, 0, 1, "athel"),
        testing::cellRead(0, 0, 2, "coldheart", {"warmaiden"}),
        testing::cellRead(0, 0, 3, "warmaiden", {"coldheart"}),
        testing::cellRead(0, 0, 4, "elhain"),
        testing::cellRead(0, 0, 5, "elhain"),
        testing::cellRead(0, 0, 6, std::nullopt, {}, {{"abbess", 0.9}}),
        testing::emptySlotRead(0, 0, 7),
    };
    return testing::reviewOfReads({reads}, 11);
}

const OwnedCopyCounts kOwnedAthelTwiceColdheartOnce{{"athel", 2}, {"coldheart", 1}};

TEST(RosterImportReviewState, OwnedCopyCountsCountEachRecordAtLeastOnceAndTheLargerOfTwo) {
    auto record = [](const char* id, std::int64_t copies) {
        auto row = std::make_shared<OwnedChampion>();
        row->championId = id;
        row->copyCount = copies;
        return row;
    };
    EXPECT_EQ(ownedCopyCounts({record("kael", 0), record("athel", 3), record("athel", 2)}),
              (OwnedCopyCounts{{"athel", 3}, {"kael", 1}}));
}

TEST(RosterImportReviewState, SortsCardsIntoTheReviewsLists) {
    const RosterImportScanResult scan = mixedScan();
    ASSERT_EQ(scan.data->cards.size(), 8u);
    ASSERT_EQ(scan.data->cards[4].status, Status::confident);
    ASSERT_EQ(scan.data->cards[4].otherCardsWithSameChampion, 1);
    RosterImportReviewState state(scan.data);
    const RosterReviewLists lists = state.lists(kOwnedAthelTwiceColdheartOnce);
    EXPECT_THAT(reviewStateIDs(lists.needsALook), ElementsAre(2, 3, 4, 5, 6));
    EXPECT_THAT(reviewStateIDs(lists.newCards), ElementsAre(0));
    EXPECT_THAT(reviewStateIDs(lists.alreadyOwned), ElementsAre(1));
    EXPECT_THAT(reviewStateIDs(lists.emptySlots), ElementsAre(7));
    EXPECT_EQ(lists.cardsFound, 7);
    // Cards of any status count as already on the roster: athel and the close call of coldheart.
    EXPECT_EQ(lists.ownedCardCount, 2);

    // Identifying the clean new card as an owned champion moves it to the owned group; the
    // doubtful card stays where it is whatever it is identified as.
    state.identify(0, "athel");
    state.identify(6, "kael");
    const RosterReviewLists after = state.lists(kOwnedAthelTwiceColdheartOnce);
    EXPECT_THAT(reviewStateIDs(after.newCards), ElementsAre());
    EXPECT_THAT(reviewStateIDs(after.alreadyOwned), ElementsAre(0, 1));
    EXPECT_THAT(reviewStateIDs(after.needsALook), ElementsAre(2, 3, 4, 5, 6));
}

TEST(RosterImportReviewState, SelectionBecomesAdditionsAndCopyRaisesNeverLower) {
    // Two cards of a new champion, one of a champion owned twice, two of one owned once.
    const RosterImportScanResult scan = testing::reviewOfReads(
        {testing::pageOfReads(0, {"kael", "kael", "athel", "coldheart", "coldheart"}, 11)}, 11);
    RosterImportReviewState state(scan.data);
    EXPECT_EQ(state.pendingChanges(kOwnedAthelTwiceColdheartOnce), 0);
    state.setAllNewSelected(true, kOwnedAthelTwiceColdheartOnce);   // the two kael cards are flagged, not new
    EXPECT_TRUE(state.selected().empty());
    for (const std::int64_t id : {0, 1, 2, 3}) EXPECT_TRUE(state.toggleSelection(id));
    EXPECT_EQ(state.mergePlan(kOwnedAthelTwiceColdheartOnce),
              (raid::RosterImportMergePlan{{{"kael", 2}}, {}}));   // coldheart ×1 selected: nothing to raise
    EXPECT_EQ(state.pendingChanges(kOwnedAthelTwiceColdheartOnce), 1);
    EXPECT_TRUE(state.toggleSelection(4));
    EXPECT_EQ(state.mergePlan(kOwnedAthelTwiceColdheartOnce),
              (raid::RosterImportMergePlan{{{"kael", 2}}, {{"coldheart", 1, 2}}}));
    EXPECT_EQ(state.selectedChampions(), (std::set<std::string>{"athel", "coldheart", "kael"}));
    EXPECT_TRUE(state.toggleSelection(0));   // deselects
    EXPECT_EQ(state.detectedCounts(), (std::map<std::string, std::int64_t>{{"athel", 1}, {"coldheart", 2}, {"kael", 1}}));
}

TEST(RosterImportReviewState, ACardWithoutAChampionAsksToBeIdentifiedAndSkipKeepsTheIdentification) {
    const RosterImportScanResult scan = mixedScan();
    RosterImportReviewState state(scan.data);
    EXPECT_FALSE(state.toggleSelection(6));   // unrecognized: the sheet opens instead
    EXPECT_FALSE(state.toggleSelection(7));   // empty slot
    EXPECT_TRUE(state.selected().empty());
    state.identify(7, "abbess");
    EXPECT_TRUE(state.isSelected(7));
    EXPECT_EQ(state.cardChampion(*state.card(7)), "abbess");
    state.skip(7);
    EXPECT_FALSE(state.isSelected(7));
    EXPECT_TRUE(state.isIdentified(7));
    EXPECT_TRUE(state.toggleSelection(7));   // now it has a champion
    EXPECT_TRUE(state.isSelected(7));
}

TEST(RosterImportReviewState, SplittingAOneRowJoinKeepsWhatStillStartsACard) {
    // Two screenshots of three columns that share one row: counted once, to be confirmed.
    const RosterImportScanResult scan = testing::reviewOfReads(
        {testing::pageOfReads(0, {"a1", "b1", "c1", "d1", "e1", "f1"}, 3),
         testing::pageOfReads(1, {"d1", "e1", "f1", "g1", "h1", "i1"}, 3)},
        3);
    RosterImportReviewState state(scan.data);
    ASSERT_EQ(state.joinsToCheck().size(), 1u);
    EXPECT_EQ(state.joinsToCheck()[0].nextPageIndex, 1);
    ASSERT_EQ(state.cards().size(), 9u);
    const std::int64_t d = 3, g = 6;
    state.identify(g, "kael");   // first read on screenshot 2, row 2: still a card of its own after a split
    ASSERT_TRUE(state.toggleSelection(d));

    state.setKeepSeparate(true, 1);
    EXPECT_EQ(state.separatedJoins(), std::set<std::int64_t>{1});
    ASSERT_EQ(state.cards().size(), 12u);
    const auto idOf = [&](std::int64_t page, std::int64_t row) {
        for (const RosterScanCard& card : state.cards())
            if (card.reads.front().page == page && card.reads.front().row == row && card.reads.front().column == 0) return card.id;
        return std::int64_t{-1};
    };
    EXPECT_EQ(state.identified(), (std::map<std::int64_t, std::string>{{idOf(1, 1), "kael"}}));
    EXPECT_EQ(state.selected(), (std::set<std::int64_t>{idOf(0, 1), idOf(1, 1)}));   // identifying selects too
    // The later screenshot's first row is now cards of their own, read twice over.
    EXPECT_EQ(state.card(idOf(1, 0))->otherCardsWithSameChampion, 1);
    state.identify(idOf(1, 0), "athel");
    // Joined again, the cards that began on that row are gone with their identification.
    state.setKeepSeparate(false, 1);
    EXPECT_EQ(state.cards().size(), 9u);
    EXPECT_EQ(state.identified(), (std::map<std::int64_t, std::string>{{g, "kael"}}));
    EXPECT_EQ(state.selected(), (std::set<std::int64_t>{d, g}));
    // The scan's joins stay as they were scanned.
    EXPECT_EQ(state.data().joins[0].confidence, raid::RosterScreenshotJoinConfidence::needsReview);
}

}  // namespace roster_import_review_state_test
}  // namespace vq
