/*
 * Drives the Account & Sync page and its iPhone sync section through a model harness with fake
 * services, judging the page by the visibility and text of named child widgets and by what its
 * buttons set off in the model and the fakes. Most tests build an AccountHarness, steer the fakes
 * (held captures, gates that stall work, injected failures, a movable clock), then poll with
 * waitFor until the model's asynchronous work has reached the screen. ScrolledToTheCode adds
 * scroll-position checks for the code block, and the last test checks the QR view alone. Widgets
 * are found only by object name, so renaming one breaks these lookups.
 */
#include "shell/account_view.hpp"

#include <cerrno>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "reader/reader_error.hpp"
#include "shell/pairing_qr_code_view.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/fake_services.hpp"
#include "testing/model_harness.hpp"
#include "testing/widget_testing.hpp"
#include "ui/brand_panels.hpp"
#include "ui/disclosure_group.hpp"
#include "ui/raised_gold_button.hpp"

namespace vq {
namespace account_view_test {

using namespace std::chrono_literals;
using raid::reader::ReaderError;

// Polls until done returns true, for at most 20 s; the ASSERT_TRUE around each call turns a
// timeout into a test failure.
bool waitFor(const std::function<bool()>& done) { return testing::waitUntil(done, 20000ms); }

// The model, the services and a shown Account & Sync page over them.
struct AccountHarness {
    // withContinue false builds the page as the sheet does, with no continue action; timings go on
    // to the iPhone section, so tests can shorten its code renewal and copy feedback.
    explicit AccountHarness(bool withContinue = true, IPhoneSyncTimings timings = {}) {
        // The continue action only counts its calls in this harness's continued, which lets a test
        // see that "View your roster" reached the host.
        view = std::make_unique<AccountView>(*models.model, fakes.services(),
                                             withContinue ? std::function<void()>([this] { ++continued; })
                                                          : std::function<void()>(),
                                             timings);
        // Tall enough that most cards are laid out without scrolling; ScrolledToTheCode shrinks it
        // to force scrolling.
        view->resize(900, 1400);
        // Shown so that visibility checks mean something and the page's showEvent runs.
        view->show();
    }

