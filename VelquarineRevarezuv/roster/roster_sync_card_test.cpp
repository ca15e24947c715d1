/*
 * Tests the card in two ways. rosterSyncCardContent gets a table of states, each built from
 * running() plus one change, with the status, buttons and orange lines checked for each.
 * MacRosterSyncView is then run on a real model whose capture file and reader are driven by
 * harnesses. This shows that a refused file and a failed read each put their own sentence in the
 * reading line, and that the review button opens Account & Sync.
 */
#include "roster/roster_sync_card.hpp"

#include <fstream>

#include <QAbstractButton>
#include <QLabel>

#include <gmock/gmock.h>

#include "account/account_coding.hpp"
#include "core/mac_account_sync.hpp"
#include "reader/reader_error.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/fake_services.hpp"
#include "testing/model_harness.hpp"
#include "testing/widget_testing.hpp"
#include "ui/date_text.hpp"

namespace vq {
namespace roster_sync_card_test {

constexpr double kCapturedAt = 1754000000;
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

constexpr const char* kSampleRefused = "This file contains sample data. Read your RAID account to replace it.";
constexpr const char* kFailedStatus =
    "Couldn\u2019t refresh your account. Open RAID in Plarium Play, let your account load, then try again.";
constexpr const char* kPausedStatus =
    "Reading paused because Linux didn\u2019t allow access to RAID. Start reading again when you\u2019re ready to retry.";

// The status sentence a refused capture file leaves in place: the last good read's.
RosterSyncState running() {
    RosterSyncState state;
    state.isRAIDRunning = true;
    // The game is running and the reader status holds a good read's sentence, which a refused file
    // must not show as success.
    state.readerStatus = "Valid capture from Velquarine / RAID 9.40.0 / metadata v39.";
    return state;
}

// A refusal marks the error as coming from the file, so the card shows captureError itself.
void refuseCaptureFile(RosterSyncState& state) {
    state.captureError = kSampleRefused;
    state.captureErrorFromFile = true;
}

// A failed read sets the reader status to the model's advice, and the card shows that advice
// instead of the raw error sentence.
void failRead(RosterSyncState& state, const char* status) {
    state.captureError = "The game stopped answering.";
    state.readerStatus = status;
}

// In each row, `set` changes a running() state. The other fields are the status line, whether sync
// is enabled, whether the not-running row shows, the expected reading line and whether the review
// button shows.
TEST(RosterSyncCard, EachStateShowsItsRows) {
    const QString lastRead = QStringLiteral("Last read ") + abbreviatedDateTime(kCapturedAt, kEnglish);
    const struct {
        const char* name;
        std::function<void(RosterSyncState&)> set;
        QString status;
        bool syncEnabled, notRunningRow;
        const char* reading;   // the orange reading line; null: none
        bool review;
    } cases[] = {
        {"not running, nothing read", [](auto& s) { s = {}; }, QStringLiteral("RAID isn\u2019t running"), false, true, nullptr,
         false},
        {"running, nothing read", [](auto&) {}, QStringLiteral("Sync champions and builds from the game on this computer."), true,
         false, nullptr, false},
        // A failed read: the model's sentence of what to do, not the reader's own words.
        {"read failed", [](auto& s) { failRead(s, kFailedStatus), s.capturedAt = kCapturedAt; },
         QStringLiteral("Sync needs attention"), true, false, kFailedStatus, true},
        {"access refused, reading paused", [](auto& s) { failRead(s, kPausedStatus); }, QStringLiteral("Sync needs attention"),
         true, false, kPausedStatus, true},
        // A refused capture file leaves the status at the last good read's: the refusal says why.
        {"capture file refused", [](auto& s) { refuseCaptureFile(s), s.capturedAt = kCapturedAt; },
         QStringLiteral("Sync needs attention"), true, false, kSampleRefused, true},
        {"read failed, then the game quit", [](auto& s) { failRead(s, kFailedStatus), s.isRAIDRunning = false; },
         QStringLiteral("RAID isn\u2019t running"), false, true, nullptr, true},
        {"capture file refused, then the game quit", [](auto& s) { refuseCaptureFile(s), s.isRAIDRunning = false; },
         QStringLiteral("RAID isn\u2019t running"), false, true, nullptr, true},
        {"capturing, even with an error", [](auto& s) { s.isCapturing = true, refuseCaptureFile(s); },
         QStringLiteral("Reading champions and builds from your game\u2026"), false, false, kSampleRefused, true},
        {"read, live off", [](auto& s) { s.capturedAt = kCapturedAt; }, lastRead, true, false, nullptr, false},
        {"read, live on", [](auto& s) { s.capturedAt = kCapturedAt, s.isLiveReading = true; },
         lastRead + QStringLiteral(" \u00b7 Live sync every 15 seconds"), true, false, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a running game, so an empty `set` means "running, nothing read",
        // and "s = {}" turns it into a game that is not running.
        RosterSyncState state = running();
        c.set(state);
        const RosterSyncCardContent card = rosterSyncCardContent(state, kEnglish);
        EXPECT_EQ(card.status, c.status);
        EXPECT_EQ(card.syncEnabled, c.syncEnabled);
        EXPECT_EQ(card.notRunningRow, c.notRunningRow);
        // Once the game quits, a stored error no longer shows a reading line, but it still shows
        // the review button.
        EXPECT_EQ(card.readingProblem, c.reading ? std::optional(QString::fromUtf8(c.reading)) : std::nullopt);
        EXPECT_EQ(card.reviewButton, c.review);
        // No case sets an import error, so this line must stay hidden.
        EXPECT_EQ(card.importProblem, std::nullopt);
    }
}

TEST(RosterSyncCard, LauncherAndImportProblems) {
    // While the launcher is opening, its button reads "Opening…" and is disabled. That alone does
    // not count as a problem for the review button.
    RosterSyncState state;   // not running
    state.isOpeningPlariumPlay = true;
    RosterSyncCardContent card = rosterSyncCardContent(state, kEnglish);
    EXPECT_EQ(card.launcherTitle, QStringLiteral("Opening\u2026"));
    EXPECT_FALSE(card.launcherEnabled);
    EXPECT_FALSE(card.reviewButton);

    state.isOpeningPlariumPlay = false;
    state.gameLaunchError = "Plarium Play couldn\u2019t be opened. No such program.";
    card = rosterSyncCardContent(state, kEnglish);
    EXPECT_EQ(card.launcherTitle, QStringLiteral("Open Plarium Play"));
    // A launch error shows as given, with no lead-in, and brings up the review button.
    EXPECT_EQ(card.launchProblem, QString::fromStdString(*state.gameLaunchError));
    EXPECT_TRUE(card.reviewButton);

    // Only an import error: the status keeps its usual rule.
    RosterSyncState imported = running();
    imported.capturedAt = kCapturedAt;
    imported.importError = "Roster import: The computer has an older capture. Your newer roster was kept.";
    card = rosterSyncCardContent(imported, kEnglish);
    // An import error does not change the status line, which still follows capturedAt.
    EXPECT_TRUE(card.status.startsWith(QStringLiteral("Last read ")));
    EXPECT_EQ(card.importProblem, QStringLiteral("Your roster couldn\u2019t be updated. Roster import: The computer has an "
                                                 "older capture. Your newer roster was kept."));
    EXPECT_TRUE(card.reviewButton);
}

// The card on the real model. A sample capture written as the account file leaves the status
// sentence at the last good read's, so the orange line shows the refusal; a failed Read now then
// shows the model's sentence of what to do.
TEST(MacRosterSyncView, ShowsWhyReadingFailedAndOpensAccountAndSync) {
    testing::FakeServices fakes;
    testing::ModelHarness models;
    AppEnvironment env;
    env.services = fakes.services();
    // The card follows the harness's model, and the review button reaches the harness's account
    // sync.
    env.revarezuv = models.model.get();
    env.accountSync = &models.accountSync;
    MacRosterSyncView card(env);
    card.resize(700, 200);
    card.show();
    // A good read of a small capture while the game runs leaves no error, so the reading line
    // stays hidden.
    models.setGameRunning(true);
    models.read(raid::testing::smallCapture());
    auto* problem = testing::find<QLabel>(&card, QStringLiteral("rosterReadingProblem"));
    EXPECT_FALSE(problem->isVisible());

    // The same capture marked as sample data is written over the account file. The model refuses
    // it when it watches the file again.
    auto sample = raid::testing::smallCapture();
    sample.isSample = true;
    sample.revision = "sample";
    std::ofstream(models.model->sourceURL(), std::ios::binary | std::ios::trunc) << raid::AccountCoding::encode(sample);
    models.model->watchCaptureFile();
    // The refusal arrives from the file watch later, so the test waits for it, then expects the
    // line to show the refusal sentence.
    ASSERT_TRUE(testing::waitUntil([&] { return models.model->captureError().has_value(); }));
    EXPECT_TRUE(problem->isVisible());
    EXPECT_EQ(problem->text(), QString::fromUtf8(kSampleRefused));
    // The reader status still starts with the last good read's sentence, so showing it would look
    // like success. That is why a file error shows its own text.
    EXPECT_THAT(models.model->readerStatus(), ::testing::StartsWith("Live roster and builds captured."));

    // The next capture throws an invalid-read error, so clicking Sync produces a failed read
    // instead of a refused file.
    models.capture.pushError([] { throw raid::reader::ReaderError::invalidRead(); });
    auto* syncButton = testing::find<QAbstractButton>(&card, QStringLiteral("syncRosterFromRAID"));
    syncButton->click();
    // The test waits until the capture has ended with an error, because the line must show the
    // final state and not "Syncing…".
    ASSERT_TRUE(testing::waitUntil([&] { return models.model->captureError() && !models.model->isCapturing(); }));
    EXPECT_TRUE(problem->isVisible());
    EXPECT_EQ(problem->text(), QString::fromUtf8(kFailedStatus));
    // For a failed read, the line shows the model's advice (readerStatus) rather than the raw
    // error.
    EXPECT_NE(problem->text(), QString::fromStdString(*models.model->captureError()));
    EXPECT_TRUE(syncButton->isEnabled()) << "a retry stays possible";
    EXPECT_EQ(syncButton->toolTip(), QStringLiteral("Read champions and builds from RAID running on this computer."));
    // Stops the watch so later steps and teardown see no more file events.
    models.model->stopCaptureFileWatch();

    // The review button sets showConnection on the account sync the card was given.
    testing::find<QAbstractButton>(&card, QStringLiteral("rosterReviewAccountSync"))->click();
    EXPECT_TRUE(models.accountSync.showConnection());

    // present() can be called directly. A capturing state disables the button and shows
    // "Syncing…", whatever the model says.
    RosterSyncState state = running();
    state.isCapturing = true;
    card.present(state);
    EXPECT_FALSE(syncButton->isEnabled());
    EXPECT_EQ(syncButton->text(), QStringLiteral("Syncing\u2026"));
}

}  // namespace roster_sync_card_test
}  // namespace vq
