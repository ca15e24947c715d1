/*
 * Runs the real start-up controller against the on-disk store in a temporary folder: a saved
 * record is read back, a file that is no store fails and is left untouched, and, as root, a folder
 * owned by another user fails with nothing written.
 */
#include "shell/stored_roster.hpp"

#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "shell/startup.hpp"
#include "testing/testing.hpp"
#include "testing/widget_testing.hpp"

namespace vq {
namespace stored_roster_test {

// The catalogue loads an empty dataset at once and the folder is the given one, so only the store
// path is under test.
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
    // Reads the whole file back to show that the failed open neither rewrote nor truncated it.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
}

// The start-up's check is the store's own: a data folder of another user is not opened.
TEST(StoredRoster, AFolderOfAnotherUserShowsTheStoreFailureAndOpensNothing) {
    // Skipped unless the effective user is root, since only root can hand the folder to another
    // owner.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand a folder to another user";
    raid::testing::TemporaryDirectory dir;
    ASSERT_EQ(::chown(dir.path().c_str(), 65534, 65534), 0);
    StoredRosterOpener opener;
    StartupController startup(onDisk(dir.path(), opener));
    startup.start();
    EXPECT_EQ(startup.screen(), StartupScreen::storeFailure);
    EXPECT_EQ(*startup.state().storageError, std::string(kStoreOtherUserSentence));
    // The folder stays empty: no store file was created in it.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace stored_roster_test
}  // namespace vq
