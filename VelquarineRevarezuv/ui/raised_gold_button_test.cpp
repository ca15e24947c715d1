/*
 * Drives the button with mouse events sent straight to the widget, counts its clicked signals and
 * reads pixels of grabbed or rendered images to check where it takes clicks, how the pressed look
 * arrives with and without reduced motion, and how it looks disabled; the last test checks that a
 * SymbolLabel wraps its title beside its symbol.
 */
#include "ui/raised_gold_button.hpp"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include "testing/widget_testing.hpp"
#include "ui/brand_panels.hpp"

namespace vq {
namespace raised_gold_button_test {

void mouse(QWidget* widget, QEvent::Type type, QPoint at) {
    // A release carries NoButton as the buttons still held, since the left button has just come
    // up; a press or double click keeps LeftButton held.
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, so the button's state can be read on the very next line.
    QCoreApplication::sendEvent(widget, &event);
}

int clicksAt(RaisedGoldButton& button, QPoint at) {
    int clicks = 0;
    auto connection = QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });
    mouse(&button, QEvent::MouseButtonPress, at);
    mouse(&button, QEvent::MouseButtonRelease, at);
    // Disconnecting before returning keeps later clicks from incrementing the local counter after
    // it is gone.
    QObject::disconnect(connection);
    return clicks;
}

// The setting is static and shared by every button, so this guard turns it back off when the scope
// ends, even after an ASSERT leaves early.
struct ReduceMotion {
    explicit ReduceMotion(bool on) { RaisedGoldButton::setReduceMotion(on); }
    ~ReduceMotion() { RaisedGoldButton::setReduceMotion(false); }
};

TEST(RaisedGoldButton, OnlyTheRoundedShapeTakesClicks) {
    RaisedGoldButton button(QStringLiteral("Sync from RAID"));
    button.setFixedWidth(180);   // the roster sync card's width
    button.resize(180, button.sizeHint().height());
    button.show();
    EXPECT_GE(button.height(), 50);
    // x 4 lies within the 16 of side padding but still inside the rounded shape.
    EXPECT_EQ(clicksAt(button, QPoint(4, 25)), 1) << "inside the side padding";
    // Two pixels above the bottom edge is room drawn for the shadow, outside the shape.
    EXPECT_EQ(clicksAt(button, QPoint(90, button.height() - 2)), 0) << "in the room of the shadow";
    // The very corner lies outside the radius-14 rounding.
    EXPECT_EQ(clicksAt(button, QPoint(1, 1)), 0) << "outside the rounded corner";
    button.setEnabled(false);
    EXPECT_EQ(clicksAt(button, QPoint(90, 25)), 0);
    EXPECT_EQ(button.size(), QSize(180, button.sizeHint().height())) << "a disabled button keeps its size";
}

TEST(RaisedGoldButton, PressingEasesIntoThePressedLookUnlessMotionIsReduced) {
    {
        RaisedGoldButton button(QStringLiteral("Read now"));
        button.resize(200, 56);
        button.show();
        mouse(&button, QEvent::MouseButtonPress, QPoint(100, 25));
        EXPECT_TRUE(button.isPressAnimating());
        // Just after the press the 0.12 s ease-out has only started, so progress is still below 1.
        EXPECT_LT(button.pressProgress(), 1.0);
        ASSERT_TRUE(testing::waitUntil([&] { return button.pressProgress() == 1.0; }, std::chrono::seconds(5)));
        mouse(&button, QEvent::MouseButtonRelease, QPoint(100, 25));
        ASSERT_TRUE(testing::waitUntil([&] { return button.pressProgress() == 0.0; }, std::chrono::seconds(5)));
    }
    {
        ReduceMotion reduced(true);
        RaisedGoldButton button(QStringLiteral("Read now"));
        button.resize(200, 56);
        button.show();
        const QImage resting = button.grab().toImage();
        mouse(&button, QEvent::MouseButtonPress, QPoint(100, 25));
        EXPECT_FALSE(button.isPressAnimating());
        EXPECT_EQ(button.pressProgress(), 1.0);
        // Pressed without scaling: the shape's top edge stays where it was.
        const QImage pressed = button.grab().toImage();
        // With no scaling, the top row's coverage is the same pressed and at rest.
        EXPECT_EQ(pressed.pixelColor(100, 0).alpha(), resting.pixelColor(100, 0).alpha());
        // The middle of the fill is darker once pressed.
        EXPECT_LT(pressed.pixelColor(100, 25).lightness(), resting.pixelColor(100, 25).lightness());
        mouse(&button, QEvent::MouseButtonRelease, QPoint(100, 25));
    }
}

TEST(RaisedGoldButton, ADisabledButtonIsGreyAndFaded) {
    RaisedGoldButton button(QStringLiteral("Read now"));
    button.resize(200, 56);
    button.setEnabled(false);
    QImage image(button.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Rendered into a transparent image, so the alpha read back is the button's own painting.
    button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QColor fill = image.pixelColor(20, 10);
    // Red and blue within 2 of each other mark a grey fill.
    EXPECT_LE(std::abs(fill.red() - fill.blue()), 2);
    // 0.45 of the fill over 0.45 of its own shadow.
    EXPECT_GT(fill.alphaF(), 0.44);
    EXPECT_LT(fill.alphaF(), 0.6);
}

TEST(TintedLabel, ALongTitleWrapsUnderItselfWhileTheSymbolStaysOnTheFirstLine) {
    SymbolLabel label("exclamationmark.triangle",
                      QStringLiteral("Your roster has fewer champions than a Hydra team needs, so some picks repeat"),
                      QColor(255, 159, 10), style::font(style::TextStyle::subheadline));
    label.setFixedWidth(200);
    label.show();
    const int line = QFontMetrics(label.titleLabel()->font()).height();
    // A title taller than two lines has wrapped onto a third rather than being cut.
    EXPECT_GT(label.titleLabel()->height(), 2 * line) << "wraps, never cut";
    EXPECT_LT(label.symbolLabel()->geometry().bottom(), label.titleLabel()->y() + line + 1);
    // right() is inclusive, hence the -1: six free pixels lie between the symbol and the title.
    EXPECT_EQ(label.titleLabel()->x() - label.symbolLabel()->geometry().right() - 1, 6);
}

}  // namespace raised_gold_button_test
}  // namespace vq
