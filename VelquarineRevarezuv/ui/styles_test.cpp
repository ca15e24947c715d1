/*
 * Checks that disabled controls and menu items are drawn grey: each sample control is built
 * enabled and disabled, rendered over the backdrop colour and reduced to its brightest pixel. The
 * disabled colour must differ clearly from the enabled one and be a dim, nearly neutral grey.
 */
#include "ui/styles.hpp"

#include <algorithm>
#include <functional>
#include <memory>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include "ui/brand_panels.hpp"
#include "ui/icons.hpp"

namespace vq {
namespace styles_test {

// The colour a widget's text and symbol are drawn in, as it shows on the dark backdrop: its
// brightest pixel.
QColor drawnColor(QWidget& widget) {
    // Polishing first applies the style and any style sheet before adjustSize takes the size hint,
    // so the image has the size the widget draws at.
    widget.ensurePolished();
    widget.adjustSize();
    QImage image(widget.size(), QImage::Format_ARGB32);
    // Filling with the backdrop makes transparent parts read as backdrop, the floor the brightness
    // search starts from.
    image.fill(style::backdropTop());
    widget.render(&image);
    QColor brightest = style::backdropTop();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Brightness is the plain channel sum and a pixel must beat the best strictly, so the
            // first of equal pixels is kept and a blank render returns the backdrop.
            if (pixel.red() + pixel.green() + pixel.blue() > brightest.red() + brightest.green() + brightest.blue())
                brightest = pixel;
        }
    return brightest;
}

int distance(const QColor& a, const QColor& b) {
    // Sum of the absolute channel differences, from 0 to 765; the test asks for more than 120
    // between enabled and disabled.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Whatever colour a control or menu item has when enabled, disabled it is drawn in the one
// disabled grey, its symbol too, as the platform greys what cannot be used.
TEST(DesktopStyle, DisabledControlsAndMenuItemsAreDrawnGrey) {
    struct Control {
        const char* name;
        // A factory taking the enabled flag, so both variants of a control are built alike apart
        // from that flag; the unique_ptr owns the top-level widget.
        std::function<std::unique_ptr<QWidget>(bool enabled)> make;
    };
    const std::vector<Control> controls = {
        {"menu item with a white symbol",
         [](bool enabled) {
             auto menu = std::make_unique<QMenu>();
             QAction* item = menu->addAction(symbolIcon("lock.fill", style::primaryText()),
                                             QStringLiteral("A full team is already locked"));
             item->setEnabled(enabled);
             return std::unique_ptr<QWidget>(std::move(menu));
         }},
        {"gold text button",
         [](bool enabled) {
             std::unique_ptr<QWidget> button(makeTextButton("chart.bar.doc.horizontal", QStringLiteral("Record battle result"),
                                                            style::font(style::TextStyle::footnote, QFont::Medium),
                                                            style::accentGold()));
             button->setEnabled(enabled);
             return button;
         }},
        {"orange caption",
         [](bool enabled) {
             std::unique_ptr<QWidget> label(makeText(QStringLiteral("Needs building"), style::TextStyle::footnote,
                                                     style::warningText()));
             label->setEnabled(enabled);
             return label;
         }},
        {"red button styled by its own sheet",
         [](bool enabled) {
             auto button = std::make_unique<QPushButton>(QStringLiteral("Disconnect"));
             style::makeDestructive(button.get());
             button->setEnabled(enabled);
             return std::unique_ptr<QWidget>(std::move(button));
         }},
    };
    for (const Control& control : controls) {
        SCOPED_TRACE(control.name);
        const auto enabled = control.make(true);
        const auto disabled = control.make(false);
        const QColor enabledColor = drawnColor(*enabled);
        const QColor disabledColor = drawnColor(*disabled);
        EXPECT_GT(distance(enabledColor, disabledColor), 120)
            << enabledColor.name().toStdString() << " when enabled, " << disabledColor.name().toStdString() << " disabled";
        // Grey, and dim: white at 35 % over the dark fills is about (101, 102, 111).
        const int channels[] = {disabledColor.red(), disabledColor.green(), disabledColor.blue()};
        // The channel spread may be at most 16, room for the dark fills' bluish tint (111 − 101 =
        // 10), and no channel may exceed 150.
        EXPECT_LE(*std::max_element(channels, channels + 3) - *std::min_element(channels, channels + 3), 16)
            << disabledColor.name().toStdString() << " is not grey";
        EXPECT_LE(*std::max_element(channels, channels + 3), 150) << disabledColor.name().toStdString() << " is too bright";
    }
}

}  // namespace styles_test
}  // namespace vq
