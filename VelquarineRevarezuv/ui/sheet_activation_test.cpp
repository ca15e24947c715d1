// An open sheet or alert stays the active window: the window manager activating a window it
// blocks (the player clicked that window) gives the activation back to the sheet, or to the
// alert over it; a window no sheet blocks keeps its activation.
#include "ui/sheet_activation.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "testing/widget_testing.hpp"
#include "ui/alert_text.hpp"
#include "ui/navigation.hpp"

namespace vq {
namespace sheet_activation_test {

// A window as the player has it, active.
struct Window {
    QWidget window;
    Window() {
        window.resize(800, 600);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

// Opened as the screens open them, over `over`, and active once it is up.
template <class T>
T* opened(T* sheet) {
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    EXPECT_TRUE(QTest::qWaitForWindowActive(sheet));
    return sheet;
}

// The window system activates the window, as a window manager does the window the player
// clicks (offscreen, the program's request is granted that way at once).
void activatedBySystem(QWidget* window) { window->activateWindow(); }

// The window the window system activates is still the active one once the queued work of its
// activation has run.
bool staysActive(QWidget* window) {
    activatedBySystem(window);
    testing::spin(50);
    return QApplication::activeWindow() == window;
}

TEST(SheetActivation, AWindowThatASheetBlocksGivesTheActivationBackToTheSheetOnTop) {
    Window w;
    QPointer<Sheet> sheet = opened(new Sheet(&w.window, QSize(300, 200), QSize(400, 300)));
    activatedBySystem(&w.window);
    EXPECT_TRUE(testing::waitUntil([&] { return QApplication::activeWindow() == sheet; }, 10000))
        << "the window under the sheet kept the activation";

    // An alert over the sheet takes it from both.
    QPointer<QMessageBox> alert =
        opened(makeAlert(QMessageBox::Warning, QStringLiteral("Couldn't save changes"), QStringLiteral("Please try again."), sheet));
    for (QWidget* blocked : std::initializer_list<QWidget*>{&w.window, sheet.data()}) {
        SCOPED_TRACE(blocked == sheet ? "the sheet under the alert" : "the window under both");
        activatedBySystem(blocked);
        EXPECT_TRUE(testing::waitUntil([&] { return QApplication::activeWindow() == alert; }, 10000));

    }

    // Closed, each leaves the activation where the player puts it.
    alert->close();
    ASSERT_TRUE(testing::waitUntil([&] { return alert.isNull(); }, 10000));
    EXPECT_TRUE(staysActive(sheet));
    sheet->close();
    ASSERT_TRUE(testing::waitUntil([&] { return sheet.isNull(); }, 10000));
    EXPECT_TRUE(staysActive(&w.window));
}

TEST(SheetActivation, AWindowNoSheetBlocksKeepsItsActivation) {
    Window w;
    QPointer<Sheet> sheet = opened(new Sheet(&w.window, QSize(300, 200), QSize(400, 300)));
    // A window of its own, as Help is: the sheet blocks only the window it opened over.
    QWidget help;
    help.resize(400, 400);
    help.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    EXPECT_TRUE(staysActive(&help));
    EXPECT_TRUE(sheet->isVisible());
    sheet->close();
}

}  // namespace sheet_activation_test
}  // namespace vq
