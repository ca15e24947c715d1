/*
 * Exercises the start-up controller with an in-memory store, an opener that fails a set number of
 * times and a catalogue loader held by a semaphore. The gate lets each test check the screen while
 * a load is in flight, release it when it chooses, then wait for the screen the result brings.
 */
#include "shell/startup.hpp"

#include <atomic>

#include <QSemaphore>

#include <gtest/gtest.h>

#include "testing/widget_testing.hpp"
#include "ui/memory_roster_store.hpp"

namespace vq {
namespace startup_test {

class FailingOpener : public RosterStoreOpener {
public:
    std::shared_ptr<RosterStoreContext> open(const std::filesystem::path& file) override {
        ++openCount;
        lastFile = file;
        // Post-decrement: with failures at 1 the first call throws and every later call succeeds,
        // while openCount counts both.
        if (failures-- > 0) throw std::runtime_error("The store file is damaged.");
        return std::make_shared<MemoryRosterStore>();
    }
    int failures = 1;
    int openCount = 0;
    std::filesystem::path lastFile;
};

struct Harness {
    // Each load waits for one release, so a test sees the screen shown while it runs.
    QSemaphore gate;
    std::atomic<int> catalogueLoads{0};
    std::atomic<int> catalogueFailures{0};
    std::function<std::filesystem::path()> folder = [] { return std::filesystem::path("/data/Velquarine Revarezuv"); };

    StartupController::Dependencies deps(RosterStoreOpener& opener) {
        StartupController::Dependencies d;
        // Reads folder at call time, so a test may replace it after the harness exists but before
        // start().
        d.applicationFolder = [this] { return folder(); };
        d.storeOpener = &opener;
        d.loadCatalogue = [this] {
            gate.acquire();
            ++catalogueLoads;
            // fetch_sub returns the old value, so catalogueFailures of 1 fails the first load
            // only; the counter then goes below zero and every later load succeeds.
            if (catalogueFailures.fetch_sub(1) > 0) throw raid::ChampionDataset::LoadError::resourceMissing();
            raid::ChampionDataset dataset;
            dataset.datasetVersion = "test";
            return dataset;
        };
        d.versionLine = [] { return std::string("Velquarine 1.0.0 (Build 7) \u00B7 Linux Test OS"); };
        return d;
    }
};

TEST(Startup, StoreOpenAndCatalogueFailingShowsTheReportAndRetriesOnlyTheCatalogue) {
    Harness h;
    h.catalogueFailures = 1;
    MemoryRosterStoreOpener opener;
    StartupController startup(h.deps(opener));
    startup.start();
    // start() returns before the gated load runs, so the launch screen is showing.
    EXPECT_EQ(startup.screen(), StartupScreen::launch);
    h.gate.release();
    // The loader throws only after the gate is released; the wait lasts until the continuation has
    // set loadError.
    ASSERT_TRUE(testing::waitUntil([&] { return startup.screen() == StartupScreen::catalogueFailure; }));
    EXPECT_EQ(*startup.state().loadError,
              "Velquarine 1.0.0 (Build 7) \u00B7 Linux Test OS\n" +
                  std::string(raid::ChampionDataset::LoadError::resourceMissing().what()));

    startup.retryCatalogue();
    EXPECT_EQ(startup.screen(), StartupScreen::launch);
    h.gate.release();
    ASSERT_TRUE(testing::waitUntil([&] { return startup.screen() == StartupScreen::ready; }));
    EXPECT_EQ(startup.state().dataset->datasetVersion, "test");
    // The store opened once across the failure and the retry, because retryCatalogue reruns only
    // the catalogue load.
    EXPECT_EQ(opener.openCount, 1);
    EXPECT_EQ(h.catalogueLoads, 2);

    // Showing the window again once ready does nothing more.
    startup.start();
    EXPECT_EQ(opener.openCount, 1);
    EXPECT_EQ(h.catalogueLoads, 2);
}

TEST(Startup, StoreFailureNeverAsksForTheCatalogueUntilARetryOpensTheStore) {
    Harness h;
    FailingOpener opener;
    StartupController startup(h.deps(opener));
    startup.start();
    EXPECT_EQ(startup.screen(), StartupScreen::storeFailure);
    EXPECT_EQ(*startup.state().storageError, "The store file is damaged.");
    EXPECT_EQ(opener.lastFile, "/data/Velquarine Revarezuv/roster.store");
    EXPECT_EQ(h.catalogueLoads, 0);

    startup.retryStore();
    // The second open succeeded, so storageError is cleared and the catalogue load waits behind
    // the gate, hence the launch screen.
    EXPECT_EQ(startup.screen(), StartupScreen::launch);
    EXPECT_FALSE(startup.state().storageError);
    h.gate.release();
    ASSERT_TRUE(testing::waitUntil([&] { return startup.screen() == StartupScreen::ready; }));
    EXPECT_EQ(h.catalogueLoads, 1);
}

TEST(Startup, FolderThatCannotBeMadeShowsItsSentenceAsAStoreFailure) {
    Harness h;
    h.folder = []() -> std::filesystem::path { throw std::runtime_error("The folder could not be created."); };
    MemoryRosterStoreOpener opener;
    StartupController startup(h.deps(opener));
    startup.start();
    EXPECT_EQ(startup.screen(), StartupScreen::storeFailure);
    EXPECT_EQ(*startup.state().storageError, "The folder could not be created.");
    // The folder's exception is caught by the same handler as a store failure, and the opener is
    // never reached.
    EXPECT_EQ(opener.openCount, 0);
    EXPECT_EQ(h.catalogueLoads, 0);
}

TEST(Startup, ScreenIsChosenFirstMatchReadyThenStoreThenCatalogue) {
    StartupState state;
    state.storageError = "s";
    state.loadError = "l";
    // A store error wins over a catalogue error, and both lose to a present dataset and store.
    EXPECT_EQ(startupScreen(state), StartupScreen::storeFailure);
    state.storageError.reset();
    EXPECT_EQ(startupScreen(state), StartupScreen::catalogueFailure);
    state.dataset = std::make_shared<raid::ChampionDataset>();
    state.store = std::make_shared<MemoryRosterStore>();
    EXPECT_EQ(startupScreen(state), StartupScreen::ready);
}

}  // namespace startup_test
}  // namespace vq
