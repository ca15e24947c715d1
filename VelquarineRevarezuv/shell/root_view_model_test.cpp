// The root view's long-lived work with the application models: phone sync resumed, the
// capture-file watch, each new capture imported into a real roster store, the Account & Sync
// sheet, and the work stopped when the window goes away.
#include "shell/root_view.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include <gtest/gtest.h>

#include "shell/account_view.hpp"
#include "shell/main_window.hpp"
#include "shell/velquarine_app.hpp"
#include "shell/stored_roster.hpp"
#include "store/capture_importer.hpp"
#include "store/owned_champion.hpp"
#include "store/roster_store.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/fake_services.hpp"
#include "testing/model_harness.hpp"
#include "testing/widget_testing.hpp"
#include "ui/memory_roster_store.hpp"
#include "ui/navigation.hpp"

namespace vq {
namespace root_view_model_test {

using namespace std::chrono_literals;

// Polls until `done` returns true or 20 seconds pass. A false result means time ran out, so
// callers wrap it in ASSERT_TRUE when the rest of the test depends on it.
bool waitFor(const std::function<bool()>& done) { return testing::waitUntil(done, 20000ms); }

// Builds an AppEnvironment from the harness models, fake services, a two-champion catalogue
// ("kael", "athel") and a roster store on a file in the harness folder. The view is made only by
// show(), so a test can seed the store before the root view first appears.
struct RootWithModels {
    explicit RootWithModels(bool syncEnabled = false) : models(syncEnabled) {
        env.services = fakes.services();
        env.championDataset = std::make_shared<const raid::ChampionDataset>(testing::catalogueOf({"kael", "athel"}));
        // The store file sits in models.folder, so a test can open a second connection to the same
        // file with RosterStore::open.
        env.store = StoredRosterOpener().open(models.folder / "roster.store");
        env.revarezuv = models.model.get();
        env.accountSync = &models.accountSync;
    }
    RosterStore& store() { return *env.store->rosterStore(); }
    // The static_cast relies on models being set in env. Without them the Account section shows an
    // empty page instead, as root_view_test checks.
    AccountView* accountPage() { return static_cast<AccountView*>(view->page(RootSection::account)); }
    void show() {
        // RootView keeps a reference to env, so the view must not outlive this harness.
        view = std::make_unique<RootView>(env);
        view->resize(1180, 820);
        view->show();
    }

