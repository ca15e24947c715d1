#include "ui/icons.hpp"

#include <gtest/gtest.h>

#include "shell/root_section.hpp"

namespace vq {
namespace icons_test {

TEST(Icons, EverySymbolTheScreensNameIsDrawnInTheColourAsked) {
    std::vector<std::string_view> names = {
        "externaldrive.badge.exclamationmark", "exclamationmark.triangle.fill", "desktopcomputer", "iphone",
        "iphone.and.arrow.forward", "photo.stack", "person.3", "lock.shield", "arrow.up.right.square",
        "questionmark.circle", "exclamationmark.circle", "arrow.down.circle.fill",
        // The Build section: content picker, roster entry and recommendation screen.
        "person.badge.plus", "photo.badge.plus", "chevron.right", "chevron.left", "sparkles.rectangle.stack.fill",
        "square.and.arrow.up", "person.crop.circle.badge.exclamationmark", "lightbulb", "lock.fill", "star.fill",
        "checkmark.circle.fill", "plus.circle", "trash", "crown.fill"};
    for (const RootSection section : kAllRootSections) names.push_back(symbolName(section));
    const QColor tint(12, 200, 90);
    for (const auto name : names) {
        SCOPED_TRACE(std::string(name));
        const QImage image = symbolPixmap(name, 32, tint).toImage();
        ASSERT_FALSE(image.isNull());
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() < 255) continue;
                ++inked;
                EXPECT_EQ(pixel.rgb(), tint.rgb());
            }
        }
        EXPECT_GT(inked, 20);
    }
    EXPECT_TRUE(symbolPixmap("no.such.symbol", 32, tint).isNull());
}

}  // namespace icons_test
}  // namespace vq
