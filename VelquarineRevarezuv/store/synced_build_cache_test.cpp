/*
 * Tests the copy cache through OwnedChampion rows. A row's syncedCopiesData drives which copies
 * are present, their assessments, the fingerprint, effective readiness, planner entries and the
 * champion list. strongCopy and gearlessCopy build captured copies, and rowWith encodes them into
 * a row. The last test covers how planner locks toggle.
 */
#include "store/synced_build_cache.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/sha256.hpp"
#include "store/owned_champion.hpp"
#include "store/synced_copies_data.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/catalogue_fixtures.hpp"

namespace vq {
namespace synced_build_cache_test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using raid::GameContent;
using raid::SyncedCopy;
using R = BuildReadiness;

// A copy the build assessment rates strong: rank 6 at 60, full +16 gear of 6 stars, upgraded
// accessories, skills and masteries complete.
raid::AccountChampion strongCopy() {
    auto copy = testing::capturedCopy("s1", "hero_a");
    // Gear is emplaced and then filled with one +16, rank 6 item per slot in kGearSlotRaw.
    copy.gear.emplace();
    for (const auto& [slot, raw] : raid::kGearSlotRaw.entries) {
        raid::AccountGear item;
        item.instanceID = "gear-" + std::string(raw);
        item.slot = slot;
        item.rank = 6;
        item.level = 16;
        copy.gear->push_back(item);
    }
    copy.skillLevels = {{"raid-skill:1", 3}};
    copy.maximumSkillLevels = copy.skillLevels;
    copy.masteries = {"raid-mastery:1"};
    // One mastery against a limit of one counts as complete.
    copy.masteryLimit = 1;
    return copy;
}

// A copy with an empty gear list: assessed, and unbuilt.
raid::AccountChampion gearlessCopy(std::string id) {
    auto copy = testing::capturedCopy(std::move(id), "hero_a");
    // An empty but present gear list is still gear data, so the copy is assessed. A capturedCopy
    // without gear gets no assessment.
    copy.gear.emplace();
    return copy;
}

OwnedChampion rowWith(std::int64_t copies, R first, std::optional<std::vector<SyncedCopy>> stored) {
    OwnedChampion row = OwnedChampion::make("hero_a", 6, 60, 0, false, {}, copies, first);
    // Only a given list is encoded; nullopt leaves the row without data, which reads as entered by
    // hand.
    if (stored) row.syncedCopiesData = encodeSyncedCopies(*stored);
    return row;
}

TEST(SyncedBuilds, ARowEnteredByHandHasAllItsCopies) {
    const OwnedChampion row = rowWith(2, R::strong, std::nullopt);
    // Without stored data every copy counts as present, the fingerprint is "manual", and each
    // copy's readiness is the rating passed to the row.
    EXPECT_TRUE(row.isSyncedCopyPresent(0) && row.isSyncedCopyPresent(1));
    EXPECT_THAT(row.syncedBuilds().assessments, IsEmpty());
    EXPECT_EQ(row.syncedBuilds().fingerprint, "manual");
    EXPECT_THAT(row.effectiveReadinessByCopy(), ElementsAre(R::strong, R::strong));
    raid::Champion catalogue = raid::testing::champion("hero_a", "Hero A");
    catalogue.equippedStats.emplace().hp = 1.0;
    const auto champions = row.champions(catalogue);
    ASSERT_EQ(champions.size(), 2u);
    // Ids and names number copies from 1: copy index 0 gives "#copy1" and "Hero A #1".
    EXPECT_EQ(champions[0].id, "hero_a#copy1");
    EXPECT_EQ(champions[0].name, "Hero A #1");
    EXPECT_EQ(champions[1].name, "Hero A #2");
    // The catalogue's equippedStats, set above, do not reach the second copy.
    EXPECT_FALSE(champions[1].equippedStats || champions[1].clanBossBuild);
}

TEST(SyncedBuilds, CopiesGoneFromTheAccountDropOutOfPlanning) {
    // Each SyncedCopy is {copy index, captured champion, isPresent}; this copy is marked absent.
    const OwnedChampion gone = rowWith(1, R::notRated, std::vector<SyncedCopy>{{0, gearlessCopy("h1"), false}});
    EXPECT_FALSE(gone.isSyncedCopyPresent(0));
    EXPECT_THAT(gone.plannerEntry(GameContent::hydra).copies, IsEmpty());
    EXPECT_THAT(gone.champions(raid::testing::champion("hero_a", "Hero A")), IsEmpty());
    // An absent copy needs no rating.
    EXPECT_FALSE(gone.needsRating());

    // Copy 1 has no stored copy: a copy the user added beyond the captured ones.
    const OwnedChampion gap = rowWith(3, R::usable, std::vector<SyncedCopy>{{0, gearlessCopy("h1"), true}, {2, gearlessCopy("h2"), true}});
    EXPECT_TRUE(gap.isSyncedCopyPresent(1));
    // Copy 1 has no stored copy, so it has no assessment. Copy 2, gearless but present, is
    // assessed.
    EXPECT_FALSE(gap.syncedAssessment(1));
    ASSERT_TRUE(gap.syncedAssessment(2));
    const auto champions = gap.champions(raid::testing::champion("hero_a", "Hero A"));
    ASSERT_EQ(champions.size(), 3u);
    // Only the assessed copy gets equippedStats, and names still follow position: copy index 2
    // becomes "#3".
    EXPECT_FALSE(champions[1].equippedStats);
    EXPECT_TRUE(champions[2].equippedStats);
    EXPECT_EQ(champions[2].name, "Hero A #3");

    const OwnedChampion damaged = [] {
        OwnedChampion row = rowWith(2, R::usable, std::nullopt);
        // Bytes that do not parse leave the row with no decoded copies, so no copy is present,
        // while the fingerprint is still their hash.
        row.syncedCopiesData = "{not json";
        return row;
    }();
    EXPECT_FALSE(damaged.isSyncedCopyPresent(0) || damaged.isSyncedCopyPresent(1));
    EXPECT_EQ(damaged.syncedBuilds().fingerprint, raid::sha256Hex("{not json"));
}

TEST(SyncedBuilds, TheUsersRatingComesBeforeTheAssessment) {
    OwnedChampion row = rowWith(2, R::notRated, std::vector<SyncedCopy>{{0, strongCopy(), true}, {1, testing::capturedCopy("h9", "hero_a"), true}});
    // The user has not rated copy 0, so its readiness comes from the assessment of the strong
    // copy.
    EXPECT_EQ(row.effectiveReadiness(0), R::strong);
    EXPECT_EQ(row.effectiveReadiness(1), R::notRated) << "a copy without gear data has no assessment";
    EXPECT_TRUE(row.needsRating());
    auto entry = row.plannerEntry(GameContent::clanBoss);
    ASSERT_EQ(entry.copies.size(), 2u);
    // A strong copy gives a readiness bonus of 5.0 for clan boss.
    EXPECT_EQ(entry.copies[0].readinessBonus, 5.0);

    // Rating copy 1 ends the need to rate. Setting the first copy to usable drops its bonus to
    // 0.0, so the user's rating wins over the assessment.
    row.setReadiness(R::unbuilt, 1);
    EXPECT_FALSE(row.needsRating());
    row.setFirstCopyReadiness(R::usable);
    entry = row.plannerEntry(GameContent::clanBoss);
    EXPECT_EQ(entry.copies[0].readinessBonus, 0.0);
    EXPECT_TRUE(entry.copies[1].isUnbuilt);
}

TEST(SyncedBuilds, TheCacheFollowsTheStoredBytes) {
    OwnedChampion row = rowWith(1, R::usable, std::vector<SyncedCopy>{{0, gearlessCopy("h1"), true}});
    const auto* first = &row.syncedBuilds();
    const std::string bytes = *row.syncedCopiesData;
    row.syncedCopiesData = std::string(bytes);   // equal bytes, another string
    // Same address after the assignment: equal bytes kept the cached Value instead of computing a
    // new one.
    EXPECT_EQ(&row.syncedBuilds(), first);
    EXPECT_EQ(row.syncedBuilds().fingerprint, raid::sha256Hex(bytes));

    // Different bytes replace the cache, so presence and fingerprint follow the new content.
    row.syncedCopiesData = encodeSyncedCopies({{0, gearlessCopy("h1"), false}});
    EXPECT_FALSE(row.isSyncedCopyPresent(0));
    EXPECT_NE(row.syncedBuilds().fingerprint, raid::sha256Hex(bytes));
    // Clearing the data brings back the "manual" fingerprint and every copy counts as present.
    row.syncedCopiesData.reset();
    EXPECT_EQ(row.syncedBuilds().fingerprint, "manual");
    EXPECT_TRUE(row.isSyncedCopyPresent(0));

    const OwnedChampion copied = row;   // a copied row computes its own
    // The copy constructor leaves the new row's cache empty.
    EXPECT_FALSE(copied.syncedBuildCache.cached());
}

TEST(SyncedBuilds, ToggleLockMovesOrLiftsThePlannersPin) {
    OwnedChampion row = rowWith(2, R::usable, std::nullopt);
    // Locking another copy of the same champion moves the pin, and toggling the pinned copy again
    // lifts the lock.
    row.toggleLock(GameContent::hydra, "hero_a#copy2");
    EXPECT_EQ(row.plannerEntry(GameContent::hydra).lockedInstanceID, "hero_a#copy2");
    row.toggleLock(GameContent::hydra, "hero_a#copy1");
    EXPECT_EQ(row.plannerEntry(GameContent::hydra).lockedInstanceID, "hero_a#copy1");
    row.toggleLock(GameContent::hydra, "hero_a#copy1");
    EXPECT_FALSE(row.isLockedFor(GameContent::hydra));
    // An id of another champion locks nothing.
    row.toggleLock(GameContent::hydra, "hero_b#copy1");
    EXPECT_FALSE(row.isLockedFor(GameContent::hydra));

    row.lockedContentRawValues = {"spider"};
    // A stored copy index past the row's two copies still marks the content locked, but gives no
    // instance id.
    row.lockedCopyIndicesByContent = {{"spider", 4}};
    const auto entry = row.plannerEntry(GameContent::spider);
    EXPECT_TRUE(entry.isLocked);
    EXPECT_EQ(entry.lockedInstanceID, std::nullopt);
}

}  // namespace synced_build_cache_test
}  // namespace vq
