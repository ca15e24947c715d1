#include "roster/roster_sync_card.hpp"

#include <QAbstractButton>
#include <QLabel>

#include <gmock/gmock.h>

#include "core/mac_account_sync.hpp"
#include "testing/fake_services.hpp"
#include "testing/widget_testing.hpp"
#include "ui/date_text.hpp"

namespace vq {
namespace roster_sync_card_test {

constexpr double kCapturedAt = 1754000000;
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

constexpr const char* kSampleRefused = "This file contains sample data. Read your RAID account to replace it.";

// The status sentence a refused capture file leaves in place: the last good read's.
RosterSyncState running() {
    RosterSyncState state;
    state.isRAIDRunning = true;
    state.readerStatus = "Valid capture from Velquarine / RAID 9.40.0 / metadata v39.";
    return state;
}

TEST(RosterSyncCard, EachStateShowsItsRows) {
    const QString lastRead = QStringLiteral("Last read ") + abbreviatedDateTime(kCapturedAt, kEnglish);
    const struct {
        const char* name;
        std::function<void(RosterSyncState&)> set;
        QString status;
        bool syncEnabled, notRunningRow, reading, review;
    } cases[] = {
        {"not running, nothing read", [](auto& s) { s = {}; }, QStringLiteral("RAID isn\u2019t running"), false, true, false, false},
        {"running, nothing read", [](auto&) {}, QStringLiteral("Sync champions and builds from the game on this computer."), true,
         false, false, false},
        {"capture file refused", [](auto& s) { s.captureError = kSampleRefused, s.capturedAt = kCapturedAt; },
         QStringLiteral("Sync needs attention"), true, false, true, true},
        {"capture failed, then the game quit",
         [](auto& s) { s.captureError = kSampleRefused, s.isRAIDRunning = false; }, QStringLiteral("RAID isn\u2019t running"),
         false, true, false, true},
        {"capturing, even with an error",
         [](auto& s) { s.isCapturing = true, s.captureError = kSampleRefused; },
         QStringLiteral("Reading champions and builds from your game\u2026"), false, false, true, true},
        {"read, live off", [](auto& s) { s.capturedAt = kCapturedAt; }, lastRead, true, false, false, false},
        {"read, live on", [](auto& s) { s.capturedAt = kCapturedAt, s.isLiveReading = true; },
         lastRead + QStringLiteral(" \u00b7 Live sync every 15 seconds"), true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RosterSyncState state = running();
        c.set(state);
        const RosterSyncCardContent card = rosterSyncCardContent(state, kEnglish);
        EXPECT_EQ(card.status, c.status);
        EXPECT_EQ(card.syncEnabled, c.syncEnabled);
        EXPECT_EQ(card.notRunningRow, c.notRunningRow);
        EXPECT_EQ(card.readingProblem.has_value(), c.reading);
        if (card.readingProblem) {
            EXPECT_EQ(*card.readingProblem, QString::fromUtf8(kSampleRefused)) << "why it failed, not the last good read";
        }
        EXPECT_EQ(card.reviewButton, c.review);
        EXPECT_EQ(card.importProblem, std::nullopt);
    }
}

TEST(RosterSyncCard, LauncherAndImportProblems) {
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
    EXPECT_EQ(card.launchProblem, QString::fromStdString(*state.gameLaunchError));
    EXPECT_TRUE(card.reviewButton);

    // Only an import error: the status keeps its usual rule.
    RosterSyncState imported = running();
    imported.capturedAt = kCapturedAt;
    imported.importError = "Roster import: The computer has an older capture. Your newer roster was kept.";
    card = rosterSyncCardContent(imported, kEnglish);
    EXPECT_TRUE(card.status.startsWith(QStringLiteral("Last read ")));
    EXPECT_EQ(card.importProblem, QStringLiteral("Your roster couldn\u2019t be updated. Roster import: The computer has an "
                                                 "older capture. Your newer roster was kept."));
    EXPECT_TRUE(card.reviewButton);
}

TEST(MacRosterSyncView, ReviewOpensAccountAndSync) {
    testing::FakeServices fakes;
    MacAccountSync sync(false);
    AppEnvironment env;
    env.services = fakes.services();
    env.accountSync = &sync;
    MacRosterSyncView card(env);
    card.resize(700, 200);
    card.show();
    RosterSyncState state = running();
    state.captureError = "No access";
    card.present(state);
    auto* syncButton = testing::find<QAbstractButton>(&card, QStringLiteral("syncRosterFromRAID"));
    EXPECT_TRUE(syncButton->isEnabled());
    EXPECT_EQ(syncButton->toolTip(), QStringLiteral("Read champions and builds from RAID running on this computer."));
    auto* problem = testing::find<QLabel>(&card, QStringLiteral("rosterReadingProblem"));
    EXPECT_TRUE(problem->isVisible());
    EXPECT_EQ(problem->text(), QStringLiteral("No access"));
    testing::find<QAbstractButton>(&card, QStringLiteral("rosterReviewAccountSync"))->click();
    EXPECT_TRUE(sync.showConnection());

    state.isCapturing = true;
    card.present(state);
    EXPECT_FALSE(syncButton->isEnabled());
    EXPECT_EQ(syncButton->text(), QStringLiteral("Syncing\u2026"));
}

}  // namespace roster_sync_card_test
}  // namespace vq