    testing::ModelHarness models;
    testing::FakeServices fakes;
    AppEnvironment env;
    // Declared last, so it is destroyed before env, which the view references.
    std::unique_ptr<RootView> view;
};

// Each pass builds a fresh harness, so the sync-on pass cannot see state left by the sync-off
// pass.
TEST(RootViewWork, ResumesSyncOnlyWhenLeftOnWatchesTheFileAndStopsWhenTheWindowGoes) {
    for (const bool syncEnabled : {false, true}) {
        SCOPED_TRACE(syncEnabled ? "sync left on" : "sync left off");
        RootWithModels root(syncEnabled);
        root.models.setGameRunning(true);
        root.show();
        EXPECT_TRUE(root.models.model->isWatchingCaptureFile());
        if (syncEnabled) {
            // With sync left on, showing the view resumes it by itself: exactly one load, and that
            // load does not allow interaction.
            ASSERT_TRUE(waitFor([&] { return root.models.model->isSyncRunning() && !root.models.model->isStarting(); }));
            EXPECT_EQ(root.models.phoneSync->loads, 1);
            EXPECT_FALSE(root.models.phoneSync->lastAllowInteraction);
        } else {
            // There is nothing to wait for here, so the predicate never turns true and this just
            // waits 100 ms. That gives a wrongly started sync time to show up as a load.
            testing::waitUntil([] { return false; }, 100ms);
            EXPECT_EQ(root.models.phoneSync->loads, 0);
        }
        root.models.model->startLiveReading();
        EXPECT_TRUE(root.models.model->isLiveReading());

        // Hiding runs hideEvent, which stops the model work. Live reading and the file watch end
        // at once, but sync stops later, hence the waitFor below.
        root.view->hide();   // the main window closed
        EXPECT_FALSE(root.models.model->isLiveReading());
        EXPECT_FALSE(root.models.model->isWatchingCaptureFile());
        ASSERT_TRUE(waitFor([&] { return !root.models.model->isSyncRunning(); }));
        // Stopping leaves isSyncEnabled as it was.
        EXPECT_EQ(root.models.model->isSyncEnabled(), syncEnabled) << "stopping is not switching off";
    }
}

TEST(RootViewWork, ImportsEachNewCaptureOnceAndSaysWhyOneWasRefused) {
    RootWithModels root;
    root.show();
    auto& model = *root.models.model;
    const auto rows = [&] { return root.store().fetch<OwnedChampion>().size(); };

    // First capture of account "raid:a" with one copy: one stored row and no error.
    model.apply(testing::capture("raid:a", "r1", 1754000000, {testing::capturedCopy("h1", "kael")}));
    EXPECT_EQ(rows(), 1u);
    EXPECT_FALSE(root.view->importError());

    // A capture of another account ("raid:b") is refused. importError becomes the prefixed
    // sentence, and the store keeps its single row.
    model.apply(testing::capture("raid:b", "b1", 1754000050, {testing::capturedCopy("h9", "athel")}));
    const std::string refusal = "Roster import: " + std::string(kImportOtherAccountSentence);
    EXPECT_EQ(root.view->importError(), refusal);
    EXPECT_EQ(rows(), 1u);
    root.view->setSection(RootSection::account);
    // The Account page shows the same error text, inside its rosterNeedsAttention block.
    const auto* attention = testing::find(root.accountPage(), QStringLiteral("rosterNeedsAttention"));
    EXPECT_TRUE(attention->isVisible());
    EXPECT_EQ(testing::find<QLabel>(root.accountPage(), QStringLiteral("importErrorText"))->text().toStdString(), refusal);

    // A sample capture is never imported and leaves the error as it is.
    auto sample = testing::capture("raid:a", "s1", 1754000055, {testing::capturedCopy("h2", "athel")});
    // Marked as a sample, so the import skips it: still one row, and the refusal stays.
    sample.isSample = true;
    model.apply(sample);
    EXPECT_EQ(rows(), 1u);
    EXPECT_EQ(root.view->importError(), refusal);

    // A capture of the first account with h1 and h2 clears the error. h1 matches the stored row,
    // so there are two rows, not three, and the attention block hides.
    model.apply(testing::capture("raid:a", "r2", 1754000060,
                                 {testing::capturedCopy("h1", "kael"), testing::capturedCopy("h2", "athel")}));
    EXPECT_EQ(rows(), 2u);
    EXPECT_FALSE(root.view->importError());
    EXPECT_FALSE(attention->isVisible());
    // The Account page's viewCapturedRoster button switches the root view to the Roster section.
    testing::find<QAbstractButton>(root.accountPage(), QStringLiteral("viewCapturedRoster"))->click();
    EXPECT_EQ(root.view->section(), RootSection::roster);
}

// The command-line tool (here its own connection to the file) imports while the window is
// open: the sidebar shows the new roster and the window's next capture imports on top of it.
TEST(RootViewWork, ShowsWhatAnotherProgramImportedAndImportsOnTopOfIt) {
    RootWithModels root;
    root.show();
    const auto copies = [&] { return testing::find<QLabel>(root.view.get(), QStringLiteral("sidebarCopyCount"))->text(); };
    EXPECT_EQ(copies(), QStringLiteral("0 champion copies"));

    // A second connection to the same file, as another program would open it.
    const auto tool = RosterStore::open(root.models.folder / "roster.store");
    // The view learns of this import only through its store observation, so the sidebar count is
    // awaited rather than read at once.
    ASSERT_TRUE(importCapturedRoster(testing::capture("raid:a", "r1", 1754000000,
                                                      {testing::capturedCopy("h1", "kael"), testing::capturedCopy("a1", "athel")}),
                                     *tool, *root.env.championDataset, false, 1754000100));
    ASSERT_TRUE(waitFor([&] { return copies() == QStringLiteral("2 champion copies"); }));

    // h1 and a1 match rows the tool imported, so only h2 is new and the count becomes 3, not 5.
    // The window's own import updates the count at once, with no wait.
    root.models.model->apply(testing::capture("raid:a", "r2", 1754000060,
                                              {testing::capturedCopy("h1", "kael"), testing::capturedCopy("h2", "kael"),
                                               testing::capturedCopy("a1", "athel")}));
    EXPECT_FALSE(root.view->importError());
    EXPECT_EQ(copies(), QStringLiteral("3 champion copies"));
}

TEST(RootViewWork, MovesOldLocksIntoContentLocksWhenFirstShown) {
    RootWithModels root;
    // The old lock (isLocked) is saved before any view exists, so only the first show can move it.
    auto row = std::make_shared<OwnedChampion>(
        OwnedChampion::make("kael", 6, 60, 1754000000, false, {}, 1, BuildReadiness::usable));
    row->isLocked = true;
    root.store().insert(row);
    root.store().save();
    // After the first show, a fresh connection finds isLocked cleared and a clanBoss content lock
    // instead, so the move was saved to the file.
    root.show();
    const auto stored = RosterStore::open(root.models.folder / "roster.store")->fetch<OwnedChampion>();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_FALSE(stored[0]->isLocked);
    EXPECT_TRUE(stored[0]->isLockedFor(raid::GameContent::clanBoss));
    // The stored row means a roster exists, so the view stays on Build; an empty roster would go
    // to Account & Sync.
    EXPECT_EQ(root.view->section(), RootSection::build);   // a roster exists
}

TEST(RootViewWork, TheAccountSheetFollowsShowConnection) {
    RootWithModels root;
    root.show();
    root.models.model->apply(testing::capture("raid:a", "r1", 1754000000, {testing::capturedCopy("h1", "kael")}));
    auto& sync = root.models.accountSync;

    // Turning showConnection on makes the root view create and show the sheet at no less than 650
    // by 640.
    sync.setShowConnection(true);
    Sheet* sheet = root.view->accountSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_GE(sheet->minimumWidth(), 650);
    EXPECT_GE(sheet->minimumHeight(), 640);
    auto* inSheet = sheet->findChild<AccountView*>();
    ASSERT_TRUE(inSheet);
    // Inside the sheet, the Account view hides its viewCapturedRoster button.
    EXPECT_FALSE(testing::find(inSheet, QStringLiteral("viewCapturedRoster"))->isVisible());

    // Escape closes the sheet, turns showConnection off, and makes accountSheet() return null.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(sheet, &escape);
    EXPECT_FALSE(sync.showConnection());
    EXPECT_FALSE(root.view->accountSheet());

    // Reopening and pressing Done must give the same result as Escape.
    sync.setShowConnection(true);
    ASSERT_TRUE(root.view->accountSheet());
    testing::find<QAbstractButton>(root.view->accountSheet(), QStringLiteral("accountSheetDone"))->click();
    EXPECT_FALSE(sync.showConnection());
    EXPECT_FALSE(root.view->accountSheet());
}

// The whole application on an in-memory store, with the models of the harness.
struct AppWithModels {
    // Runs the whole application on an in-memory store opener with a synthetic catalogue.
    // setModels hands the harness models to the main window before anything is shown.
    explicit AppWithModels(bool syncEnabled = false) : models(syncEnabled) {
        StartupController::Dependencies deps;
        deps.applicationFolder = [] { return std::filesystem::path("/nowhere"); };
        deps.storeOpener = &opener;
        deps.loadCatalogue = [] { return raid::ChampionDataset::parse(raid::testing::syntheticCatalogueJson(4)); };
        deps.versionLine = [] { return std::string("Velquarine 0.1.0 (Build 1) \u00B7 Linux Test"); };
        app = std::make_unique<VelquarineApp>(std::move(deps), fakes.services());
        app->mainWindow().setModels(models.model.get(), &models.accountSync, nullptr);
    }
    MainWindow& window() { return app->mainWindow(); }

