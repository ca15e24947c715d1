/*
 * Tests the update views: the result view, the presenter that opens a sheet over a window, the
 * menu command, and the main window's own update checks. Each test drives a model from the update
 * harness: check(true) starts a check the user asked for, check(false) an automatic one, and
 * updates.answer() settles the one pending check with a release, no release or an error text. The
 * widgets are found by object name and read after each step, so the expected sentences and
 * visibilities describe what the view shows at that moment.
 */
#include "shell/update_views.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>

#include <gtest/gtest.h>

#include "core/update_feed.hpp"
#include "shell/main_window.hpp"
#include "shell/velquarine_app.hpp"
#include "testing/fake_services.hpp"
#include "testing/update_harness.hpp"
#include "testing/widget_testing.hpp"
#include "ui/app_version.hpp"
#include "ui/memory_roster_store.hpp"

namespace vq {
namespace update_views_test {

using Status = MacUpdateModel::Status;

// The release the harness answers with when a newer version is wanted; its version and build show
// up again in the notice text checked below.
const MacUpdateRelease kNewer{"1.4.0", "212"};

// One reading of the view; checkAgain records whether the button is enabled, not whether it is
// visible.
struct SheetShows {
    QString sentence;
    bool progress;
    bool notice;
    bool instruction;
    bool checkAgain;
};

SheetShows shows(const UpdateResultView& view) {
    // A widget that is missing counts as hidden. isVisibleTo judges visibility relative to the
    // view, so the check works even though the view itself is never shown.
    auto visible = [&](const char* name) {
        const auto* widget = testing::find<QWidget>(&view, QString::fromUtf8(name));
        return widget != nullptr && widget->isVisibleTo(&view);
    };
    return {testing::find<QLabel>(&view, QStringLiteral("macUpdateResult"))->text(), visible("macUpdateProgress"),
            visible("macUpdateNotice"), visible("macUpdateInstruction"),
            testing::find<QAbstractButton>(&view, QStringLiteral("checkMacUpdatesAgain"))->isEnabled()};
}

TEST(UpdateResultView, ShowsEachOutcomeInPlace) {
    testing::UpdateHarness models;
    testing::FakeServices fakes;
    UpdateResultView view(models.model, fakes.services());

    // While the check is pending, the sentence says so, progress shows and Check Again is
    // disabled.
    models.model.check(true);
    auto now = shows(view);
    EXPECT_EQ(now.sentence, QStringLiteral("Checking for updates\u2026"));
    EXPECT_TRUE(now.progress);
    EXPECT_FALSE(now.checkAgain);
    EXPECT_FALSE(now.notice);

    models.updates.answer(std::optional<MacUpdateRelease>(kNewer));
    now = shows(view);
    EXPECT_EQ(now.sentence, QStringLiteral("A newer version of Velquarine is available."));
    EXPECT_FALSE(now.progress);
    EXPECT_TRUE(now.checkAgain);
    EXPECT_TRUE(now.notice);
    EXPECT_TRUE(now.instruction);

    // Check Again; the failure keeps the release found before, so the notice stays under it.
    testing::find<QAbstractButton>(&view, QStringLiteral("checkMacUpdatesAgain"))->click();
    // The click starts exactly one new request, which the next answer settles.
    EXPECT_EQ(models.updates.pending(), 1);
    models.updates.answer(std::string("The release feed could not be reached."));
    now = shows(view);
    EXPECT_EQ(now.sentence, QStringLiteral("Couldn\u2019t check for updates. Check your connection and try again."));
    EXPECT_TRUE(now.notice);
    EXPECT_TRUE(now.instruction);
    EXPECT_EQ(testing::find<QLabel>(&view, QStringLiteral("macUpdateNoticeRelease"))->text(),
              QStringLiteral("Velquarine 1.4.0 \u00B7 Build 212"));
    EXPECT_EQ(testing::find<QLabel>(&view, QStringLiteral("macUpdateInstalled"))->text(),
              QStringLiteral("Installed: ") + QString::fromStdString(appVersion()) + QStringLiteral(" (Build ") +
                  QString::fromStdString(appBuild()) + QStringLiteral(")"));
}

TEST(UpdateResultView, UpToDateAndNothingPublishedShowNoNotice) {
    const struct {
        const char* name;
        MacUpdateModel::LoaderResult answer;
        const char* sentence;
    } cases[] = {
        {"current", std::optional<MacUpdateRelease>(MacUpdateRelease{"1.0.0", "100"}), "You\u2019re up to date."},
        {"unavailable", std::optional<MacUpdateRelease>(),
         "No published release is available to check yet. Try again later."},
    };
    // Each case builds its own harness and view, so no result carries over from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::UpdateHarness models;
        testing::FakeServices fakes;
        UpdateResultView view(models.model, fakes.services());
        models.model.check(true);
        models.updates.answer(c.answer);
        const auto now = shows(view);
        EXPECT_EQ(now.sentence, QString::fromUtf8(c.sentence));
        EXPECT_FALSE(now.notice);
        EXPECT_FALSE(now.instruction);
    }
}

TEST(UpdateResultView, ABuildWithoutAReleaseFeedSaysSoRatherThanToTryAgain) {
    // Only a build without a configured feed can reach this sentence, so the test is skipped
    // otherwise.
    if (!configuredUpdateFeed().isEmpty()) GTEST_SKIP() << "this build was given a release feed";
    // Default options with no harness loader, so the check runs against the configured feed.
    MacUpdateModel model(MacUpdateModel::Options{});   // the feed the program was built with
    testing::FakeServices fakes;
    UpdateResultView view(model, fakes.services());
    model.check(true);
    // No harness answer settles this check, so the test polls until the status leaves checking.
    ASSERT_TRUE(testing::waitUntil([&] { return model.status() != Status::checking; }));
    EXPECT_EQ(shows(view).sentence,
              QStringLiteral("This build of Velquarine has no update feed, so it cannot check for updates."));
    EXPECT_FALSE(shows(view).notice);
}

// Sends a key press only, with no release, and delivers it at once rather than through the event
// queue.
void press(QWidget* widget, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
}

TEST(UpdateResultPresenter, SheetFollowsShowsResultAndReturnOrEscapeClearsIt) {
    // The same scenario runs once for Return and once for Escape, and either key must clear the
    // result.
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        SCOPED_TRACE(key);
        testing::UpdateHarness models;
        testing::FakeServices fakes;
        QWidget window;
        // The window is shown first, because a sheet reports itself visible only when its parent
        // is visible.
        window.show();
        UpdateResultPresenter presenter(&window, models.model, fakes.services());
        EXPECT_EQ(presenter.sheet(), nullptr);

        models.model.check(true);
        ASSERT_NE(presenter.sheet(), nullptr);
        EXPECT_TRUE(presenter.sheet()->isVisible());
        // A second user check while one runs opens no second sheet.
        UpdateResultSheet* first = presenter.sheet();
        models.model.check(true);
        EXPECT_EQ(presenter.sheet(), first);
        EXPECT_EQ(window.findChildren<UpdateResultSheet*>().size(), 1);

        models.updates.answer(std::optional<MacUpdateRelease>(kNewer));
        press(presenter.sheet(), key);
        EXPECT_FALSE(models.model.showsResult());
        // The sheet is dropped only some time after the key press, so the test waits up to five
        // seconds for the presenter to let it go.
        ASSERT_TRUE(testing::waitUntil([&] { return presenter.sheet() == nullptr; }, std::chrono::seconds(5)));
    }
}

