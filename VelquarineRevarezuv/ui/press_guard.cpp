#include "ui/press_guard.hpp"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

namespace vq {

namespace {

QPoint globalOriginOf(const QWidget* control) { return control->mapToGlobal(QPoint(0, 0)); }

constexpr const char* kMadeAnewByItsClick = "vqMadeAnewByItsClick";

// The name a control made anew by its own click goes by from one copy to the next; empty for
// every other control.
QString madeAnewName(const QWidget* control) {
    return control->property(kMadeAnewByItsClick).toBool() ? control->objectName() : QString();
}

// The control a press at `at` on the window reaches, found as Qt finds it: in the open popup,
// which takes every press while it is open, else in the window's widget.
QWidget* controlPressedIn(const QWindow* window, QPointF at) {
    QWidget* top = QApplication::activePopupWidget();
    if (!top)
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->windowHandle() == window) {
                top = widget;
                break;
            }
    if (!top) return nullptr;
    QWidget* child = top->childAt(top->mapFromGlobal(at.toPoint()));
    return child ? child : top;
}

class SecondPressGuard : public QObject {
public:
    explicit SecondPressGuard(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }
    ~SecondPressGuard() override {
        if (qApp) qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Hide:
                // Tooltips come and go with the pointer, not with clicks.
                if (auto* widget = qobject_cast<QWidget*>(watched);
                    widget && widget->isWindow() && widget->windowType() != Qt::ToolTip && !event->spontaneous())
                    ++windowChanges_;
                return false;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                return swallow(event, pressed(watched, *static_cast<QMouseEvent*>(event)));
            case QEvent::MouseButtonRelease: {
                open_.active = false;
                if (!swallowing_) return false;
                swallowing_ = static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
                return swallow(event, true);
            }
            case QEvent::MouseMove:
                // No drag starts from a press that did nothing.
                return swallowing_ && static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton && swallow(event, true);
            default:
                return false;
        }
    }

private:
    // A press the guard let through, as the first of a possible double click.
    struct First {
        QPointer<QWidget> control;
        QPointer<QWidget> window;
        QPoint origin;   // the control's top left corner, global
        QPointF at;      // global
        Qt::MouseButton button = Qt::NoButton;
        quint64 timestamp = 0;   // none: no press yet
        quint64 windowChanges = 0;
        QString madeAnewName;    // of a control made anew by its own click
        bool answered = false;   // a second press was let through: the next press starts anew
    };
    // The press on its way now: the window gets it first, then the control, then the control's
    // parents while none takes it (or the control under a popup that the press closed), and Qt
    // may follow it with a double-click event before its release. All of them share the verdict
    // the first of them got. They are known by the press's time and button: on a scaled screen
    // the window's event stands between two points (a device pixel is half a point at 2x) and
    // the control's copies of it are rounded to whole points on the way.
    struct Open {
        bool active = false;
        quint64 timestamp = 0;
        Qt::MouseButton button = Qt::NoButton;
        QPointF at;
    };

    static bool swallow(QEvent* event, bool swallowed) {
        if (swallowed) event->accept();
        return swallowed;
    }

    bool partOfOpenPress(const QMouseEvent& event) const {
        const QPointF moved = event.globalPosition() - open_.at;
        return open_.active && event.timestamp() == open_.timestamp && event.button() == open_.button &&
               qAbs(moved.x()) <= 1 && qAbs(moved.y()) <= 1;
    }

    // Timed by the presses' own times, when the player made them: a second press that waited
    // while the first click was at work is judged by when it was made, not when it came.
    bool withinDoubleClick(const QMouseEvent& event) const {
        if (first_.timestamp == 0 || event.button() != first_.button || event.timestamp() < first_.timestamp ||
            event.timestamp() - first_.timestamp >= quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()))
            return false;
        const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
        const QPointF moved = event.globalPosition() - first_.at;
        return qAbs(moved.x()) <= distance && qAbs(moved.y()) <= distance;
    }

    // Whether `control` is the one the first press found, or the copy its click made of it in
    // its place: that one gone from view, this one going by its name.
    bool firstControlOrItsCopy(const QWidget* control) const {
        if (first_.control == control) return true;
        return !first_.madeAnewName.isEmpty() && madeAnewName(control) == first_.madeAnewName &&
               (!first_.control || !first_.control->isVisible());
    }

    // Whether the press does nothing.
    bool pressed(QObject* watched, const QMouseEvent& event) {
        // A press made by the program itself carries no time: no player's hand made it.
        if (event.timestamp() == 0) return false;
        if (partOfOpenPress(event)) return swallowing_;
        QWidget* control = nullptr;
        if (auto* window = qobject_cast<QWindow*>(watched))
            control = controlPressedIn(window, event.globalPosition());
        else
            control = qobject_cast<QWidget*>(watched);
        if (!control) return false;
        open_ = {true, event.timestamp(), event.button(), event.globalPosition()};
        swallowing_ = false;
        if (withinDoubleClick(event) && !first_.answered) {
            // The very control, still where the first press found it; grown or shrunk around
            // that place (a scroll bar come beside it, fields opened below it) it is still what
            // the player aimed at.
            const bool aimedWhereItActs = firstControlOrItsCopy(control) && control->window() == first_.window &&
                                          windowChanges_ == first_.windowChanges && globalOriginOf(control) == first_.origin;
            if (!aimedWhereItActs) {
                swallowing_ = true;
                return true;
            }
            first_.answered = true;
            return false;
        }
        first_ = {control, control->window(), globalOriginOf(control), event.globalPosition(), event.button(),
                  event.timestamp(), windowChanges_, madeAnewName(control), false};
        return false;
    }

    First first_;
    Open open_;
    bool swallowing_ = false;   // a press did nothing: so do its moves and release
    quint64 windowChanges_ = 0;
};

}  // namespace

void actOnlyWhereThePressAimed(QApplication& app) {
    static QPointer<SecondPressGuard> installed;
    if (!installed) installed = new SecondPressGuard(&app);
}

void keepSecondPressWhenMadeAnew(QWidget* control) { control->setProperty(kMadeAnewByItsClick, true); }

}  // namespace vq
