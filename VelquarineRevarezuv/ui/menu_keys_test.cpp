#include "ui/menu_keys.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "testing/widget_testing.hpp"

namespace vq {
namespace menu_keys_test {

// Both menu keys open the menu of the focused control, whichever way it offers one (a menu of
// its own asked for by a signal, or the text field's standard one); other keys and a control
// without a menu open none, and the key goes on to its parent.
TEST(MenuKeys, TheMenuKeyAndShiftF10OpenTheFocusedControlsMenu) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("row"));
    row->setFocusPolicy(Qt::StrongFocus);
    row->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(row, &QWidget::customContextMenuRequested, row, [row](const QPoint& at) {
        auto* menu = new QMenu(row);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(QStringLiteral("Remove"));
        menu->popup(row->mapToGlobal(at));
    });
    column->addWidget(row);
    auto* field = new QLineEdit(QStringLiteral("text"));
    column->addWidget(field);
    auto* plain = new QWidget;
    plain->setFocusPolicy(Qt::StrongFocus);
    column->addWidget(plain);
    window.resize(300, 200);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const auto openMenu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    } keys[] = {{Qt::Key_Menu, Qt::NoModifier, true},
                {Qt::Key_F10, Qt::ShiftModifier, true},
                {Qt::Key_F10, Qt::NoModifier, false},
                {Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier, false},
                {Qt::Key_Menu, Qt::ControlModifier, false}};
    for (QWidget* control : {row, static_cast<QWidget*>(field)}) {
        for (const auto& k : keys) {
            SCOPED_TRACE(QKeySequence(k.key | k.modifiers).toString().toStdString() + " on " + control->metaObject()->className());
            // (Offscreen, a closed menu leaves no window active.)
            QApplication::setActiveWindow(&window);
            control->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(control->hasFocus());
            QTest::keyClick(control, k.key, k.modifiers);
            if (!k.opens) {
                QApplication::processEvents();
                EXPECT_EQ(openMenu(), nullptr);
                continue;
            }
            ASSERT_TRUE(testing::waitUntil([&] { return openMenu() != nullptr; }));
            EXPECT_TRUE(openMenu()->geometry().intersects(QRect(control->mapToGlobal(QPoint(0, 0)), control->size())))
                << "opened at the control";
            openMenu()->close();
            ASSERT_TRUE(testing::waitUntil([&] { return openMenu() == nullptr; }));
        }
    }

    // Without a menu, the key is the parent's to answer.
    struct KeyCatcher : QObject {
        int keys = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            keys += event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F10;
            return false;
        }
    } catcher;
    window.installEventFilter(&catcher);
    QApplication::setActiveWindow(&window);
    plain->setFocus(Qt::TabFocusReason);
    QTest::keyClick(plain, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_EQ(catcher.keys, 1);
}

}  // namespace menu_keys_test
}  // namespace vq