TEST(UpdateCommand, ChecksForTheUserAndIsDisabledWhileACheckRuns) {
    testing::UpdateHarness models;
    QMenu menu;
    auto* quit = menu.addAction(QStringLiteral("Quit Velquarine"));
    // The command is placed before the quit action, which is why it ends up first in the menu.
    QAction* command = addUpdateCommand(&menu, quit, models.model);
    EXPECT_EQ(menu.actions().front(), command);
    EXPECT_EQ(command->text(), QStringLiteral("Check for Updates\u2026"));
    EXPECT_TRUE(command->isEnabled());

    models.model.check(false);   // an automatic check raises nothing but still disables the command
    EXPECT_FALSE(command->isEnabled());
    models.updates.answer(std::optional<MacUpdateRelease>());
    EXPECT_FALSE(models.model.showsResult());

    // Triggering the command is a check the user asked for: it marks the result to be shown, adds
    // one pending request and disables the command again.
    command->trigger();
    EXPECT_TRUE(models.model.showsResult());
    EXPECT_EQ(models.updates.pending(), 1);
    EXPECT_FALSE(command->isEnabled());
}

TEST(UpdateCommand, TheMainWindowChecksAutomaticallyWhenShownAndPresentsTheUsersResult) {
    testing::UpdateHarness models;
    testing::FakeServices fakes;
    MemoryRosterStoreOpener opener;
    StartupController::Dependencies deps;
    // A folder that does not exist, an empty catalogue and an in-memory store opener, so start-up
    // reads no files.
    deps.applicationFolder = [] { return std::filesystem::path("/nonexistent"); };
    deps.storeOpener = &opener;
    deps.loadCatalogue = [] { return raid::ChampionDataset{}; };
    deps.versionLine = [] { return std::string("Velquarine"); };
    VelquarineApp app(std::move(deps), fakes.services());
    MainWindow& window = app.mainWindow();
    // Only the update model is given; the other two models stay null.
    window.setModels(nullptr, nullptr, &models.model);

    auto* menu = testing::find<QMenu>(&window, QStringLiteral("applicationMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().front()->objectName(), QStringLiteral("checkForUpdatesCommand"));

    window.show();
    // Showing the window alone starts one check.
    EXPECT_EQ(models.updates.pending(), 1);   // the automatic check
    models.updates.answer(std::optional<MacUpdateRelease>(kNewer));
    // The automatic check's answer raises no sheet, even though it found a newer release.
    EXPECT_EQ(window.findChild<UpdateResultSheet*>(), nullptr);

    // The first menu action is the update command; its sheet appears at once with the checking
    // sentence, before any answer.
    menu->actions().front()->trigger();
    auto* sheet = window.findChild<UpdateResultSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(testing::find<QLabel>(sheet, QStringLiteral("macUpdateResult"))->text(),
              QStringLiteral("Checking for updates\u2026"));
}

}  // namespace update_views_test
}  // namespace vq
