/*
 * Tests the fieldable copy count two ways: over record summaries, through a table of synced lists
 * and copy counts, and over rows saved to a store on disk and loaded back. The second test also
 * checks that a row's synced-build cache keeps one decoded list across counts until the row's data
 * changes.
 */
#include "ui/fieldable_copy_count.hpp"

#include <gtest/gtest.h>

#include "account/synced_copy.hpp"
#include "json/json.hpp"
#include "store/roster_store.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/testing.hpp"

namespace vq {
namespace fieldable_copy_count_test {

// The stored JSON list of synced copies: (copy index, present) pairs in list order.
std::string syncedList(std::initializer_list<std::pair<std::int64_t, bool>> copies) {
    // Each entry is a SyncedCopy with the same plain calculated build, encoded and written out as
    // one JSON array.
    json::Array list;
    for (const auto& [index, present] : copies) {
        list.push_back(raid::encode(raid::SyncedCopy{index, raid::testing::plainCalculatedCopy(), present}));
    }
    return json::write(json::Value(std::move(list)));
}

// Every summary shares the id "kael"; the cases differ only in copy count and synced data.
RosterRecordSummary record(std::int64_t copies, std::optional<std::string> synced = std::nullopt) {
    return {"kael", copies, std::move(synced)};
}

TEST(FieldableCopyCount, CountsDeclaredCopiesLessThoseTheCaptureNoLongerHas) {
    // A copy count of 0 or -2 still expects one copy. An entry missing its other fields makes the
    // whole record count 0, not just that copy. With two copies, index 5 adds nothing, and index 1
    // absent leaves only copy 0.
    const struct {
        const char* name;
        RosterRecordSummary record;
        std::int64_t expected;
    } cases[] = {
        {"never synced, three copies", record(3), 3},
        {"copy count 0 counts one", record(0), 1},
        {"negative copy count counts one", record(-2), 1},
        {"copy 1 gone, copy 2 unlisted", record(3, syncedList({{0, true}, {1, false}})), 2},
        {"data that does not decode", record(3, "{\"not\": \"a list\"}"), 0},
        {"an entry that does not decode", record(2, "[{\"copyIndex\": 0}]"), 0},
        {"an empty list", record(2, "[]"), 2},
        {"first of a repeated index decides", record(1, syncedList({{0, false}, {0, true}})), 0},
        {"entries beyond the copies add nothing", record(2, syncedList({{5, true}, {1, false}})), 1},
    };
    for (const auto& c : cases) {
        // Names the failing case in the test output, since every case runs through the same check.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fieldableCopyCount({c.record}), c.expected);
    }
    EXPECT_EQ(fieldableCopyCount(std::vector<RosterRecordSummary>{}), 0);
    // Two records add up: 3 for the unsynced one plus 2 for the one with copy 1 gone.
    EXPECT_EQ(fieldableCopyCount({record(3), record(3, syncedList({{0, true}, {1, false}}))}), 5);
}

TEST(FieldableCopyCount, OverStoredRowsDecodesEachRowOnceWhileItsDataStaysTheSame) {
    raid::testing::TemporaryDirectory dir;
    {
        // The first store is released at the end of this block before the folder is opened again,
        // so the counts below read rows loaded back from disk.
        auto store = RosterStore::openInFolder(dir.path());
        auto kael = std::make_shared<OwnedChampion>(OwnedChampion::make("kael", 6, 60, 0, false, {}, 3, BuildReadiness::notRated));
        kael->syncedCopiesData = syncedList({{0, true}, {1, false}});
        store->insert(kael);
        store->insert(std::make_shared<OwnedChampion>(OwnedChampion::make("athel", 6, 60, 0, false, {}, 2, BuildReadiness::notRated)));
        store->insert(std::make_shared<OwnedChampion>(OwnedChampion::make("scyl", 5, 50, 0, false, {}, 0, BuildReadiness::usable)));
        store->save();
    }
    const auto store = RosterStore::openInFolder(dir.path());
    // A stored list that does not decode makes the store unreadable; one that stops decoding in
    // memory counts no copy.
    for (const auto& row : store->fetch<OwnedChampion>())
        if (row->championId == "athel") row->syncedCopiesData = "{\"not\": \"a list\"}";
    // kael: copy 1 gone, copy 2 unlisted; athel: undecodable, nothing; scyl: one.
    EXPECT_EQ(fieldableCopyCount(store->fetch<OwnedChampion>()), 2 + 0 + 1);

    // The first fetched row is taken as kael; the count above has already filled its cache.
    const auto kael = store->fetch<OwnedChampion>().front();
    const auto* decoded = kael->syncedBuildCache.cached()->copies->data();
    // A second fetch returns rows still carrying the in-memory edit to athel, so the total is
    // again 2 + 0 + 1.
    EXPECT_EQ(fieldableCopyCount(store->fetch<OwnedChampion>()), 3);
    EXPECT_EQ(kael->syncedBuildCache.cached()->copies->data(), decoded);   // the same list, not decoded again

    // With no synced data, all three of kael's copies count: 3 + 0 + 1.
    kael->syncedCopiesData.reset();   // an edited row counts as it reads now
    EXPECT_EQ(fieldableCopyCount(store->fetch<OwnedChampion>()), 3 + 0 + 1);
}

}  // namespace fieldable_copy_count_test
}  // namespace vq
