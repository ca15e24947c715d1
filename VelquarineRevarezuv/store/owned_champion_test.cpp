/*
 * Exercises OwnedChampion edits on rows built in memory: copy counts, per-copy ratings, and how
 * locks and unavailability exclude each other. A snapshot is restored into a store in a temporary
 * folder and compared with the removed row. The legacy lock migration is run against stores filled
 * by addRows, then checked by reopening the file so only what was saved is seen. Further cases
 * damage one stored record with raw SQL, or hold the file's write lock, to show the migration
 * leaves such rows and failed saves without partial writes.
 */
#include "store/owned_champion.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "store/legacy_lock_migration.hpp"
#include "store/roster_store.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/testing.hpp"

namespace vq {
namespace owned_champion_test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using raid::GameContent;
using R = BuildReadiness;

// Rank 6, level 60, added at 0, not preferred and locked for nothing; only copies and the first
// rating vary.
OwnedChampion rowWith(std::int64_t copies, BuildReadiness first) {
    return OwnedChampion::make("hero_a", 6, 60, 0, false, {}, copies, first);
}

TEST(OwnedChampion, CopiesAndRatings) {
    OwnedChampion none = rowWith(1, R::usable);
    // Set directly so make's clamp to 1 is bypassed; readers still see one copy.
    none.copyCount = 0;
    EXPECT_THAT(none.instanceIDs(), ElementsAre("hero_a#copy1"));
    EXPECT_THAT(none.storedReadinessByCopy(), ElementsAre(R::usable));

    OwnedChampion grown = rowWith(1, R::strong);
    grown.lockedCopyIndicesByContent = {{"hydra", 0}, {"spider", 2}};
    // Growing from 1 to 3 fills entries for copies 1 and 2 with unbuilt.
    grown.setCopyCount(3, R::unbuilt);
    EXPECT_EQ(grown.copyCount, 3);
    EXPECT_THAT(grown.extraCopyReadinessRawValues, ElementsAre("unbuilt", "unbuilt"));
    // Shrinking to one copy drops the extra ratings and the spider lock on copy index 2, while the
    // hydra lock on copy 0 stays.
    grown.setCopyCount(1, std::nullopt);
    EXPECT_EQ(grown.copyCount, 1);
    EXPECT_THAT(grown.extraCopyReadinessRawValues, IsEmpty());
    EXPECT_EQ(grown.lockedCopyIndicesByContent, (std::map<std::string, std::int64_t>{{"hydra", 0}}));

    OwnedChampion unrated = rowWith(1, R::strong);
    // With no rating given no extras are written, so all four copies read as copy 0's strong.
    unrated.setCopyCount(4, std::nullopt);
    EXPECT_THAT(unrated.extraCopyReadinessRawValues, IsEmpty());
    EXPECT_THAT(unrated.storedReadinessByCopy(), ElementsAre(R::strong, R::strong, R::strong, R::strong));

    OwnedChampion elite = rowWith(1, R::elite);
    // Rating copy 3 first fills copies 1 and 2 with what they read as (copy 0's elite), then
    // writes usable at entry 2.
    elite.setReadiness(R::usable, 3);
    EXPECT_THAT(elite.extraCopyReadinessRawValues, ElementsAre("elite", "elite", "usable"));

    OwnedChampion two = rowWith(2, R::strong);
    // Copy 1 read strong from copy 0 before, so it is written out as strong and keeps its rating.
    two.setFirstCopyReadiness(R::unbuilt);
    EXPECT_THAT(two.storedReadinessByCopy(), ElementsAre(R::unbuilt, R::strong));

    // Texts that are no rating never fail and stay until an edit rewrites them.
    OwnedChampion odd = rowWith(3, R::usable);
    odd.readinessRawValue = "legendary";
    odd.extraCopyReadinessRawValues = {"bogus", "elite"};
    EXPECT_THAT(odd.storedReadinessByCopy(), ElementsAre(R::usable, R::usable, R::elite));
    odd.setReadiness(R::strong, 2);
    EXPECT_EQ(odd.readinessRawValue, "legendary");
    EXPECT_THAT(odd.extraCopyReadinessRawValues, ElementsAre("bogus", "strong"));
    // Copy 1 read "bogus" as copy 0's usable; clearing copy 0 writes that reading out, while
    // "legendary" stays as it was.
    odd.setFirstCopyReadiness(R::notRated);
    EXPECT_THAT(odd.extraCopyReadinessRawValues, ElementsAre("usable", "strong"));
}

// Each step checks both lists, since one call may rewrite the other.
TEST(OwnedChampion, LocksAndUnavailabilityExcludeEachOther) {
    OwnedChampion row = rowWith(2, R::usable);
    row.setUnavailable(true, GameContent::hydra);
    // Copy index 5 lies past the two copies (indices 0 and 1), so the lock is kept without a copy.
    row.setLocked(true, GameContent::hydra, 5);
    EXPECT_THAT(row.lockedContentRawValues, ElementsAre("hydra"));
    EXPECT_THAT(row.unavailableContentRawValues, IsEmpty());
    EXPECT_THAT(row.lockedCopyIndicesByContent, IsEmpty()) << "copy 5 of two copies is not recorded";

    row.setLocked(true, GameContent::hydra, 1);
    row.setLocked(true, GameContent::dragon, std::nullopt);
    EXPECT_THAT(row.lockedContentRawValues, ElementsAre("dragon", "hydra"));
    EXPECT_EQ(row.lockedCopyIndicesByContent.at("hydra"), 1);
    EXPECT_TRUE(row.isLockedFor(GameContent::hydra));

    row.setUnavailable(true, GameContent::hydra);
    EXPECT_THAT(row.lockedContentRawValues, ElementsAre("dragon"));
    EXPECT_THAT(row.lockedCopyIndicesByContent, IsEmpty());
    EXPECT_TRUE(row.isUnavailableFor(GameContent::hydra));

    // Duplicates collapse and the result is sorted; removing content leaves unknown values such as
    // "x" in place.
    EXPECT_THAT(OwnedChampion::updatedContentList({"spider", "dragon", "spider"}, GameContent::hydra, true),
                ElementsAre("dragon", "hydra", "spider"));
    EXPECT_THAT(OwnedChampion::updatedContentList({"spider", "x", "spider"}, GameContent::spider, false),
                ElementsAre("x"));
}

// The snapshot has no isLocked field, so the restored row comes back with the flag cleared; it
// also reads one copy where the removed row held 0, and comparison covers stored properties only.
TEST(OwnedChampion, ARestoredSnapshotIsTheRemovedRowWithoutItsOldFlag) {
    raid::testing::TemporaryDirectory folder;
    auto store = RosterStore::openInFolder(folder.path());
    OwnedChampion row = OwnedChampion::make("kael", 5, std::nullopt, 12.5, true, {GameContent::spider}, 0, R::elite);
    row.isLocked = true;
    row.copyCount = 0;
    row.unavailableContentRawValues = {"spider"};   // restored as it is, both flags included
    row.syncedCopiesData = "[]";
    row.syncRevision = "r9";
    const auto restored = OwnedChampionSnapshot::of(row).restore(*store);
    EXPECT_FALSE(restored->isLocked);
    row.isLocked = false;
    row.copyCount = 1;
    EXPECT_EQ(*restored, row);
    // The store's only row is the very object restore returned.
    EXPECT_THAT(store->fetch<OwnedChampion>(), ElementsAre(restored));
}

// Rows hero_0, hero_1, … of which the first `locked` carry the old lock flag; hero_0 is locked
// for an arena and for a content this program does not know.
void addRows(RosterStore& store, int locked, int unlocked) {
    for (int i = 0; i < locked + unlocked; ++i) {
        auto row = std::make_shared<OwnedChampion>(rowWith(1, R::usable));
        row->championId = "hero_" + std::to_string(i);
        row->isLocked = i < locked;
        if (i == 0) row->lockedContentRawValues = {"arena_offense", "zz_unknown"};
        store.insert(row);
    }
    store.save();
}

class LegacyLockMigration : public ::testing::Test {
protected:
    raid::testing::TemporaryDirectory folder;
    // A short busy timeout makes a save against a held write lock fail quickly instead of waiting.
    std::unique_ptr<RosterStore> store = RosterStore::openInFolder(folder.path(), {.busyTimeoutMilliseconds = 20});

