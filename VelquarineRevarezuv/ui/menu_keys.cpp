#include "ui/menu_keys.hpp"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace vq {

namespace {

class MenuKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        QWidget* focused = QApplication::focusWidget();
        // The key as the focused control gets it (not its window first, nor the parents it
        // goes up to), and only while no menu is open: an X11 Menu key has opened it already,
        // and the key now goes to that menu.
        if (watched != focused || !isMenuKey(*key) || QApplication::activePopupWidget() || !focused->isEnabled())
            return false;
        // Where Qt puts a keyboard menu: at the control's caret, else its middle.
        const QPoint at = focused->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, focused->mapToGlobal(at), key->modifiers());
        QCoreApplication::sendEvent(focused, &menu);
        // A control without a menu leaves the key to whatever else answers it.
        if (!menu.isAccepted()) return false;
        key->accept();
        return true;
    }
};

}  // namespace

bool isMenuKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    return (key.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

void openMenusFromKeys(QApplication& app) {
    static QPointer<MenuKeys> installed;
    if (installed) return;
    installed = new MenuKeys(&app);
    app.installEventFilter(installed);
}

}  // namespace vq
