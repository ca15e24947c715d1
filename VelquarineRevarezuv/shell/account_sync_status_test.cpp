/*
 * Checks the page-state functions against hand-built reading states. reading() starts from a
 * default AccountReadingState and lets a lambda set fields, so each case lists only what differs
 * from the defaults. The first test walks a table of states in the order a player meets them and
 * checks the status line and the start button together. The second checks the card blocks, the
 * error card and the launcher card. The third ties the advice wording to the message of
 * ReaderError::processAccess(EPERM). The fourth counts from the smallCapture fixture.
 */
#include "shell/account_sync_status.hpp"

#include <cerrno>

#include <gtest/gtest.h>

#include "reader/reader_error.hpp"
#include "testing/capture_fixtures.hpp"

namespace vq {
namespace account_sync_status_test {

// Set is any callable taking AccountReadingState&; the tests pass generic lambdas with an auto&
// parameter.
template <class Set>
AccountReadingState reading(Set set) {
    AccountReadingState state;
    set(state);
    return state;
}

// All defaults: no snapshot, game closed, no error, nothing in flight.
AccountReadingState closedGameNoCapture() { return {}; }

TEST(AccountSyncStatus, StatusLineAndControlsFollowTheReadingStateAsThePlayerGoesAlong) {
    // An empty expected symbol stands for the spinner; the spinner expectation is derived from
    // that emptiness below.
    const struct {
        const char* name;
        AccountReadingState state;
        const char* text;
        const char* symbol;   // empty: the spinner
        bool warning;
        bool startEnabled;
    } cases[] = {
        {"no capture, game closed", closedGameNoCapture(), "Waiting for RAID to open", "gamecontroller", false, false},
        {"error while the game is closed", reading([](auto& s) { s.captureError = "x"; }), "Waiting for RAID to open", "gamecontroller", true, false},
        {"game open", reading([](auto& s) { s.isRAIDRunning = true; }), "Ready when you are", "pause.circle", false, true},
        {"capturing beats an error", reading([](auto& s) { s.isRAIDRunning = true; s.captureError = "x"; s.isCapturing = true; }),
         "Reading your account\u2026", "", true, false},
        {"live", reading([](auto& s) { s.hasSnapshot = true; s.isRAIDRunning = true; s.isLiveReading = true; }),
         "Live reading \u00B7 refreshes every 15 seconds", "arrow.triangle.2.circlepath", false, true},
        {"error while running", reading([](auto& s) { s.hasSnapshot = true; s.isRAIDRunning = true; s.captureError = "x"; s.isLiveReading = true; }),
         "Refresh needs attention", "exclamationmark.circle", true, true},
        {"paused with a capture", reading([](auto& s) { s.hasSnapshot = true; s.isRAIDRunning = true; }),
         "Reading paused \u00B7 saved capture available", "pause.circle", false, true},
    };
    // SCOPED_TRACE puts the case name on any failure inside this iteration.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StatusLine line = accountStatusLine(c.state);
        EXPECT_EQ(line.text, c.text);
        // The spinner is expected exactly when the case gives no symbol.
        EXPECT_EQ(line.spinner, std::string(c.symbol).empty());
        EXPECT_EQ(line.symbol, c.symbol);
        EXPECT_EQ(line.warning, c.warning);
        // Start is expected to be disabled both when the game is closed and while capturing, as in
        // "capturing beats an error".
        EXPECT_EQ(readingControls(c.state).startEnabled, c.startEnabled);
    }
    // A snapshot alone, with the game closed, already switches the label to Resume.
    EXPECT_EQ(readingControls(reading([](auto& s) { s.hasSnapshot = true; })).startLabel, "Resume reading RAID account");
    EXPECT_EQ(readingControls({}).startLabel, "Start reading RAID account");
    // Live and capturing together: the live row shows, and Read now carries the busy label and is
    // disabled.
    const auto live = readingControls(reading([](auto& s) {
        s.isRAIDRunning = true;
        s.isLiveReading = true;
        s.isCapturing = true;
    }));
    EXPECT_TRUE(live.liveRow);
    EXPECT_EQ(live.readNowLabel, "Reading RAID\u2026");
    EXPECT_FALSE(live.readNowEnabled);
}

TEST(AccountSyncStatus, CardBlocksErrorCardAndLauncherCard) {
    // The error card needs the game running; "View your roster" needs a capture, no import
    // error and a host that offers it.
    const AccountReadingState closedWithError = reading([](auto& s) { s.hasSnapshot = true; s.captureError = "x"; });
    // A snapshot with an error and a closed game: the not-running card shows, the error card
    // doesn't, and the roster button shows because there is no import error and the host gives
    // continue.
    auto blocks = captureCardBlocks(closedWithError, false, true);
    EXPECT_TRUE(blocks.notRunningCard);
    EXPECT_FALSE(blocks.errorCard);
    EXPECT_TRUE(blocks.viewRoster);
    // Either flag alone removes the roster button: an import error here, then no continue action.
    EXPECT_FALSE(captureCardBlocks(closedWithError, true, true).viewRoster);
    EXPECT_FALSE(captureCardBlocks(closedWithError, false, false).viewRoster);
    // Game running with an error and no snapshot: the error card shows, the summary and the roster
    // button don't.
    blocks = captureCardBlocks(reading([](auto& s) { s.isRAIDRunning = true; s.captureError = "x"; }), false, true);
    EXPECT_TRUE(blocks.errorCard);
    EXPECT_FALSE(blocks.summary);
    EXPECT_FALSE(blocks.viewRoster);

    // With authorization needed, the body must be readerStatus unchanged.
    const auto refused = captureErrorCard(reading([](auto& s) { s.hasSnapshot = true; s.isRAIDRunning = true; s.captureError = "x"; s.readerNeedsAuthorization = true; s.readerStatus = "Access was refused."; }));
    EXPECT_EQ(refused.title, "Reading paused");
    EXPECT_EQ(refused.body, "Access was refused.");
    EXPECT_TRUE(refused.lastCaptureNote);
    // readerStatus is set to "ignored" to show it isn't used without the authorization flag; no
    // snapshot, so there is no last-capture note.
    const auto failed = captureErrorCard(reading([](auto& s) { s.isRAIDRunning = true; s.captureError = "x"; s.readerStatus = "ignored"; }));
    EXPECT_EQ(failed.title, "Couldn\u2019t refresh your account");
    EXPECT_NE(failed.body.find("pause reading and check Help"), std::string::npos);
    EXPECT_FALSE(failed.lastCaptureNote);

    // Live reading without a snapshot gives the retry note and no saved-roster note; launchError
    // follows only the presence of gameLaunchError.
    const auto opening = notRunningCard(reading([](auto& s) { s.isLiveReading = true; s.isOpeningPlariumPlay = true; s.gameLaunchError = "no"; }));
    EXPECT_EQ(opening.openLabel, "Opening Plarium Play\u2026");
    EXPECT_FALSE(opening.openEnabled);
    EXPECT_TRUE(opening.launchError);
    EXPECT_TRUE(opening.retryNote);
    EXPECT_FALSE(opening.savedRosterNote);
}

TEST(AccountSyncStatus, AdviceOnReadingAGameOpenedElsewhereUsesTheRefusedAccessWords) {
    // The refused-access sentence names this process's programs; the advice, the programs given.
    const std::string refused = raid::reader::ReaderError::processAccess(EPERM).what();
    const std::string ways = refused.substr(refused.find("let both programs"));
    // tail marks where the part shared between the error message and the advice begins.
    const std::string tail = " (again after every rebuild or update";
    // The first path contains a space and the second is absent; the advice is expected to quote
    // the path and name the tool through command -v.
    const raid::reader::ReaderPrograms programs{"/opt/v q/velquarine", std::nullopt};
    for (const std::string& advice : {launchFailureAdvice(programs), readingAccessHelp(programs)}) {
        SCOPED_TRACE(advice);
        EXPECT_NE(advice.find("let both programs read RAID with: sudo setcap cap_sys_ptrace=ep '/opt/v q/velquarine' "
                              "\"$(command -v velquarine-tool)\"" + tail),
                  std::string::npos);
        // The error message's text from tail up to ". Then try again." must appear in each advice
        // string, which keeps the two wordings in step.
        EXPECT_NE(advice.find(ways.substr(ways.find(tail), ways.find(". Then try again.") - ways.find(tail))),
                  std::string::npos);
    }
    // Only the help text tells the player to reopen both programs from inside Velquarine.
    EXPECT_NE(readingAccessHelp(programs).find("open them again with Open Plarium Play in Velquarine"), std::string::npos);
    // After the launch error: what to do once the launcher is there.
    EXPECT_EQ(launchFailureAdvice(programs).rfind("Once Plarium Play is installed and opens, click Open Plarium Play here "
                                                  "again. RAID opened any other way",
                                                  0),
              0u);
}

TEST(AccountSyncStatus, SummaryCountsComeStraightFromTheCapture) {
    // The fixture holds two copies: the first carries every list and the second none.
    raid::AccountSnapshot snapshot = raid::testing::smallCapture();   // first copy full, second bare
    ASSERT_EQ(snapshot.champions.size(), 2u);
    EXPECT_EQ(capturedCopiesText(snapshot), "2 champion copies");
    auto labels = [](const std::vector<BuildDetailRow>& rows) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(r.label + "=" + std::to_string(r.value));
        return out;
    };
    // The second copy has no gear or relic list: those rows go, the stat builds row stays.
    const auto rows = capturedBuildDetails(snapshot);
    // With the second copy bare, only the stat builds row remains.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].label, "Calculated stat builds");
    EXPECT_EQ(rows.size(), 1u);

    // Empty lists count as present, so both rows return; the second copy adds 0, leaving the first
    // copy's sizes as the totals.
    snapshot.champions[1].gear = std::vector<raid::AccountGear>{};
    snapshot.champions[1].relics = std::vector<raid::AccountRelic>{};
    const auto withLists = labels(capturedBuildDetails(snapshot));
    ASSERT_EQ(withLists.size(), 3u);
    EXPECT_EQ(withLists[1], "Equipped items=" + std::to_string(snapshot.champions[0].gear->size()));
    EXPECT_EQ(withLists[2], "Equipped relics=" + std::to_string(snapshot.champions[0].relics->size()));

    // One copy still reads "1 champion copies", with no singular form.
    snapshot.champions.resize(1);
    EXPECT_EQ(capturedCopiesText(snapshot), "1 champion copies");
    // No copies: all_of holds on an empty range, so all three rows appear with 0.
    snapshot.champions.clear();
    EXPECT_EQ(labels(capturedBuildDetails(snapshot)),
              (std::vector<std::string>{"Calculated stat builds=0", "Equipped items=0", "Equipped relics=0"}));
}

}  // namespace account_sync_status_test
}  // namespace vq
