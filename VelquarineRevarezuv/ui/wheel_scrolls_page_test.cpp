/*
 * Builds a scroll area far taller than its 240-pixel window, holding a picker, a spin box, a date
 * field, a slider and a segmented control. It checks that the wheel over each control scrolls the
 * page and leaves the value alone. It also checks that pickers keep StrongFocus, so keys still
 * change them once they are focused.
 */
#include "ui/wheel_scrolls_page.hpp"

#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "testing/widget_testing.hpp"
#include "ui/segmented_control.hpp"

namespace vq {
namespace wheel_scrolls_page_test {

// A scrolling page far taller than its window, with one control of each kind among its rows.
struct ScrollingPage {
    QScrollArea area;
    // The scroll area takes ownership of content through setWidget, and content owns the controls
    // through its layout.
    QWidget* content = new QWidget;
    QComboBox* picker = new QComboBox;
    QSpinBox* spin = new QSpinBox;
    QDateTimeEdit* date = new QDateTimeEdit(QDateTime(QDate(2026, 12, 16), QTime(10, 53)));
    QSlider* slider = new QSlider(Qt::Horizontal);
    SegmentedControl* segments =
        new SegmentedControl(QStringLiteral("Mode"), {QStringLiteral("One"), QStringLiteral("Two")}, {QStringLiteral("one"), QStringLiteral("two")});

    ScrollingPage() {
        picker->addItems({QStringLiteral("Balanced team"), QStringLiteral("Reliable completion"), QStringLiteral("Speed")});
        spin->setRange(0, 100);
        spin->setValue(50);
        slider->setRange(0, 100);
        slider->setValue(50);
        segments->setCurrentIndex(0);
        auto* column = new QVBoxLayout(content);
        // Each control sits 120 pixels below the one before, with 1200 pixels after the last, so
        // the page can scroll both ways from every control.
        for (QWidget* control : std::initializer_list<QWidget*>{picker, spin, date, slider, segments}) {
            column->addSpacing(120);
            column->addWidget(control);
        }
        column->addSpacing(1200);
        area.setWidget(content);
        area.setWidgetResizable(true);
        area.resize(320, 240);
        area.show();
        // Waits until the window is visible, so the wheel events land on real geometry.
        testing::waitUntil([&] { return area.isVisible(); });
    }
    QScrollBar* bar() const { return area.verticalScrollBar(); }
};

TEST(WheelScrollsPage, TheWheelOverAControlScrollsThePageAndLeavesItsValue) {
    ScrollingPage page;
    const struct {
        const char* name;
        QWidget* control;
        std::function<QVariant()> value;
    } cases[] = {
        {"drop-down picker", page.picker, [&] { return QVariant(page.picker->currentIndex()); }},
        {"spin box", page.spin, [&] { return QVariant(page.spin->value()); }},
        {"date and time", page.date, [&] { return QVariant(page.date->dateTime()); }},
        {"slider", page.slider, [&] { return QVariant(page.slider->value()); }},
        {"segmented picker", page.segments, [&] { return QVariant(page.segments->currentIndex()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read once per control: neither the downward nor the upward turn may change it.
        const QVariant before = c.value();
        for (const int notches : {3, -1}) {
            // Scrolls so the control sits about 100 pixels below the top of the 240-pixel view,
            // leaving room to scroll both up and down.
            page.bar()->setValue(c.control->y() - 100);   // the control in view, with room above it
            const int scrolled = page.bar()->value();
            testing::turnWheelOver(c.control, notches);
            EXPECT_EQ(c.value(), before);
            // Three notches down must move the bar forward and one notch up must move it back,
            // which shows the wheel reached the page.
            if (notches > 0) EXPECT_GT(page.bar()->value(), scrolled); else EXPECT_LT(page.bar()->value(), scrolled);
        }
    }
}

TEST(WheelScrollsPage, KeysStillChangeAFocusedPicker) {
    ScrollingPage page;
    // The wheel passing over a control does not focus it, so no key changes it by surprise; a
    // click or Tab still does.
    for (const QWidget* control : std::initializer_list<const QWidget*>{page.picker, page.spin, page.date})
        EXPECT_EQ(control->focusPolicy(), Qt::StrongFocus) << control->metaObject()->className();
    page.area.window()->activateWindow();
    page.picker->setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(page.picker, &down);
    // Key Down on the focused picker moves it from the first item (index 0) to the second.
    EXPECT_EQ(page.picker->currentIndex(), 1);
    // Focused or not, the wheel still leaves the choice.
    testing::turnWheelOver(page.picker, 1);
    EXPECT_EQ(page.picker->currentIndex(), 1);
}

}  // namespace wheel_scrolls_page_test
}  // namespace vq
