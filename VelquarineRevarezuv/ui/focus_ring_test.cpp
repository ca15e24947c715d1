#include "ui/focus_ring.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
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

// A list made anew gives the focus to a control before the list has placed it, or to one out of
// view that the page then brings in: the ring shows once the control can be seen, without
// waiting for the focus to move again.
TEST(FocusRing, ShowsAroundAFocusedControlThatComesIntoViewLater) {
    for (const bool madeAnew : {false, true}) {
        SCOPED_TRACE(madeAnew ? "a row made anew, focused before the list placed it" : "a control scrolled into view");
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* list = new QScrollArea;
        list->setWidgetResizable(true);
        auto* content = new QWidget;
        auto* rows = new QVBoxLayout(content);
        auto* top = new PaintedButton;
        auto* gap = new QWidget;
        gap->setFixedHeight(1000);
        auto* far = new PaintedButton;
        for (QWidget* w : std::initializer_list<QWidget*>{top, gap, far}) rows->addWidget(w);
        list->setWidget(content);
        column->addWidget(list);
        window.resize(300, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        top->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(top, Qt::Key_A);   // worked from the keys
        ASSERT_EQ(ringed(window), top);
        QWidget* focused = far;
        if (madeAnew) {
            // Added above the rows, at the top of the list, as a rebuilt list places a card anew.
            auto* row = new PaintedButton;
            rows->insertWidget(0, row);
            row->move(0, 2000);   // where a hidden row stood before the list laid it out
            row->show();
            row->setFocus(Qt::OtherFocusReason);
            focused = row;
        } else {
            far->setFocus(Qt::OtherFocusReason);
        }
        QApplication::processEvents();
        if (!madeAnew) {
            EXPECT_EQ(ringed(window), nullptr) << "a ring out of view";
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        }
        QApplication::processEvents();
        EXPECT_EQ(ringed(window), focused);
        window.setAttribute(Qt::WA_KeyboardFocusChange, false);
    }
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
