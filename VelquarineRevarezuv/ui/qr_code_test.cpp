/*
 * Checks that QR images come out square, in whole modules, with a white margin, and scan back to
 * the exact text when zbarimg is installed. It also checks that pixmaps stay pure black and white
 * at fractional pixel ratios, and that text too long for a code yields nothing.
 */
#include "ui/qr_code.hpp"

#include <gtest/gtest.h>

#include "testing/widget_testing.hpp"
#include "ui/store_links.hpp"

namespace vq {
namespace qr_code_test {

// True when every pixel within `width` of any edge has gray 255; the margin check passes kQrMargin
// * kQrScale, so 4 modules of 8 pixels give 32.
bool whiteBorder(const QImage& image, int width) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool edge = x < width || y < width || x >= image.width() - width || y >= image.height() - width;
            if (edge && qGray(image.pixel(x, y)) != 255) return false;
        }
    }
    return true;
}

TEST(QrCode, DrawsWhiteMarginedBlocksThatScanBackToTheTextExactly) {
    // Spaces at both ends, percent signs, query characters and non-ASCII UTF-8, so an exact match
    // shows nothing was trimmed or re-encoded.
    const std::string texts[] = {appStoreURL("mac-account"), "  velquarine-sync://connect?x=1&y=%20 ", "caf\u00E9 \u00B7 #+"};
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        const auto image = qrImage(text);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width() % kQrScale, 0);
        EXPECT_EQ(image->width(), image->height());
        EXPECT_TRUE(whiteBorder(*image, kQrMargin * kQrScale));
        // The skip ends the whole test at the first text, after only that text's shape checks.
        if (!testing::hasZbarimg()) GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
        EXPECT_EQ(testing::decodeQr(*image), text);
    }
}

// On a screen of any pixel ratio the code fills its points with every device pixel, in blocks
// of pure black and white that still scan.
TEST(QrCode, IsDrawnCrispAtTheScreensPixelRatio) {
    const auto image = qrImage(appStoreURL("mac-account"));
    ASSERT_TRUE(image);
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        const QPixmap pixmap = qrPixmap(*image, 128, ratio);
        EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
        EXPECT_EQ(pixmap.width(), qRound(128 * ratio));
        EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(128, 128));
        const QImage drawn = pixmap.toImage();
        bool twoTone = true;
        for (int y = 0; y < drawn.height() && twoTone; ++y)
            for (int x = 0; x < drawn.width() && twoTone; ++x) twoTone = qGray(drawn.pixel(x, y)) % 255 == 0;
        EXPECT_TRUE(twoTone) << "smoothed";
        if (testing::hasZbarimg()) EXPECT_EQ(testing::decodeQr(drawn), appStoreURL("mac-account"));
    }
}

TEST(QrCode, TextTooLongForACodeGivesNothing) { EXPECT_FALSE(qrImage(std::string(8000, 'x'))); }

}  // namespace qr_code_test
}  // namespace vq