    template <class T = QWidget>
    T* find(const char* name) const {
        // A missing widget records a non-fatal failure naming it and yields null.
        T* widget = testing::find<T>(view.get(), QString::fromLatin1(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    // Visibility relative to the page, so it ignores scroll position and whether the top-level
    // window is on screen.
    bool shows(const char* name) const { return find(name)->isVisibleTo(view.get()); }
    QString text(const char* name) const { return find<QLabel>(name)->text(); }
    void click(const char* name) const { find<QAbstractButton>(name)->click(); }

    testing::ModelHarness models;
    testing::FakeServices fakes;
    int continued = 0;
    // Declared last, so the view is built after the model and fakes it uses and destroyed before
    // them.
    std::unique_ptr<AccountView> view;
};

// With no capture and the game closed, the page shows the not-running card and first-run steps,
// and the start button is disabled.
TEST(AccountView, FirstRunWithTheGameClosedPointsToTheLauncher) {
    AccountHarness screen;
    EXPECT_TRUE(screen.shows("raidNotRunningCard"));
    EXPECT_TRUE(screen.shows("firstRunSteps"));
    EXPECT_FALSE(screen.shows("captureSummary"));
    EXPECT_FALSE(screen.shows("accountCaptureError"));
    EXPECT_FALSE(screen.shows("viewCapturedRoster"));
    EXPECT_EQ(screen.text("accountStatusText"), QStringLiteral("Waiting for RAID to open"));
    auto* start = screen.find<QAbstractButton>("startLiveReader");
    EXPECT_EQ(start->text(), QStringLiteral("Start reading RAID account"));
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(screen.find<SymbolLabel>("raidNotRunning")->text(), QStringLiteral("RAID isn\u2019t running"));

    screen.click("openPlariumPlay");
    // Opening the launcher is asynchronous: wait until the fake launcher counts one open and the
    // model has left its opening state.
    ASSERT_TRUE(waitFor([&] { return screen.models.launcher->opens == 1 && !screen.models.model->isOpeningPlariumPlay(); }));
    screen.click("installPlariumPlay");
    // The install button goes through the fake URL service, so the address is recorded rather than
    // opened.
    ASSERT_EQ(screen.fakes.urls.opened.size(), 1u);
    EXPECT_EQ(screen.fakes.urls.opened[0].scheme(), QStringLiteral("https"));
    EXPECT_EQ(screen.fakes.urls.opened[0].path(), QStringLiteral("/en/plarium-play/"));
}

// A window taller than the page leaves the room below the page: no card's title grows into a
// band above its content.
TEST(AccountView, ATallWindowLeavesEveryCardTitleOneLineHigh) {
    AccountHarness screen;
    screen.view->resize(960, 2400);
    // Flush pending layout requests so title heights reflect the 2400 px tall page.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The predicate is never true, so this only spends 50 ms.
    testing::waitUntil([] { return false; }, 50ms);
    const auto titles = screen.view->findChildren<SymbolLabel*>(QStringLiteral("brandCardTitle"));
    ASSERT_GE(titles.size(), 2);
    for (const SymbolLabel* title : titles) {
        if (!title->isVisibleTo(screen.view.get())) continue;
        // One pixel of slack allows for rounding; a stretched title would be far taller than its
        // height for its width.
        EXPECT_LE(title->height(), title->heightForWidth(title->width()) + 1) << title->accessibleName().toStdString();
    }
}

TEST(AccountView, AFailedLaunchGivesLinuxsWayToReadAGameOpenedElsewhere) {
    AccountHarness screen;
    EXPECT_FALSE(screen.shows("gameLaunchError"));
    // The fake launcher fails with this sentence, which the model should surface as its launch
    // error.
    screen.models.launcher->openFailure = "Plarium Play isn\u2019t installed on this computer.";
    screen.click("openPlariumPlay");
    ASSERT_TRUE(waitFor([&] { return screen.models.model->gameLaunchError().has_value(); }));
    EXPECT_TRUE(screen.shows("gameLaunchError"));
    ASSERT_TRUE(screen.shows("gameLaunchAdvice"));
    const std::string advice = screen.text("gameLaunchAdvice").toStdString();
    // The words of the refused-access sentence, with this build's programs in the command.
    const std::string refused = ReaderError::processAccess(EPERM).what();
    const std::string ways = refused.substr(refused.find("let both programs"));
    // The reused words stop before the error's closing ". Then try again.", so only the shared
    // part must appear in the advice.
    EXPECT_NE(advice.find(ways.substr(0, ways.size() - std::string(". Then try again.").size())), std::string::npos)
        << advice;
    // The advice must not send the player to open the launcher again, since opening it is what
    // just failed.
    EXPECT_EQ(advice.find("open Plarium Play from your applications menu, then"), std::string::npos) << advice;
}

TEST(AccountView, FollowsReadingFromReadyToLiveToPaused) {
    AccountHarness screen;
    // Once the game runs the not-running card goes and starting becomes possible.
    screen.models.setGameRunning(true);
    EXPECT_FALSE(screen.shows("raidNotRunningCard"));
    EXPECT_EQ(screen.text("accountStatusText"), QStringLiteral("Ready when you are"));
    EXPECT_TRUE(screen.find<QAbstractButton>("startLiveReader")->isEnabled());

    // Start: the first capture of the loop is held, so the page shows it running.
    auto capture = raid::testing::smallCapture();
    capture.accountName = "Velqa";
    // Holding the fake capture keeps the first reading of the loop in progress, so the page can be
    // checked mid-reading.
    screen.models.capture.hold();
    screen.models.capture.push(capture);
    screen.click("startLiveReader");
    // waiting() turns true once the model is blocked on the held capture.
    ASSERT_TRUE(waitFor([&] { return screen.models.capture.waiting(); }));
    EXPECT_EQ(screen.text("accountStatusText"), QStringLiteral("Reading your account\u2026"));
    EXPECT_TRUE(screen.shows("readNow"));
    EXPECT_FALSE(screen.shows("startLiveReader"));
    auto* readNow = screen.find<QAbstractButton>("readNow");
    EXPECT_EQ(readNow->text(), QStringLiteral("Reading RAID\u2026"));
    // While the first reading runs, "Read now" is disabled and shows the reading label; pause
    // stays available.
    EXPECT_FALSE(readNow->isEnabled());
    EXPECT_TRUE(screen.find<QAbstractButton>("pauseReading")->isEnabled());

    // Releasing lets the capture finish; the snapshot then drives the summary, the build details
    // and the roster button.
    screen.models.capture.release();
    ASSERT_TRUE(waitFor([&] { return screen.models.model->snapshot().has_value(); }));
    EXPECT_EQ(screen.text("accountStatusText"), QStringLiteral("Live reading \u00B7 refreshes every 15 seconds"));
    EXPECT_EQ(readNow->text(), QStringLiteral("Read now"));
    EXPECT_TRUE(readNow->isEnabled());
    EXPECT_TRUE(screen.shows("captureSummary"));
    EXPECT_FALSE(screen.shows("firstRunSteps"));
    EXPECT_EQ(screen.text("capturedAccountName"), QStringLiteral("Velqa"));
    EXPECT_EQ(screen.text("capturedCopies"),
              QString::number(capture.champions.size()) + QStringLiteral(" champion copies"));
    EXPECT_TRUE(screen.text("capturedAt").startsWith(QStringLiteral("Last captured ")));
    EXPECT_FALSE(screen.shows("sampleAccount"));
    EXPECT_TRUE(screen.shows("capturedBuildDetails"));
    EXPECT_TRUE(screen.find("buildDetail-Calculated stat builds"));
    EXPECT_TRUE(screen.shows("viewCapturedRoster"));
    screen.click("viewCapturedRoster");
    // Clicking "View your roster" ran the continue action exactly once.
    EXPECT_EQ(screen.continued, 1);

    screen.click("pauseReading");
    // After pausing, the start button offers to resume and the saved capture is still mentioned.
    EXPECT_EQ(screen.text("accountStatusText"), QStringLiteral("Reading paused \u00B7 saved capture available"));
    EXPECT_EQ(screen.find<QAbstractButton>("startLiveReader")->text(), QStringLiteral("Resume reading RAID account"));
    EXPECT_FALSE(screen.shows("readNow"));
}

TEST(AccountView, ShowsEachCaptureFailureWhereItBelongs) {
    // Each case gives how the next capture fails, whether the game runs afterwards, the expected
    // error title (null: no error card) and whether the body is the model's reader status or the
    // generic advice.
    const struct {
        const char* name;
        std::function<void()> fail;
        bool gameRunning;
        const char* title;   // null: no error card
        bool modelStatusAsBody;
    } cases[] = {
        {"access refused", [] { throw ReaderError::processAccess(1); }, true, "Reading paused", true},
        {"other failure", [] { throw ReaderError::invalidRead(); }, true, "Couldn\u2019t refresh your account", false},
        {"game closed since", [] { throw ReaderError::invalidRead(); }, false, nullptr, false},
    };
    // A fresh harness per case keeps one case's failure from leaking into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AccountHarness screen;
        screen.models.setGameRunning(true);
        // A first successful capture, so the summary exists before the failure.
        screen.models.read(raid::testing::smallCapture());
        screen.models.capture.pushError(c.fail);
        bool finished = false;
        // captureNow runs the failing read; its callback marks it finished.
        screen.models.model->captureNow([&] { finished = true; });
        ASSERT_TRUE(waitFor([&] { return finished; }));
        // The game's state is set after the failure, so the last case is a game closed since the
        // capture failed.
        screen.models.setGameRunning(c.gameRunning);
        ASSERT_TRUE(screen.models.model->captureError());

        EXPECT_EQ(screen.shows("accountCaptureError"), c.title != nullptr);
        // Whatever the failure, the earlier capture's summary stays and the status symbol turns to
        // warning.
        EXPECT_TRUE(screen.shows("captureSummary"));   // the last capture stays
        EXPECT_TRUE(screen.find("accountStatusSymbol")->property("warning").toBool());   // orange
        if (!c.title) {
            // With the game closed, the page waits for it instead of showing the failure.
            EXPECT_EQ(screen.text("accountStatusText"), QStringLiteral("Waiting for RAID to open"));
            continue;
        }
        EXPECT_EQ(screen.text("accountStatusText"), QStringLiteral("Refresh needs attention"));
        EXPECT_EQ(screen.find<SymbolLabel>("captureErrorTitle")->text(), QString::fromUtf8(c.title));
        const QString body = screen.text("captureErrorBody");
        // For refused access the body repeats the model's reader status; other failures get the
        // generic advice to let the account load.
        if (c.modelStatusAsBody) EXPECT_EQ(body, QString::fromStdString(screen.models.model->readerStatus()));
        else EXPECT_TRUE(body.startsWith(QStringLiteral("Open RAID in Plarium Play and let your account load")));
    }
}

TEST(AccountView, ViewYourRosterNeedsAHostActionAndNoImportError) {
    AccountHarness sidebar;
    sidebar.models.model->apply(raid::testing::smallCapture());
    EXPECT_TRUE(sidebar.shows("viewCapturedRoster"));
    EXPECT_FALSE(sidebar.shows("rosterNeedsAttention"));
    // An import error hides the roster button and shows the attention card with the host's
    // sentence, while the summary stays.
    sidebar.view->setImportError("Roster import: This capture belongs to another account.");
    EXPECT_FALSE(sidebar.shows("viewCapturedRoster"));
    EXPECT_TRUE(sidebar.shows("rosterNeedsAttention"));
    EXPECT_EQ(sidebar.text("importErrorText"), QStringLiteral("Roster import: This capture belongs to another account."));
    EXPECT_TRUE(sidebar.shows("captureSummary"));

    // Without a continue action, as in the sheet, the roster button stays hidden even with a
    // capture.
    AccountHarness sheet(false);
    sheet.models.model->apply(raid::testing::smallCapture());
    EXPECT_FALSE(sheet.shows("viewCapturedRoster"));
}

// The screen's disclosure groups, "Captured build details" among them, start collapsed
// each time the screen is shown anew, as when the sidebar comes back to it.
TEST(AccountView, ItsGroupsStartCollapsedEachTimeItIsShown) {
    AccountHarness screen;
    screen.models.model->apply(raid::testing::smallCapture());
    auto* details = screen.find<DisclosureGroup>("capturedBuildDetails");
    ASSERT_TRUE(details->isVisibleTo(screen.view.get()));
    details->setExpanded(true);
    screen.find<DisclosureGroup>("howReadingAndSyncWork")->setExpanded(true);
    // Hiding and showing again runs the page's hide and show events, which collapse both groups.
    screen.view->hide();
    screen.view->show();
    EXPECT_FALSE(details->isExpanded());
    EXPECT_FALSE(screen.find<DisclosureGroup>("howReadingAndSyncWork")->isExpanded());
}

TEST(AccountView, ASampleCaptureSaysSo) {
    AccountHarness screen;
    auto sample = raid::testing::smallCapture();
    // A capture marked as sample makes the page show the sample note.
    sample.isSample = true;
    screen.models.model->apply(sample);
    EXPECT_TRUE(screen.shows("sampleAccount"));
}

// --- the iPhone sync section ---------------------------------------------------------------

TEST(IPhoneSyncSection, EnablingOpensTheCodeWhichScansCopiesAndRenews) {
    // Short timings: the code renewal check runs every 30 ms and the copied label lasts 80 ms.
    AccountHarness screen(true, {.codeRefresh = 30ms, .copyFeedback = 80ms});
    EXPECT_TRUE(screen.shows("syncOffBlock"));
    EXPECT_FALSE(screen.shows("syncControls"));
    EXPECT_FALSE(screen.shows("connectedPhones"));

    // Closing the start gate stalls sync start, so the starting block can be seen.
    screen.models.phoneSync->startGate.close();
    screen.click("enableIPhoneSync");
    // The request to show the pairing code is kept from the click on, before sync has started.
    EXPECT_TRUE(screen.view->iphoneSync()->showPairing());
    ASSERT_TRUE(waitFor([&] { return screen.shows("syncStartingBlock"); }));
    screen.models.phoneSync->startGate.open();
    ASSERT_TRUE(waitFor([&] { return screen.shows("syncRunningBlock"); }));
    // Because pairing was asked for, the QR disclosure is already open when sync runs.
    EXPECT_TRUE(screen.find<DisclosureGroup>("showPairingQRCode")->isExpanded());
    EXPECT_EQ(screen.find<SymbolLabel>("syncRunningTitle")->text(), QStringLiteral("Ready to pair"));
    EXPECT_TRUE(screen.shows("syncControls"));
    EXPECT_FALSE(screen.shows("replaceSavedPairing"));

    const std::string code = *screen.models.model->connectionCode();
    const auto* qr = screen.find<PairingQRCodeView>("pairingQRCode");
    EXPECT_EQ(qr->code(), QString::fromStdString(code));
    // The drawn QR is read back by an external decoder; without it the test fails rather than
    // passing unchecked.
    if (testing::hasZbarimg()) {
        EXPECT_EQ(testing::decodeQr(qr->image()), code);
    } else {
        ADD_FAILURE() << "zbarimg (zbar-tools) is not installed: the QR image was not read back";
    }

    auto* copy = screen.find<QAbstractButton>("copyConnectionCode");
    copy->click();
    ASSERT_EQ(screen.fakes.clipboard.texts.size(), 1u);
    EXPECT_EQ(screen.fakes.clipboard.texts[0], QString::fromStdString(code));
    EXPECT_EQ(copy->text(), QStringLiteral("Connection code copied"));
    // The copied label reverts by itself after the copy feedback time.
    ASSERT_TRUE(waitFor([&] { return copy->text() == QStringLiteral("Copy connection code"); }));

    // The setup token lives 600 s: once it has expired the shown code is renewed by itself.
    *screen.models.now = *screen.models.now + 601;
    ASSERT_TRUE(waitFor([&] { return *screen.models.model->connectionCode() != code; }));
    // The QR view follows the renewed code.
    EXPECT_EQ(qr->code(), QString::fromStdString(*screen.models.model->connectionCode()));

    // Collapsing the code stops the renewal.
    screen.find<DisclosureGroup>("showPairingQRCode")->setExpanded(false);
    EXPECT_FALSE(screen.view->iphoneSync()->showPairing());
    // Collapsing the code also clears the pairing request, and renewal stops with it.
    EXPECT_FALSE(screen.view->iphoneSync()->isRenewingCode());

    screen.click("turnOffIPhoneSync");
    // Turning sync off goes back to the off block.
    EXPECT_TRUE(screen.shows("syncOffBlock"));
    EXPECT_FALSE(screen.shows("syncControls"));
}

TEST(IPhoneSyncSection, TheCopiedFeedbackLastsFromTheLastCopy) {
    // Real timers: the margins (600 ms of waiting against 1 s of feedback) absorb a loaded machine.
    AccountHarness screen(true, {.codeRefresh = 10s, .copyFeedback = 1000ms});
    screen.models.enableSync();
    auto* copy = screen.find<QAbstractButton>("copyConnectionCode");
    copy->click();
    // Second copy at about 600 ms restarts the 1000 ms feedback, so it runs until about 1600 ms
    // instead of ending at 1000 ms.
    testing::waitUntil([] { return false; }, 600ms);
    copy->click();
    testing::waitUntil([] { return false; }, 600ms);
    EXPECT_EQ(copy->text(), QStringLiteral("Connection code copied"));   // over 1.2 s after the first copy
    ASSERT_TRUE(waitFor([&] { return copy->text() == QStringLiteral("Copy connection code"); }));
}

TEST(IPhoneSyncSection, ApprovalAndFailureOfferTheirWayBack) {
    {
        AccountHarness screen;
        // With approval needed, enabling stops at the approval block, which also offers
        // replacement.
        screen.models.phoneSync->needsApproval = true;
        screen.models.enableSync();
        EXPECT_TRUE(screen.shows("syncApprovalBlock"));
        EXPECT_TRUE(screen.shows("replaceSavedPairing"));
        auto* approve = screen.find<QAbstractButton>("approveSavedPairing");
        EXPECT_EQ(approve->text(), QStringLiteral("Approve saved pairing"));
        // Closing the identity gate stalls approval, so the button's busy state can be checked.
        screen.models.phoneSync->identityGate.close();
        approve->click();
        ASSERT_TRUE(waitFor([&] { return screen.models.phoneSync->identityGate.hasWaiter(); }));
        EXPECT_EQ(approve->text(), QStringLiteral("Opening saved pairing\u2026"));
        EXPECT_FALSE(approve->isEnabled());
        // During approval both approve and turn-off are disabled.
        EXPECT_FALSE(screen.find<QAbstractButton>("turnOffIPhoneSync")->isEnabled());
        // The approve path asked the fake for the identity with interaction allowed.
        EXPECT_TRUE(screen.models.phoneSync->lastAllowInteraction);
        screen.models.phoneSync->identityGate.open();
        ASSERT_TRUE(waitFor([&] { return screen.shows("syncRunningBlock"); }));
    }
    {
        AccountHarness screen;
        // A pairing failure shows the failed block with the model's error text, and replacement is
        // offered.
        screen.models.phoneSync->pairingFailure = "The paired phones could not be read.";
        screen.models.enableSync();
        EXPECT_TRUE(screen.shows("syncFailedBlock"));
        EXPECT_EQ(screen.text("syncFailureText").toStdString(), *screen.models.model->error());
        EXPECT_TRUE(screen.shows("replaceSavedPairing"));

        // Replacing asks first; only "Revoke and create new code" replaces.
        screen.click("replaceSavedPairing");
        QMessageBox* confirm = screen.view->replaceConfirmation();
        ASSERT_TRUE(confirm);
        EXPECT_EQ(confirm->text(), QStringLiteral("Replace the iPhone connection code?"));
        EXPECT_EQ(confirm->informativeText(), QStringLiteral("Previously paired phones will need to scan the new code. "
                                                             "Their saved rosters will be kept."));
        confirm->button(QMessageBox::Cancel)->click();
        // Cancel makes no change; the page drops its confirmation once the box has closed.
        ASSERT_TRUE(waitFor([&] { return !screen.view->replaceConfirmation(); }));
        // The current identity token, to see that a confirmed replacement changes it.
        const auto identity = screen.models.phoneSync->identity.token;

        // Clearing the failure lets the replacement succeed and sync reach its running block.
        screen.models.phoneSync->pairingFailure.reset();
        screen.click("replaceSavedPairing");
        ASSERT_TRUE(screen.view->replaceConfirmation());
        // The confirming button is found by object name inside the message box.
        testing::find<QAbstractButton>(screen.view->replaceConfirmation(), QStringLiteral("revokeAndCreateNewCode"))->click();
        ASSERT_TRUE(waitFor([&] { return screen.shows("syncRunningBlock"); }));
        EXPECT_NE(screen.models.phoneSync->identity.token, identity);
    }
}

// Return, Enter and Escape in "Replace the iPhone connection code?" all keep every paired
// phone: Cancel is the default button and holds the focus, where a key press lands.
TEST(IPhoneSyncSection, KeysOnTheReplaceConfirmationNeverRevoke) {
    AccountHarness screen;
    screen.models.enableSync();
    // Opening the code makes the replace button available.
    screen.view->iphoneSync()->setShowPairing(true);
    ASSERT_TRUE(screen.shows("replaceConnectionCode"));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        screen.click("replaceConnectionCode");
        QMessageBox* confirm = screen.view->replaceConfirmation();
        ASSERT_TRUE(confirm);
        confirm->activateWindow();
        // Wait for activation so focus, and with it the key events, go to the box.
        ASSERT_TRUE(waitFor([&] { return confirm->isActiveWindow(); }));
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        EXPECT_EQ(focused, confirm->button(QMessageBox::Cancel));
        // Cancel holds both the focus and the default role, so Return, Enter and Escape all land
        // on it.
        EXPECT_EQ(confirm->defaultButton(), confirm->button(QMessageBox::Cancel));
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(focused, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(focused, &release);
        // Each key closes the box before the next key is tried.
        ASSERT_TRUE(waitFor([&] { return !screen.view->replaceConfirmation(); }));
    }
    // The chosen action still replaces; by the time it has, any replacement a key started would
    // have run before it on the same worker.
    screen.click("replaceConnectionCode");
    testing::find<QAbstractButton>(screen.view->replaceConfirmation(), QStringLiteral("revokeAndCreateNewCode"))->click();
    ASSERT_TRUE(waitFor([&] { return screen.models.phoneSync->replacements > 0 && screen.shows("syncRunningBlock"); }));
    // Exactly one replacement after the chosen action means none of the three keys replaced.
    EXPECT_EQ(screen.models.phoneSync->replacements, 1);
}

TEST(IPhoneSyncSection, ListsPairedPhonesAndDisconnectsOne) {
    AccountHarness screen;
    // Two phones with random ids and fixed connection times.
    const PairedPhone first{vqsync::Uuid::random(), 1753000000}, second{vqsync::Uuid::random(), 1753500000};
    screen.models.phoneSync->phones = {first, second};
    screen.models.enableSync();
    EXPECT_TRUE(screen.shows("connectedPhones"));
    // Each phone's row is named after its id.
    auto* row = screen.find(("pairedPhone-" + first.id.text()).c_str());
    ASSERT_TRUE(row);
    EXPECT_THAT(row->findChild<QLabel*>()->text().toStdString(), ::testing::StartsWith("iPhone \u00B7 connected "));
    const std::string shownBefore = *screen.models.model->connectionCode();
    row->findChild<QAbstractButton*>(QStringLiteral("disconnectPhone"))->click();
    ASSERT_TRUE(waitFor([&] { return screen.models.model->pairedDevices().size() == 1; }));
    // The model drops the phone first; the row leaves the page afterwards, so it is waited for
    // separately.
    ASSERT_TRUE(waitFor([&] { return !testing::find(screen.view.get(), QString::fromStdString("pairedPhone-" + first.id.text())); }));
    EXPECT_TRUE(screen.find(("pairedPhone-" + second.id.text()).c_str()));

    // The disconnect cancelled the setup code shown: its replacement is on screen and copied.
    const QString shown = screen.find<PairingQRCodeView>("pairingQRCode")->code();
    // The shown code is the renewed one, and copying gives that new code.
    EXPECT_NE(shown.toStdString(), shownBefore);
    EXPECT_EQ(shown.toStdString(), *screen.models.model->connectionCode());
    screen.click("copyConnectionCode");
    EXPECT_EQ(screen.fakes.clipboard.texts.back(), shown);

    // A transfer turns the title and adds its date.
    EXPECT_FALSE(screen.shows("lastPhoneConnection"));
    ASSERT_TRUE(screen.models.phoneSync->transfer);
    // Calling the fake's transfer stands for a phone fetching the roster.
    screen.models.phoneSync->transfer();
    ASSERT_TRUE(waitFor([&] { return screen.models.model->lastTransfer().has_value(); }));
    EXPECT_EQ(screen.find<SymbolLabel>("syncRunningTitle")->text(), QStringLiteral("iPhone connected previously"));
    EXPECT_EQ(screen.find<SymbolLabel>("syncRunningTitle")->symbol(), QStringLiteral("checkmark.circle"));
    EXPECT_TRUE(screen.shows("lastPhoneConnection"));
}

// In a small window scrolled down to the code, replacing the code or approving the saved
// pairing swaps the state block for shorter ones until the new code arrives: the new QR stands
// where the old one stood, and it and its copy button are in view.
struct ScrolledToTheCode {
    explicit ScrolledToTheCode(AccountHarness& screen) : screen(screen) {
        // 560 px high, so the page scrolls and the code can sit near the bottom edge.
        screen.view->resize(900, 560);
        scroll = screen.view->findChild<QScrollArea*>();
        EXPECT_TRUE(scroll);
    }
    // Flush pending layout requests so geometry reflects the latest state.
    void settle() const { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }
    QRect inViewport(const char* name) const {
        const QWidget* widget = screen.find(name);
        // The widget's rectangle in the scroll viewport's coordinates.
        return QRect(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size());
    }
    // The copy button 20 px above the window's bottom edge; the page goes on below.
    void scrollToTheCode() const {
        settle();
        // Example: viewport 540 px high and copy button bottom at 700 px give below = -180;
        // scrolling down 180 px puts the bottom at 520, 20 px above the edge.
        const int below = scroll->viewport()->height() - inViewport("copyConnectionCode").bottom() - 20;
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->value() - below);
        // Not at the scroll bar's end, so positions are not just held by clamping.
        ASSERT_LT(scroll->verticalScrollBar()->value(), scroll->verticalScrollBar()->maximum());
    }
    void expectCodeInView() const {
        settle();
        const QRect viewport = scroll->viewport()->rect();
        // Both the QR and its copy button must lie wholly inside the viewport.
        EXPECT_TRUE(viewport.contains(inViewport("pairingQRCode"))) << "QR at y = " << inViewport("pairingQRCode").y();
        EXPECT_TRUE(viewport.contains(inViewport("copyConnectionCode")))
            << "copy button at y = " << inViewport("copyConnectionCode").y();
    }

    AccountHarness& screen;
    QScrollArea* scroll = nullptr;
};

TEST(IPhoneSyncSection, ReplacingTheCodeKeepsItWhereItWas) {
    AccountHarness screen;
    ScrolledToTheCode page(screen);
    screen.models.enableSync();
    // A phone has fetched: the new code comes without the "Last phone connection" row above it.
    screen.models.phoneSync->transfer();
    ASSERT_TRUE(waitFor([&] { return screen.shows("lastPhoneConnection"); }));
    screen.view->iphoneSync()->setShowPairing(true);
    page.scrollToTheCode();
    const int codeAt = page.inViewport("pairingQRCode").y();
    const std::string before = *screen.models.model->connectionCode();

    screen.click("replaceConnectionCode");
    testing::find<QAbstractButton>(screen.view->replaceConfirmation(), QStringLiteral("revokeAndCreateNewCode"))->click();
    // Done once the code has changed and the model has finished starting.
    ASSERT_TRUE(waitFor([&] {
        const auto& code = screen.models.model->connectionCode();
        return code && *code != before && !screen.models.model->isStarting();
    }));
    EXPECT_FALSE(screen.shows("lastPhoneConnection"));
    page.expectCodeInView();
    // The new QR stands at the same viewport height as the old one, though the row above it is
    // gone.
    EXPECT_EQ(page.inViewport("pairingQRCode").y(), codeAt);
}

// The code the player asked for opens by itself once the pairing is approved, below where the
// player clicked: the page is not scrolled to it.
TEST(IPhoneSyncSection, ApprovingTheSavedPairingOpensTheCodeBelowWhereItWasClicked) {
    AccountHarness screen;
    ScrolledToTheCode page(screen);
    screen.models.phoneSync->needsApproval = true;
    // The code is asked for before enabling, as when enabling met a locked keyring.
    screen.view->iphoneSync()->setShowPairing(true);   // "Enable iPhone sync" met a locked keyring
    screen.models.enableSync();
    ASSERT_TRUE(screen.shows("syncApprovalBlock"));
    page.settle();
    // Scrolled to the end, so a page that moved itself would show in the block's position.
    page.scroll->verticalScrollBar()->setValue(page.scroll->verticalScrollBar()->maximum());
    ASSERT_GT(page.scroll->verticalScrollBar()->value(), 0);
    const int blockAt = page.inViewport("syncStateBlock").y();

    screen.click("approveSavedPairing");
    ASSERT_TRUE(waitFor([&] { return screen.shows("syncRunningBlock") && !screen.models.model->isStarting(); }));
    page.settle();
    // After approval the state block has not moved, so the page did not scroll.
    EXPECT_EQ(page.inViewport("syncStateBlock").y(), blockAt);
    EXPECT_TRUE(screen.shows("pairingQRCode"));
    // The opened code lies below the block's top, where the player clicked.
    EXPECT_GT(page.inViewport("pairingQRCode").y(), blockAt);
}

TEST(PairingQRCodeView, DrawsOnlyConnectionCodesAndOtherwiseSaysToCopy) {
    PairingQRCodeView notACode(QStringLiteral("https://example.com"));
    // Text that is not a connection code draws no image; the fallback asking to copy is shown
    // instead.
    EXPECT_TRUE(notACode.image().isNull());
    EXPECT_TRUE(testing::find(&notACode, QStringLiteral("pairingQRCodeFallback"))->isVisibleTo(&notACode));
    EXPECT_FALSE(testing::find(&notACode, QStringLiteral("pairingQRCodeImage"))->isVisibleTo(&notACode));
}

}  // namespace account_view_test
}  // namespace vq
