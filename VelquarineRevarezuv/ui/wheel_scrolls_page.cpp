#include "ui/wheel_scrolls_page.hpp"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>

namespace vq {

namespace {

bool holdsAChoice(const QObject* object) {
    if (!object->isWidgetType()) return false;
    if (qobject_cast<const QComboBox*>(object) || qobject_cast<const QAbstractSpinBox*>(object)) return true;
    return qobject_cast<const QAbstractSlider*>(object) && !qobject_cast<const QScrollBar*>(object);
}

class PageWheel : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel && holdsAChoice(watched)) {
            // Refused here, the event goes on to the widgets the control sits in, up to the
            // scrolling page, as it does from a label.
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::Polish && holdsAChoice(watched)) {
            // Qt focuses such a control when the wheel passes over it; scrolling by should not
            // take the focus, or the keys would change a value the player only scrolled past.
            auto* control = static_cast<QWidget*>(watched);
            if (control->focusPolicy() == Qt::WheelFocus) control->setFocusPolicy(Qt::StrongFocus);
        }
        return false;
    }
};

}  // namespace

void letTheWheelScrollPages(QApplication& app) { app.installEventFilter(new PageWheel(&app)); }

}  // namespace vq
