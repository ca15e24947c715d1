#include "ui/press_guard.hpp"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

namespace vq {

namespace {

bool withinDoubleClick(const QElapsedTimer& time) {
    return time.isValid() && time.elapsed() < QApplication::doubleClickInterval();
}

}  // namespace

PressGuard::PressGuard(QObject* parent) : QObject(parent) {}

void PressGuard::watch(QWidget* control) { control->installEventFilter(this); }

void PressGuard::rowsMoved() {
    if (withinDoubleClick(lastPress_.time)) movedBy_ = lastPress_;
}

bool PressGuard::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        const QPointF at = static_cast<QMouseEvent*>(event)->globalPosition();
        if (withinDoubleClick(movedBy_.time) &&
            (at - movedBy_.at).manhattanLength() <= QGuiApplication::styleHints()->mouseDoubleClickDistance())
            return true;
        lastPress_ = {at, {}};
        lastPress_.time.start();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vq
