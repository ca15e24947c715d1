/*
 * Checks fitWindow against real screen sizes, with and without a parent to centre over, and
 * against a screen smaller than the frame itself. Each case gives the expected client size and
 * minimum. The test also checks that the framed window lies inside the available area and is
 * centred wherever centring keeps it there.
 */
#include "ui/window_placement.hpp"

#include <gtest/gtest.h>

namespace vq {
namespace window_placement_test {

// The main window's default and minimum sizes, and a sheet's.
constexpr QSize kMain(1180, 820), kMainMinimum(900, 640);
constexpr QSize kSheet(640, 760), kSheetMinimum(560, 540);

TEST(FitWindow, ClampsToTheScreenWithItsTitleBarAndCentresInsideIt) {
    const struct {
        const char* name;
        QSize preferred, minimum;
        QRect available;
        std::optional<QRect> over;
        // These are the expected client size and the minimum handed back. For 960 x 600 the room
        // is 940 x 550, so the minimum's height drops from 640 to 550 and the size becomes 940 x
        // 550.
        QSize size, givenMinimum;
    } cases[] = {
        {"a large screen keeps the default size", kMain, kMainMinimum, {0, 0, 2600, 1500}, {}, kMain, kMainMinimum},
        {"a 1366 x 768 laptop: the height gives way", kMain, kMainMinimum, {0, 0, 1366, 768}, {}, {1180, 718}, kMainMinimum},
        {"2560 x 1440 at scale 2 is 1280 x 720 points", kMain, kMainMinimum, {0, 0, 1280, 720}, {}, {1180, 670},
         kMainMinimum},
        {"1920 x 1200 at scale 2: the minimum's height gives way", kMain, kMainMinimum, {0, 0, 960, 600}, {}, {940, 550},
         {900, 550}},
        {"a screen smaller than the minimum both ways", kMain, kMainMinimum, {0, 0, 800, 500}, {}, {780, 450}, {780, 450}},
        {"a second screen with a panel above", kMain, kMainMinimum, {1920, 32, 1366, 736}, {}, {1180, 686}, kMainMinimum},
        {"a default under the minimum opens at the minimum", {300, 200}, kSheetMinimum, {0, 0, 1366, 768}, {},
         kSheetMinimum, kSheetMinimum},
        {"a sheet over its parent", kSheet, kSheetMinimum, {0, 0, 2600, 1500}, QRect(100, 100, 1200, 870), kSheet,
         kSheetMinimum},
        {"a sheet over a parent partly off the screen", kSheet, kSheetMinimum, {0, 0, 1366, 768},
         QRect(900, -200, 1200, 870), {640, 718}, kSheetMinimum},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowFit fit = fitWindow(c.preferred, c.minimum, c.available, kFrameAllowance, c.over);
        EXPECT_EQ(fit.geometry.size(), c.size);
        EXPECT_EQ(fit.minimum, c.givenMinimum);
        // Title bar and frame included, the window lies on the screen.
        const QRect outer = fit.geometry.marginsAdded(kFrameAllowance);
        EXPECT_TRUE(c.available.contains(outer)) << outer.x() << ',' << outer.y() << ' ' << outer.width() << 'x'
                                                 << outer.height();
        // Centred on the parent or the screen, unless that would put it partly off the screen.
        const QPoint centre = (c.over ? *c.over : c.available).center();
        // Builds where the window would sit if it were only centred: a rect of the framed size
        // whose centre lands on the parent's or the screen's centre.
        const QRect centred = QRect(QPoint(0, 0), outer.size()).translated(centre - QRect(QPoint(0, 0), outer.size()).center());
        // Centring over a parent partly off the screen, as in the last case, would leave the sheet
        // partly off too. Only cases whose centred place fits are held to centring.
        if (c.available.contains(centred)) {
            EXPECT_EQ(outer, centred);
        }
    }
}

TEST(FitWindow, AScreenSmallerThanTheFrameStillGivesAWindowAtItsCorner) {
    // A 16 x 30 area against a 20 x 50 frame makes the room negative, so it is raised to 1 x 1.
    // The 21 x 51 framed window is then larger than the area and is pinned at its top left, which
    // puts the client at the frame's offset.
    const WindowFit fit = fitWindow(kMain, kMainMinimum, {50, 60, 16, 30}, kFrameAllowance);
    EXPECT_EQ(fit.geometry.size(), QSize(1, 1));
    EXPECT_EQ(fit.geometry.topLeft(), QPoint(50 + kFrameAllowance.left(), 60 + kFrameAllowance.top()));
}

}  // namespace window_placement_test
}  // namespace vq