    testing::ModelHarness models;
    testing::FakeServices fakes;
    MemoryRosterStoreOpener opener;
    std::unique_ptr<VelquarineApp> app;
};

TEST(RootViewWork, TheMainWindowHandsItsModelsToTheRootView) {
    AppWithModels a;
    a.window().show();
    // The main window builds its root view only after startup, so the test waits for it.
    ASSERT_TRUE(waitFor([&] { return a.window().rootView() != nullptr; }));
    RootView* root = a.window().rootView();
    // The in-memory store starts empty, so the first section is Account & Sync, and with models
    // set its page is a real AccountView.
    EXPECT_EQ(root->section(), RootSection::account);
    EXPECT_TRUE(dynamic_cast<AccountView*>(root->page(RootSection::account)));
    EXPECT_TRUE(a.models.model->isWatchingCaptureFile());
    // Closing the main window ends the capture-file watch, just as hiding a bare RootView does.
    a.window().close();
    EXPECT_FALSE(a.models.model->isWatchingCaptureFile());
}

// No process stays behind without a way back to it: the help window goes with the main
// window, after reading was paused and sync stopped.
TEST(RootViewWork, ClosingTheMainWindowWithHelpOpenEndsTheProgram) {
    AppWithModels a(true);
    a.models.setGameRunning(true);
    a.window().show();
    // Waits for both the root view and a running sync before opening help, so closing has work to
    // stop.
    ASSERT_TRUE(waitFor([&] { return a.window().rootView() && a.models.model->isSyncRunning(); }));
    a.models.model->startLiveReading();
    a.app->openHelp();
    a.window().close();
    // No window is left open, so the program ends (Qt quits with its last window).
    for (QWidget* window : QApplication::topLevelWidgets()) EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    EXPECT_FALSE(a.models.model->isLiveReading());
    ASSERT_TRUE(waitFor([&] { return !a.models.model->isSyncRunning(); }));
}

}  // namespace root_view_model_test
}  // namespace vq
