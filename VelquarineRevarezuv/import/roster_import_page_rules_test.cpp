/*
 * Checks the page rules against a limit of 20 screenshots: where the picker narrows and closes,
 * how an oversized pick is cut and reported, the 1-based progress lines, and how the Scan title
 * and note follow the scannable count.
 */
#include "import/roster_import_page_rules.hpp"

#include <gtest/gtest.h>

namespace vq {
namespace roster_import_page_rules_test {

TEST(RosterImportPageRules, PickerOffersTheFreePlacesAndClosesAtTwenty) {
    // At 19 and at 20 held the picker still offers 1 file; only the enabled flag tells the two
    // apart.
    const struct { int held; int limit; bool enabled; } cases[] = {
        {0, 20, true}, {18, 2, true}, {19, 1, true}, {20, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        EXPECT_EQ(screenshotPickerLimit(c.held), c.limit);
        EXPECT_EQ(screenshotPickerEnabled(c.held, false), c.enabled);
        // Loading closes the picker whatever the count.
        EXPECT_FALSE(screenshotPickerEnabled(c.held, true));
    }
}

TEST(RosterImportPageRules, APickBeyondTheFreePlacesTakesTheFirstOnesAndSaysHowMany) {
    // 17 held leaves 3 free places for 5 picked; a pick that fits exactly, 20 into none held,
    // brings no alert.
    EXPECT_EQ(screenshotPick(17, 5),
              (ScreenshotPick{3, QStringLiteral("A scan takes up to 20 screenshots. The first 3 were added.")}));
    EXPECT_EQ(screenshotPick(0, 20), (ScreenshotPick{20, std::nullopt}));
    // With no free place the alert still shows, saying the first 0 were added.
    EXPECT_EQ(screenshotPick(20, 1),
              (ScreenshotPick{0, QStringLiteral("A scan takes up to 20 screenshots. The first 0 were added.")}));
}

TEST(RosterImportPageRules, ProgressMessagesCountFromOne) {
    // A pick of one gets the plain message, with no count.
    EXPECT_EQ(checkingScreenshotMessage(0, 1, 0), QStringLiteral("Checking screenshots\u2026"));
    EXPECT_EQ(checkingScreenshotMessage(2, 3, 0), QStringLiteral("Checking screenshot 3 of 3\u2026"));
    // Five picked with 17 held: three are checked, so "of 3".
    EXPECT_EQ(checkingScreenshotMessage(1, 5, 17), QStringLiteral("Checking screenshot 2 of 3\u2026"));
    EXPECT_EQ(recognizingMessage(1), QStringLiteral("Recognizing champion portraits\u2026"));
    EXPECT_EQ(recognizingMessage(3), QStringLiteral("Recognizing portraits in screenshot 1 of 3\u2026"));
    EXPECT_EQ(recognizingProgressMessage(2, 3), QStringLiteral("Recognizing portraits in screenshot 3 of 3\u2026"));
}

TEST(RosterImportPageRules, ScanButtonAndNoteFollowTheScannableScreenshots) {
    // The second and third rows differ only in the skipped count, which switches the verb between
    // singular and plural; with none scannable the title still reads 0 screenshots and the note
    // asks for new ones.
    const struct { int captures; int scannable; const char* title; const char* note; bool warning; } cases[] = {
        {1, 1, "Scan 1 screenshot", "You\u2019ll review every match before anything changes.", false},
        {3, 2, "Scan 2 screenshots", "1 screenshot doesn\u2019t show the champion grid and will be skipped.", true},
        {5, 2, "Scan 2 screenshots", "3 screenshots don\u2019t show the champion grid and will be skipped.", true},
        {2, 0, "Scan 0 screenshots", "None of these screenshots show the wide champion grid. Remove them and add new ones.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(scanButtonTitle(c.scannable), QString::fromUtf8(c.title));
        EXPECT_EQ(scanNote(c.captures, c.scannable), (ScanNote{QString::fromUtf8(c.note), c.warning}));
    }
    // Without a load error the page falls back to a generic message.
    EXPECT_EQ(importErrorMessage(std::nullopt), QStringLiteral("Please try another image."));
}

}  // namespace roster_import_page_rules_test
}  // namespace vq
