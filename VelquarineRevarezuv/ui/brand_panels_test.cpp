#include "ui/brand_panels.hpp"

#include <memory>

#include <QImage>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vq {
namespace brand_panels_test {

// The columns of `image` (in logical points) that hold a pixel far from its top-left colour,
// as runs [first, last + 1).
std::vector<std::pair<double, double>> inkColumnRuns(const QImage& image) {
    const QColor fill = image.pixelColor(0, 0);
    std::vector<std::pair<double, double>> runs;
    int start = -1;
    for (int x = 0; x <= image.width(); ++x) {
        bool ink = false;
        for (int y = 0; x < image.width() && y < image.height() && !ink; ++y) {
            const QColor at = image.pixelColor(x, y);
            ink = std::abs(at.red() - fill.red()) + std::abs(at.green() - fill.green()) + std::abs(at.blue() - fill.blue()) > 90;
        }
        if (ink && start < 0) start = x;
        if (!ink && start >= 0) {
            runs.emplace_back(start / image.devicePixelRatio(), x / image.devicePixelRatio());
            start = -1;
        }
    }
    return runs;
}

// Fault mended: the style leaves 2 points between a text button's symbol and its word, so the
// swap sheet's "Not available for Clan Boss" had its symbol touching the "N". Also run at pixel
// ratio 2, where the symbol is drawn from its own larger picture.
TEST(TextButton, ItsSymbolStandsAsFarFromTheWordAsInEveryLabel) {
    std::unique_ptr<QToolButton> button(makeTextButton("person.slash", QStringLiteral("Not available for Clan Boss"),
                                                       style::font(style::TextStyle::body), style::accentGold()));
    button->resize(button->sizeHint());
    const auto gapAfterSymbol = [&] {
        const auto runs = inkColumnRuns(button->grab().toImage());
        return runs.size() >= 2 ? runs[1].first - runs[0].second : -1.0;
    };
    const double gap = gapAfterSymbol();
    // The glyph keeps a little margin in its box, and the N its side bearing.
    EXPECT_GE(gap, kSymbolTextSpacing) << "between the symbol and the N";
    EXPECT_LE(gap, kSymbolTextSpacing + 3);
    setTextButtonSymbol(button.get(), "chevron.down", style::accentGold());
    EXPECT_NEAR(gapAfterSymbol(), gap, 2) << "a symbol changed later keeps the spacing";
}

}  // namespace brand_panels_test
}  // namespace vq