    void addRows(int locked, int unlocked) { owned_champion_test::addRows(*store, locked, unlocked); }
};

// Five flagged rows among six; reopening the store shows what the migration saved.
TEST_F(LegacyLockMigration, GivesEveryContentWhoseTeamHoldsTheOldLocks) {
    addRows(5, 1);
    migrateLegacyLocks(*store);
    const auto rows = RosterStore::openInFolder(folder.path())->fetch<OwnedChampion>();
    EXPECT_THAT(rows[1]->lockedContentRawValues,
                ElementsAre("clan_boss", "dragon", "fire_knight", "hydra", "ice_golem", "sand_devil", "spider"));
    // hero_0's own entries are kept and merged with the given contents in sorted order.
    EXPECT_THAT(rows[0]->lockedContentRawValues,
                ElementsAre("arena_offense", "clan_boss", "dragon", "fire_knight", "hydra", "ice_golem", "sand_devil",
                            "spider", "zz_unknown"));
    for (const auto& row : rows) EXPECT_FALSE(row->isLocked);
    EXPECT_THAT(rows[5]->lockedContentRawValues, IsEmpty()) << "rows without the old flag are left alone";
}

// Eight flagged rows are more than the migration hands out: flags clear, and hero_0 keeps only its
// two entries.
TEST_F(LegacyLockMigration, TooManyOldLocksOnlyClearTheFlags) {
    addRows(8, 0);
    migrateLegacyLocks(*store);
    for (const auto& row : RosterStore::openInFolder(folder.path())->fetch<OwnedChampion>()) {
        EXPECT_FALSE(row->isLocked);
        EXPECT_EQ(row->lockedContentRawValues.size(), row->championId == "hero_0" ? 2u : 0u);
    }
}

// A flagged row holding a value that was not read is left in the file as it stands, and never
// given a stand-in for that value; it still counts among the old locks the other rows migrate by.
TEST(LegacyLockMigrationOnADamagedStore, ARowWithAValueNotReadIsLeftAsItStands) {
    // Each case damages the second record inserted, hero_1, leaving the other five rows readable.
    const struct {
        const char* name;
        std::string sql;
    } cases[] = {
        {"no champion id", "UPDATE OwnedChampion SET championId = NULL WHERE rowid = 2"},
        {"a number as an account link", "UPDATE OwnedChampion SET syncAccountID = 5 WHERE rowid = 2"},
        {"bytes as a revision", "UPDATE OwnedChampion SET syncRevision = X'00' WHERE rowid = 2"},
        {"a text as a date added", "UPDATE OwnedChampion SET addedAt = 'yesterday' WHERE rowid = 2"},
        {"a content list that is no JSON", "UPDATE OwnedChampion SET lockedContentRawValues = 'nan' WHERE rowid = 2"},
        {"a champion id longer than any",
         "UPDATE OwnedChampion SET championId = replace(hex(zeroblob(200)), '00', 'kk') WHERE rowid = 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const raid::testing::TemporaryDirectory folder;
        addRows(*RosterStore::openInFolder(folder.path()), 6, 0);
        const std::filesystem::path file = folder / "roster.store";
        testing::editAnyKind(file, "OwnedChampion", c.sql);
        // The damaged record's bytes as stored, to show the migration leaves them untouched.
        const std::string damaged = testing::storedRow(file, "OwnedChampion", 2);

        migrateLegacyLocks(*RosterStore::openInFolder(folder.path()));
        EXPECT_EQ(testing::storedRow(file, "OwnedChampion", 2), damaged);
        const std::string dump = testing::databaseDump(file);
        EXPECT_EQ(dump.find("not read>"), std::string::npos);
        EXPECT_EQ(dump.find("6E6F7420726561643E"), std::string::npos);   // the same in bytes
        // Six old locks: Hydra alone, for the rows read whole.
        const auto rows = RosterStore::openInFolder(folder.path())->fetch<OwnedChampion>();
        // rows[2] is hero_2, a record read whole, which still migrates counting the damaged row's
        // old flag.
        EXPECT_FALSE(rows[2]->isLocked);
        EXPECT_THAT(rows[2]->lockedContentRawValues, ElementsAre("hydra"));

        // At the next start the row is met again, and left again.
        migrateLegacyLocks(*RosterStore::openInFolder(folder.path()));
        // An unchanged dump shows the second run writes nothing at all.
        EXPECT_EQ(testing::databaseDump(file), dump);
    }
}

// Holding the write lock makes the migration's save fail; the next run, with the lock released,
// must then do the whole job.
TEST_F(LegacyLockMigration, AFailedSaveKeepsTheFlagsForTheNextAttempt) {
    addRows(2, 0);
    {
        const auto writer = testing::holdWriteLock(folder / "roster.store");
        migrateLegacyLocks(*store);
    }
    for (const auto& row : store->fetch<OwnedChampion>()) EXPECT_TRUE(row->isLocked);
    // No unsaved edits remain, so the failed migration left the rows exactly as loaded.
    EXPECT_FALSE(store->hasChanges());
    migrateLegacyLocks(*store);
    for (const auto& row : RosterStore::openInFolder(folder.path())->fetch<OwnedChampion>()) {
        EXPECT_FALSE(row->isLocked);
        // With two old locks nine contents are given, two more than with five; hero_0 adds its own
        // two entries.
        EXPECT_EQ(row->lockedContentRawValues.size(), row->championId == "hero_0" ? 10u : 9u);
    }
}

}  // namespace owned_champion_test
}  // namespace vq
