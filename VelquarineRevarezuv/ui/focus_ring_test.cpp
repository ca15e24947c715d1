#include "ui/focus_ring.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/disclosure_group.hpp"
#include "ui/styles.hpp"

namespace vq {
namespace focus_ring_test {

// A button that paints its own face and nothing for its focus, as the screens' cards and rows do.
class PaintedButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;
    QSize sizeHint() const override { return {120, 40}; }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(40, 40, 60)); }
};

// The control the focus ring is drawn around in the window, or null while none shows.
QWidget* ringed(const QWidget& window) {
    for (auto* frame : window.findChildren<QFocusFrame*>())
        if (frame->isVisible()) return frame->widget();
    return nullptr;
}

struct Form {
    QWidget window;
    QLineEdit* framedField = new QLineEdit;
    PaintedButton* painted = new PaintedButton;
    QPushButton* flat = new QPushButton(QStringLiteral("Flat"));
    DisclosureGroup* disclosure = new DisclosureGroup(QStringLiteral("Equipped gear"));
    QLineEdit* flatField = new QLineEdit;

    Form() {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(20, 20, 20, 20);
        flat->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
        flatField->setStyleSheet(QStringLiteral("QLineEdit { background: #333; border: none; }"));
        for (QWidget* w : std::initializer_list<QWidget*>{framedField, painted, flat, disclosure, flatField}) column->addWidget(w);
        window.resize(300, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        framedField->setFocus(Qt::MouseFocusReason);
    }
    ~Form() { window.setAttribute(Qt::WA_KeyboardFocusChange, false); }
    void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
};

TEST(FocusRing, FollowsTabAroundEveryControlThatDoesNotMarkItsFocusItself) {
    Form form;
    EXPECT_EQ(ringed(form.window), nullptr);
    const struct {
        const char* control;
        QWidget* expected;
    } steps[] = {
        {"painted button", form.painted},
        {"flat push button", form.flat},
        {"disclosure", form.disclosure->findChild<QAbstractButton*>()},
        {"text field without its frame", form.flatField},
        {"framed text field (Fusion's gold frame)", nullptr},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.control);
        form.tab();
        EXPECT_EQ(ringed(form.window), step.expected);
    }
    EXPECT_TRUE(form.framedField->hasFocus());
}

TEST(FocusRing, AClickTakesTheRingAwayAndAKeyBringsItBack) {
    Form form;
    form.tab();
    ASSERT_EQ(ringed(form.window), form.painted);
    const QImage withRing = form.window.grab().toImage();

    QTest::mouseClick(form.flat, Qt::LeftButton);
    EXPECT_TRUE(form.flat->hasFocus());
    EXPECT_EQ(ringed(form.window), nullptr);
    QTest::keyClick(form.flat, Qt::Key_Shift);   // a modifier alone is no keyboard work
    EXPECT_EQ(ringed(form.window), nullptr);
    QTest::keyClick(form.flat, Qt::Key_A);
    EXPECT_EQ(ringed(form.window), form.flat);

    QTest::mouseClick(form.painted, Qt::LeftButton);
    EXPECT_NE(form.window.grab().toImage(), withRing);
    QTest::keyClick(form.painted, Qt::Key_A);
    EXPECT_EQ(form.window.grab().toImage(), withRing);
}

TEST(FocusRing, GoesWithAHiddenControlAndItsWindow) {
    auto form = std::make_unique<Form>();
    form->tab();
    ASSERT_EQ(ringed(form->window), form->painted);
    form->painted->hide();
    EXPECT_NE(ringed(form->window), form->painted);
    form.reset();   // the frame goes with the window; the next window gets one of its own
    Form next;
    next.tab();
    EXPECT_EQ(ringed(next.window), next.painted);
}

// The middle of a control's top edge, as the screen shows it.
QColor topEdge(QWidget& control) {
    const QImage picture = control.grab().toImage();
    return picture.pixelColor(picture.width() / 2, 0);
}

// Multi-line text fields (goals, notes) show their focus as the one-line fields do: the gold
// frame, with no ring besides, at every pixel ratio.
TEST(FocusRing, AMultiLineFieldShowsItsFocusWithTheOneLineFieldsFrame) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(20, 20, 20, 20);
    auto* line = new QLineEdit;
    auto* plain = new QPlainTextEdit;
    auto* rich = new QTextEdit;
    for (QWidget* field : std::initializer_list<QWidget*>{line, plain, rich}) column->addWidget(field);
    window.resize(300, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.setAttribute(Qt::WA_KeyboardFocusChange, true);
    line->setFocus(Qt::TabFocusReason);
    const QColor focusedFrame = topEdge(*line);
    for (QWidget* field : std::initializer_list<QWidget*>{plain, rich}) {
        SCOPED_TRACE(field->metaObject()->className());
        const QColor unfocused = topEdge(*field);
        field->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(field->hasFocus());
        EXPECT_EQ(topEdge(*field), focusedFrame);
        EXPECT_NE(unfocused, focusedFrame);
        EXPECT_EQ(ringed(window), nullptr);
    }
    window.setAttribute(Qt::WA_KeyboardFocusChange, false);
}

}  // namespace focus_ring_test
}  // namespace vq
