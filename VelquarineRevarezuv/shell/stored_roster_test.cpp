#include "shell/stored_roster.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "account/synced_copy.hpp"
#include "json/json.hpp"
#include "shell/startup.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/testing.hpp"
#include "testing/widget_testing.hpp"

namespace vq {
namespace {

StartupController::Dependencies onDisk(const std::filesystem::path& folder, RosterStoreOpener& opener) {
    StartupController::Dependencies deps;
    deps.applicationFolder = [folder] { return folder; };
    deps.storeOpener = &opener;
    deps.loadCatalogue = [] { return raid::ChampionDataset{}; };
    deps.versionLine = [] { return std::string("Velquarine"); };
    return deps;
}

TEST(StoredRoster, StartUpOpensTheStoreFileAndReadsItsRecords) {
    raid::testing::TemporaryDirectory dir;
    {
        auto store = RosterStore::openInFolder(dir.path());
        store->insert(std::make_shared<OwnedChampion>(OwnedChampion::make("kael", 6, 60, 0, false, {}, 3, BuildReadiness::notRated)));
        store->save();
    }
    StoredRosterOpener opener;
    StartupController startup(onDisk(dir.path(), opener));
    startup.start();
    ASSERT_TRUE(testing::waitUntil([&] { return startup.screen() == StartupScreen::ready; }));
    const auto records = startup.state().store->rosterRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].championID, "kael");
    EXPECT_EQ(records[0].copyCount, 3);
}

TEST(StoredRoster, FieldableCountReadsEachRowsSyncedBuildsOnceWhileTheyStayTheSame) {
    raid::testing::TemporaryDirectory dir;
    {
        auto store = RosterStore::openInFolder(dir.path());
        auto kael = std::make_shared<OwnedChampion>(OwnedChampion::make("kael", 6, 60, 0, false, {}, 3, BuildReadiness::notRated));
        json::Array copies;
        for (const auto& [index, present] : {std::pair{0, true}, std::pair{1, false}})
            copies.push_back(raid::encode(raid::SyncedCopy{index, raid::testing::plainCalculatedCopy(), present}));
        kael->syncedCopiesData = json::write(json::Value(std::move(copies)));
        store->insert(kael);
        auto broken = std::make_shared<OwnedChampion>(OwnedChampion::make("athel", 6, 60, 0, false, {}, 2, BuildReadiness::notRated));
        broken->syncedCopiesData = "{\"not\": \"a list\"}";
        store->insert(broken);
        store->insert(std::make_shared<OwnedChampion>(OwnedChampion::make("scyl", 5, 50, 0, false, {}, 0, BuildReadiness::usable)));
        store->save();
    }
    StoredRosterContext context(RosterStore::openInFolder(dir.path()));
    // kael: copy 1 gone, copy 2 not in the list; athel: undecodable, nothing; scyl: one.
    EXPECT_EQ(context.fieldableCopyCount(), 2 + 0 + 1);

    const auto kael = context.store().fetch<OwnedChampion>().front();
    const auto* firstCopy = kael->syncedBuildCache.cached()->copies->data();
    EXPECT_EQ(context.fieldableCopyCount(), 3);
    EXPECT_EQ(kael->syncedBuildCache.cached()->copies->data(), firstCopy);   // not decoded again

    kael->syncedCopiesData.reset();   // an edit of the row is seen at the next count
    EXPECT_EQ(context.fieldableCopyCount(), 3 + 0 + 1);
}

TEST(StoredRoster, AFileThatIsNoRosterStoreShowsTheStoreFailureAndStaysAsItWas) {
    raid::testing::TemporaryDirectory dir;
    const std::string junk = "not a database, just text\n";
    std::ofstream(dir / "roster.store") << junk;
    StoredRosterOpener opener;
    StartupController startup(onDisk(dir.path(), opener));
    startup.start();
    EXPECT_EQ(startup.screen(), StartupScreen::storeFailure);
    EXPECT_EQ(*startup.state().storageError, std::string(kStoreUnreadableSentence));
    std::ifstream in(dir / "roster.store");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
}

}  // namespace
}  // namespace vq
