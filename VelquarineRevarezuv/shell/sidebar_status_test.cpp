/*
 * Checks the sidebar status texts: a table of flag combinations fixes which headline wins and how
 * the attention symbol, the review button and the captured line follow from it, and a second test
 * pins the wording of the update button, the result sentence and the version lines.
 */
#include "shell/sidebar_status.hpp"

#include <gtest/gtest.h>

namespace vq {
namespace sidebar_status_test {

TEST(SidebarStatus, HeadlineIsTheFirstRuleThatHoldsAndErrorsBringTheReviewButton) {
    // Each case sets only the flags it names; designated initializers leave every other flag of
    // SidebarStatusState at its default, so a row reads as the exact combination under test.
    const struct {
        const char* name;
        SidebarStatusState state;
        const char* headline;
        bool attention;
        bool captured;
    } cases[] = {
        {"import error with the game stopped", {.hasImportError = true}, "Roster needs attention", true, false},
        {"stopped game with a capture error", {.hasCaptureError = true}, "RAID isn\u2019t running", true, false},
        {"stopped game, saved capture", {.hasSnapshot = true}, "RAID isn\u2019t running", false, true},
        {"running, no capture", {.isRAIDRunning = true}, "Set up your account", false, false},
        {"running, capture error", {.isRAIDRunning = true, .hasCaptureError = true, .hasSnapshot = true},
         "Refresh needs attention", true, true},
        {"live", {.isRAIDRunning = true, .hasSnapshot = true, .isLiveReading = true}, "Live reading enabled", false, true},
        {"saved", {.isRAIDRunning = true, .hasSnapshot = true}, "Saved account capture", false, true},
    };
    // SCOPED_TRACE labels any failing expectation with the case name, since every case shares one
    // loop body.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto headline = sidebarHeadline(c.state);
        EXPECT_EQ(headline.text, c.headline);
        // One flag per case decides both the symbol and the review button: the attention rows
        // expect the exclamation symbol and the button, the others the computer symbol and no
        // button.
        EXPECT_EQ(headline.symbol, c.attention ? "exclamationmark.circle" : "desktopcomputer");
        EXPECT_EQ(headline.reviewButton, c.attention);
        EXPECT_EQ(headline.capturedLine, c.captured);
    }
}

TEST(SidebarStatus, UpdateTexts) {
    EXPECT_EQ(updateButtonTitle(MacUpdateModel::Status::checking), "Checking for Updates\u2026");
    EXPECT_EQ(updateButtonTitle(MacUpdateModel::Status::error), "Check for Updates");
    // Idle and checking only need to give the same sentence, whatever its wording.
    EXPECT_EQ(updateResultSentence(MacUpdateModel::Status::idle), updateResultSentence(MacUpdateModel::Status::checking));
    EXPECT_EQ(updateResultSentence(MacUpdateModel::Status::current), "You\u2019re up to date.");
    EXPECT_EQ(releaseLine("1.4.0", "212"), "Velquarine 1.4.0 \u00B7 Build 212");
    EXPECT_EQ(installedLine("1.2.3", "45"), "Installed: 1.2.3 (Build 45)");
}

}  // namespace sidebar_status_test
}  // namespace vq
