#include "ui/focus_return.hpp"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>

namespace vq {

namespace {

bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_Super_L || key == Qt::Key_Super_R || key == Qt::Key_CapsLock;
}

// A window of its own over another that it hands back when it closes; menus and tooltips close
// without taking the window's focus.
QDialog* sheetOver(QObject* object) {
    auto* dialog = qobject_cast<QDialog*>(object);
    return dialog && dialog->isWindow() && dialog->parentWidget() ? dialog : nullptr;
}

}  // namespace

FocusReturn::FocusReturn(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

FocusReturn::~FocusReturn() {
    if (qApp) qApp->removeEventFilter(this);
}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (!isModifierKey(static_cast<QKeyEvent*>(event)->key())) noteWorked(qobject_cast<QWidget*>(watched));
            break;
        case QEvent::MouseButtonRelease:
            noteWorked(qobject_cast<QWidget*>(watched));
            break;
        case QEvent::Show:
            if (QDialog* sheet = sheetOver(watched); sheet && !event->spontaneous()) opened(sheet);
            break;
        case QEvent::Hide:
            if (QDialog* sheet = sheetOver(watched); sheet && !event->spontaneous()) closed(sheet);
            break;
        case QEvent::EnabledChange:
            if (!waiting_.empty()) enabled(qobject_cast<QWidget*>(watched));
            break;
        default:
            break;
    }
    return false;
}

void FocusReturn::noteWorked(QWidget* widget) {
    if (!widget) return;
    QWidget* window = widget->window();
    if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip) return;
    // Once the player works the window, the focus is theirs: nothing waits to take it back.
    std::erase_if(waiting_, [window](const Waiting& w) { return !w.window || w.window == window; });
    if (QWidget* focused = window->focusWidget()) worked_[window] = focused;
}

void FocusReturn::opened(QWidget* sheet) {
    if (std::any_of(opened_.begin(), opened_.end(), [sheet](const Opened& o) { return o.sheet == sheet; })) return;
    std::erase_if(opened_, [](const Opened& o) { return !o.sheet; });
    QWidget* window = sheet->parentWidget()->window();
    QWidget* opener = nullptr;
    if (const auto worked = worked_.find(window); worked != worked_.end() && worked->second && window->isAncestorOf(worked->second))
        opener = worked->second;
    if (!opener) opener = window->focusWidget();
    if (!opener) return;
    opened_.push_back({sheet, window, opener, controlTrail(window, opener)});
}

void FocusReturn::closed(QWidget* sheet) {
    const auto at = std::find_if(opened_.begin(), opened_.end(), [sheet](const Opened& o) { return o.sheet == sheet; });
    if (at == opened_.end()) return;
    const Opened opened = *at;
    opened_.erase(at);
    QWidget* window = opened.window;
    if (!window || !window->isVisible()) return;
    // As the sheet was worked last: it hands that on to the window only after this.
    const bool byKeys = workedWithKeys(sheet);
    if (QWidget* opener = opened.opener; opener && opener->isVisible()) {
        if (canTakeFocus(opener)) {
            giveFocusBack(opener, byKeys);
        } else {
            // Disabled while the work it started runs (a check): it takes the focus back once
            // enabled, unless something else took it meanwhile.
            waiting_.push_back({window, opener, window->focusWidget()});
        }
        return;
    }
    // The opener was made anew while the sheet was open (its row saved again), the old one put
    // away: its replacement, else the nearest control in view where it stood, unless the
    // window's focus is in view.
    QWidget* nearest = nullptr;
    QWidget* replacement = opened.trail ? findByTrail(window, *opened.trail, &nearest) : nullptr;
    if (canTakeFocus(replacement)) {
        giveFocusBack(replacement, byKeys);
        return;
    }
    QWidget* focused = window->focusWidget();
    if (focused && focused != window && canTakeFocus(focused) && !focused->visibleRegion().isEmpty()) return;
    for (QWidget* holder = nearest; holder; holder = holder == window ? nullptr : holder->parentWidget())
        if (QWidget* neighbour = firstControlInView(holder)) {
            neighbour->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void FocusReturn::enabled(QWidget* widget) {
    if (!widget || !widget->isEnabled()) return;
    const auto at = std::find_if(waiting_.begin(), waiting_.end(), [widget](const Waiting& w) { return w.opener == widget; });
    if (at == waiting_.end()) return;
    const Waiting waiting = *at;
    waiting_.erase(at);
    if (waiting.window && waiting.window->focusWidget() == waiting.heldBy.data() && canTakeFocus(widget))
        giveFocusBack(widget, workedWithKeys(waiting.window));
}

bool workedWithKeys(const QWidget* widget) { return widget && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange); }

void giveFocusBack(QWidget* control, bool byKeys) {
    if (byKeys) {
        focusInView(control, Qt::OtherFocusReason);
    } else {
        control->setFocus(Qt::OtherFocusReason);
    }
}

void returnFocusToOpeners(QApplication& app) {
    static QPointer<FocusReturn> installed;
    if (!installed) installed = new FocusReturn(&app);
}

}  // namespace vq
