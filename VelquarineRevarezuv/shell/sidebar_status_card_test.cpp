/*
 * Drives a SidebarStatusCard through real harness models and an update harness, then reads back
 * what it shows. CardHarness wires fake services, the revarezuv model, account sync, the update
 * model and a one-copy in-memory store into the environment. shown collects the headline text and
 * symbol plus the visibility of the review button and capture line. expectShown ties the symbol
 * and the button to a single attention flag, matching sidebarHeadline. Each test walks states in
 * order, every step building on the model state the one before left.
 */
#include "shell/sidebar_status_card.hpp"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

#include "shell/root_view.hpp"
#include "testing/fake_services.hpp"
#include "testing/model_harness.hpp"
#include "testing/update_harness.hpp"
#include "testing/widget_testing.hpp"
#include "ui/brand_panels.hpp"
#include "ui/date_text.hpp"
#include "ui/memory_roster_store.hpp"
#include "ui/store_links.hpp"

namespace vq {
namespace sidebar_status_card_test {

struct CardHarness {
    testing::FakeServices fakes;
    testing::ModelHarness models;
    testing::UpdateHarness updates;
    AppEnvironment env;
    CardHarness() {
        env.services = fakes.services();
        env.revarezuv = models.model.get();
        env.accountSync = &models.accountSync;
        env.updates = &updates.model;
        env.store = std::make_shared<MemoryRosterStore>(std::vector<RosterRecordSummary>{{"kael", 1, std::nullopt}});
    }
};

struct Shown {
    QString headline;
    QString symbol;
    bool review;
    bool captured;
};

Shown shown(const SidebarStatusCard& card) {
    const auto* headline = testing::find<SymbolLabel>(&card, QStringLiteral("sidebarStatusHeadline"));
    // The card is never shown, so isVisibleTo(&card) reports whether each part would be visible
    // within the card, unlike isVisible.
    return {headline->text(), headline->symbol(),
            testing::find<QAbstractButton>(&card, QStringLiteral("reviewAccountSync"))->isVisibleTo(&card),
            testing::find<QLabel>(&card, QStringLiteral("sidebarCapturedAt"))->isVisibleTo(&card)};
}

void expectShown(const SidebarStatusCard& card, const char* headline, bool attention, bool captured) {
    const Shown now = shown(card);
    EXPECT_EQ(now.headline, QString::fromUtf8(headline));
    EXPECT_EQ(now.symbol, attention ? QStringLiteral("exclamationmark.circle") : QStringLiteral("desktopcomputer"));
    EXPECT_EQ(now.review, attention);
    EXPECT_EQ(now.captured, captured);
}

TEST(SidebarStatusCard, FollowsTheModelAndTheImportErrorAsTheyChange) {
    CardHarness h;
    bool reviewed = false;
    SidebarStatusCard card(h.env, [&] { reviewed = true; });
    {
        SCOPED_TRACE("nothing yet, game stopped");
        // Fresh models: the game is stopped and there is no capture.
        expectShown(card, "RAID isn\u2019t running", false, false);
    }
    h.models.setGameRunning(true);
    {
        SCOPED_TRACE("game running, no capture");
        expectShown(card, "Set up your account", false, false);
    }
    const auto capture = testing::captureOf("acct-1", "r1", 1'800'000'000);
    // Applying a capture adds the capture line, stamped with the capture's time through
    // abbreviatedDateTime.
    h.models.model->apply(capture);
    {
        SCOPED_TRACE("a saved capture");
        expectShown(card, "Saved account capture", false, true);
        EXPECT_EQ(testing::find<QLabel>(&card, QStringLiteral("sidebarCapturedAt"))->text(),
                  QStringLiteral("Captured ") + abbreviatedDateTime(1'800'000'000.0));
    }
    // An import error outranks the stopped game, and the capture line stays because the snapshot
    // remains.
    card.setImportError("Roster import: The computer has an older capture. Your newer roster was kept.");
    h.models.setGameRunning(false);
    {
        SCOPED_TRACE("import error with the game stopped");
        expectShown(card, "Roster needs attention", true, true);
    }
    testing::find<QAbstractButton>(&card, QStringLiteral("reviewAccountSync"))->click();
    EXPECT_TRUE(reviewed);
    // Clearing the error returns to the stopped-game headline, with the capture line still shown.
    card.setImportError(std::nullopt);
    {
        SCOPED_TRACE("stopped game with a saved capture");
        expectShown(card, "RAID isn\u2019t running", false, true);
    }
    // captureNow with the game stopped sets a capture error at once. The headline still says the
    // game isn't running, but the symbol and button switch to attention.
    h.models.model->captureNow();   // refused at once: the game is not running
    ASSERT_TRUE(h.models.model->captureError().has_value());
    {
        SCOPED_TRACE("stopped game with a capture error");
        expectShown(card, "RAID isn\u2019t running", true, true);
    }
}

TEST(SidebarStatusCard, LiveReadingAndAFailedRefreshWhileTheGameRuns) {
    CardHarness h;
    SidebarStatusCard card(h.env, {});
    h.models.setGameRunning(true);
    h.models.model->apply(testing::captureOf("acct-1", "r1", 1'800'000'000));
    h.models.capture.hold();
    h.models.model->startLiveReading();
    {
        SCOPED_TRACE("live");
        expectShown(card, "Live reading enabled", false, true);
    }
    // After pausing and releasing the held capture, this waits until no capture runs, so the next
    // captureNow starts its own read.
    h.models.model->pauseLiveReading();
    h.models.capture.release();
    ASSERT_TRUE(testing::waitUntil([&] { return !h.models.model->isCapturing(); }, std::chrono::seconds(5)));
    // The next capture throws. With the game running and no import error, that makes the headline
    // "Refresh needs attention".
    h.models.capture.pushError([] { throw std::runtime_error("The game closed the account mid-read."); });
    h.models.model->captureNow();
    ASSERT_TRUE(testing::waitUntil([&] { return !h.models.model->isCapturing(); }, std::chrono::seconds(5)));
    {
        SCOPED_TRACE("capture error, game running");
        expectShown(card, "Refresh needs attention", true, true);
    }
}

TEST(SidebarStatusCard, UpdateButtonChecksForTheUserAndTheNoticeFollowsTheRelease) {
    CardHarness h;
    SidebarStatusCard card(h.env, {});
    auto* check = testing::find<QAbstractButton>(&card, QStringLiteral("checkMacUpdates"));
    EXPECT_EQ(check->text(), QStringLiteral("Check for Updates"));
    EXPECT_EQ(testing::find<QWidget>(&card, QStringLiteral("macUpdateNotice")), nullptr);

    // A click starts a check: the result is to be shown, the title changes, the button disables,
    // and one request waits for an answer.
    check->click();
    EXPECT_TRUE(h.updates.model.showsResult());
    EXPECT_EQ(check->text(), QStringLiteral("Checking for Updates\u2026"));
    EXPECT_FALSE(check->isEnabled());
    EXPECT_EQ(h.updates.updates.pending(), 1);

    // Answering with a release re-enables the button and builds the notice, whose line has the
    // form of releaseLine.
    h.updates.updates.answer(std::optional<MacUpdateRelease>(MacUpdateRelease{"1.4.0", "212"}));
    EXPECT_TRUE(check->isEnabled());
    ASSERT_NE(testing::find<QWidget>(&card, QStringLiteral("macUpdateNotice")), nullptr);
    EXPECT_EQ(testing::find<QLabel>(&card, QStringLiteral("macUpdateNoticeRelease"))->text(),
              QStringLiteral("Velquarine 1.4.0 \u00B7 Build 212"));
    // The notice's download button opens the download page through the fake URL opener.
    testing::find<QAbstractButton>(&card, QStringLiteral("downloadMacUpdate"))->click();
    ASSERT_EQ(h.fakes.urls.opened.size(), 1u);
    EXPECT_EQ(h.fakes.urls.opened[0].toString().toStdString(), std::string(kDownloadPageURL));

    // A failed check keeps the release it found, and with it the notice.
    check->click();
    // Answering with a message instead of a release counts as an error.
    h.updates.updates.answer(std::string("offline"));
    EXPECT_EQ(h.updates.model.status(), MacUpdateModel::Status::error);
    EXPECT_NE(testing::find<QWidget>(&card, QStringLiteral("macUpdateNotice")), nullptr);
}

TEST(SidebarStatusCard, ReviewSelectsAccountAndSyncInTheRootView) {
    CardHarness h;
    RootView view(h.env);
    view.show();
    EXPECT_EQ(view.section(), RootSection::build);
    // The error is set on the card directly, so the reviewAccountSync button appears without any
    // import taking place.
    view.statusCard()->setImportError("Roster import: Stored copy mappings are invalid. Your roster was not changed.");
    testing::find<QAbstractButton>(&view, QStringLiteral("reviewAccountSync"))->click();
    EXPECT_EQ(view.section(), RootSection::account);
    // Selecting Account & Sync from the card leaves showConnection off, so no sheet opens.
    EXPECT_FALSE(h.models.accountSync.showConnection());
}

}  // namespace sidebar_status_card_test
}  // namespace vq
