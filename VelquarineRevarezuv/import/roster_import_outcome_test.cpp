#include "import/roster_import_outcome.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "champions/roster_changes.hpp"
#include "store/store_error.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/store_environment.hpp"

namespace vq {
namespace roster_import_outcome_test {

constexpr double kImportedAt = 1800000000;

// A roster of athel ×2 (the second copy rated strong) and coldheart ×1, on a store file.
struct ImportRoster {
    testing::StoreEnvironment h{RosterStore::Options{.busyTimeoutMilliseconds = 50}};
    ImportRoster() {
        h.addRow("athel")->setCopyCount(2, BuildReadiness::strong);
        h.addRow("coldheart");
        h.store().save();
    }
    // The row as the file holds it, read by a connection of its own.
    std::shared_ptr<OwnedChampion> stored(const std::string& id) const {
        for (auto& row : RosterStore::open(h.file)->fetch<OwnedChampion>())
            if (row->championId == id) return row;
        return nullptr;
    }
};

TEST(RosterImportOutcome, ApplyAddsUnratedChampionsAndRaisesCopiesAndUndoPutsTheFileBack) {
    ImportRoster r;
    const std::string before = testing::databaseDump(r.h.file);
    // Selected: two cards of kael (new), three of athel (owned twice), one of coldheart (owned once).
    const RosterImportOutcome outcome =
        applyRosterImport(r.h.store(), {{"kael", 2}, {"athel", 3}, {"coldheart", 1}}, kImportedAt);
    EXPECT_EQ(outcome.addedIDs, std::vector<std::string>{"kael"});
    EXPECT_EQ(outcome.copyUpdates, 1);
    EXPECT_EQ(outcome.alreadyOwned, 1);
    EXPECT_EQ(outcome.previousCopyCounts, (std::map<std::string, std::int64_t>{{"athel", 2}}));
    EXPECT_EQ(outcome.ratingTargets, (std::vector<RatingTarget>{{"kael", 0}, {"kael", 1}, {"athel", 2}}));

    const auto kael = r.stored("kael");
    ASSERT_NE(kael, nullptr);
    EXPECT_EQ(kael->copyCount, 2);
    EXPECT_EQ(kael->rank, 6);
    EXPECT_EQ(kael->level, std::nullopt);
    EXPECT_EQ(kael->addedAt, kImportedAt);
    EXPECT_EQ(kael->storedReadinessByCopy(), (std::vector{BuildReadiness::notRated, BuildReadiness::notRated}));
    const auto athel = r.stored("athel");
    EXPECT_EQ(athel->storedReadinessByCopy(),
              (std::vector{BuildReadiness::usable, BuildReadiness::strong, BuildReadiness::notRated}));
    EXPECT_EQ(r.stored("coldheart")->copyCount, 1);

    // The result page rates the new copies; Undo still takes the import out, ratings and all.
    findOwnedChampion(r.h.store(), "kael")->setReadiness(BuildReadiness::elite, 1);
    findOwnedChampion(r.h.store(), "athel")->setReadiness(BuildReadiness::unbuilt, 2);
    undoRosterImport(r.h.store(), outcome);
    EXPECT_EQ(testing::databaseDump(r.h.file), before);
}

TEST(RosterImportOutcome, AFailedSaveLeavesTheRosterAsItWas) {
    ImportRoster r;
    const std::string before = testing::databaseDump(r.h.file);
    {
        const auto writer = testing::holdWriteLock(r.h.file);   // another program is writing
        EXPECT_THAT([&] { applyRosterImport(r.h.store(), {{"kael", 1}, {"athel", 3}}, kImportedAt); },
                    ::testing::ThrowsMessage<StoreError>(::testing::StrEq(std::string(kStoreBusySentence))));
    }
    EXPECT_FALSE(r.h.store().hasChanges());
    EXPECT_EQ(findOwnedChampion(r.h.store(), "kael"), nullptr);
    EXPECT_EQ(findOwnedChampion(r.h.store(), "athel")->copyCount, 2);
    EXPECT_EQ(testing::databaseDump(r.h.file), before);

    const RosterImportOutcome outcome = applyRosterImport(r.h.store(), {{"kael", 1}}, kImportedAt);
    const std::string applied = testing::databaseDump(r.h.file);
    {
        const auto writer = testing::holdWriteLock(r.h.file);
        EXPECT_THROW(undoRosterImport(r.h.store(), outcome), StoreError);
    }
    EXPECT_FALSE(r.h.store().hasChanges());
    EXPECT_EQ(testing::databaseDump(r.h.file), applied);
}

// The undo of an import must never undo someone else's change: a row that a capture, the player
// or another program changed after the import keeps its newer state.
TEST(RosterImportOutcome, UndoRevertsOnlyRowsStillAsTheImportLeftThem) {
    ImportRoster r;
    const RosterImportOutcome outcome =
        applyRosterImport(r.h.store(), {{"kael", 1}, {"elhain", 1}, {"athel", 3}, {"coldheart", 2}}, kImportedAt);
    {
        // Another program (a capture imported by the tool, say) changes two of the four rows.
        auto other = RosterStore::open(r.h.file);
        for (auto& row : other->fetch<OwnedChampion>()) {
            if (row->championId == "kael") row->rank = 5;
            if (row->championId == "athel") row->setCopyCount(4, BuildReadiness::usable);
        }
        other->save();
    }
    EXPECT_EQ(undoRosterImport(r.h.store(), outcome), 2);

    ASSERT_NE(r.stored("kael"), nullptr);
    EXPECT_EQ(r.stored("kael")->rank, 5);
    EXPECT_EQ(r.stored("athel")->copyCount, 4);
    EXPECT_EQ(r.stored("elhain"), nullptr);
    EXPECT_EQ(r.stored("coldheart")->copyCount, 1);
}

TEST(RosterImportOutcome, ARowChangedByThePlayerHereOrRemovedSinceIsLeftAlone) {
    ImportRoster r;
    const RosterImportOutcome outcome = applyRosterImport(r.h.store(), {{"kael", 1}, {"athel", 3}}, kImportedAt);
    // The player prefers the added champion and re-rates an old copy of the raised one.
    findOwnedChampion(r.h.store(), "kael")->isPreferred = true;
    findOwnedChampion(r.h.store(), "athel")->setReadiness(BuildReadiness::elite, 1);
    r.h.store().save();
    undoRosterImport(r.h.store(), outcome);
    EXPECT_TRUE(r.stored("kael")->isPreferred);
    EXPECT_EQ(r.stored("athel")->copyCount, 3);

    const RosterImportOutcome second = applyRosterImport(r.h.store(), {{"elhain", 1}}, kImportedAt);
    r.h.store().remove(findOwnedChampion(r.h.store(), "elhain"));
    r.h.store().save();
    EXPECT_EQ(undoRosterImport(r.h.store(), second), 0) << "a row removed since is not one the undo kept";
    EXPECT_EQ(r.stored("elhain"), nullptr);
}

TEST(RosterImportOutcome, TheKeptRowsAreCountedInOneSentence) {
    EXPECT_EQ(keptByUndoSentence(0), "");
    EXPECT_EQ(keptByUndoSentence(1), "Kept 1 champion as it is now, because it changed after this import.");
    EXPECT_EQ(keptByUndoSentence(3), "Kept 3 champions as they are now, because they changed after this import.");
}

}  // namespace roster_import_outcome_test
}  // namespace vq
