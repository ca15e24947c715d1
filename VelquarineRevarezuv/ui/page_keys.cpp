#include "ui/page_keys.hpp"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>

#include "ui/focus_in_view.hpp"
#include "ui/focus_order.hpp"
#include "ui/list_keys.hpp"
#include "ui/navigation.hpp"
#include "ui/scroll_reveal.hpp"

namespace vq {

namespace {

// Set while an arrow key goes to the focused control and the widgets it sits in.
bool answeringArrow = false;

// The margin Qt's scroll areas keep around a control that Tab brings into view.
constexpr int kStepMargin = 50;

bool isPlainKey(const QKeyEvent* key) { return !(key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)); }

// A key that no control of the page took, reaching the scroll area: it scrolls as Qt's own
// area does, and the focus stays on what the player sees.
bool scrollPageByKey(QScrollArea* area, QKeyEvent* key) {
    QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
    switch (key->key()) {
        case Qt::Key_PageDown: action = QAbstractSlider::SliderPageStepAdd; break;
        case Qt::Key_PageUp: action = QAbstractSlider::SliderPageStepSub; break;
        case Qt::Key_Down: action = QAbstractSlider::SliderSingleStepAdd; break;
        case Qt::Key_Up: action = QAbstractSlider::SliderSingleStepSub; break;
        default: return false;
    }
    QScrollBar* bar = area->verticalScrollBar();
    const int before = bar->value();
    bar->triggerAction(action);
    if (bar->value() != before) keepFocusInScrolledView(area, bar->value() > before);
    key->accept();
    return true;
}

class PageKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        if (event->type() == QEvent::FocusIn) noteListFocus(static_cast<QWidget*>(watched));
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!isPlainKey(key)) return false;
        auto* widget = static_cast<QWidget*>(watched);
        // A row of a list answers the list's keys, whatever kind of control the row is.
        if (widget == QApplication::focusWidget() && answerListKey(widget, *key)) {
            key->accept();
            return true;
        }
        if (auto* area = qobject_cast<QScrollArea*>(widget)) return scrollPageByKey(area, key);
        if ((key->key() != Qt::Key_Up && key->key() != Qt::Key_Down) || answeringArrow ||
            widget != QApplication::focusWidget())
            return false;
        // The control and the widgets it sits in answer the arrow as they would; a move through
        // the window's Tab order that it makes (a plain button's arrows) is kept in the page.
        const QScopedValueRollback<bool> answering(answeringArrow, true);
        QCoreApplication::sendEvent(widget, key);
        key->accept();   // delivered: it goes no further up than it went just now
        return true;
    }
};

}  // namespace

void keepKeysInPages(QApplication& app) {
    static QPointer<PageKeys> installed;
    if (installed) return;
    installed = new PageKeys(&app);
    app.installEventFilter(installed);
}

QWidget* arrowPageOf(QWidget* control, QWidget* root) {
    // A page of a navigation stack (a section, a detail pushed over it), or a pane of a split
    // view (the sidebar).
    for (QWidget* page = control; page && page != root; page = page->parentWidget()) {
        QWidget* holder = page->parentWidget();
        if (qobject_cast<NavigationStack*>(holder) || qobject_cast<QSplitter*>(holder)) return page;
    }
    return root;
}

std::optional<bool> arrowStepInPage(QWidget* root, bool forward) {
    if (!answeringArrow) return std::nullopt;
    QWidget* current = root->window()->focusWidget();
    if (!current || !root->isAncestorOf(current)) return std::nullopt;
    const std::vector<QWidget*> stops = screenTabOrder(arrowPageOf(current, root), current);
    const auto at = std::find(stops.begin(), stops.end(), current);
    if (at == stops.end()) return std::nullopt;
    if (forward ? at + 1 == stops.end() : at == stops.begin()) return true;   // the page's end: the focus stays
    QWidget* next = forward ? *(at + 1) : *(at - 1);
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    revealInScrollAreas(next, next->rect(), kStepMargin);
    return true;
}

void keepFocusInScrolledView(QScrollArea* area, bool down) {
    QWidget* focused = area->window()->focusWidget();
    QWidget* page = area->widget();
    if (!focused || !page || !page->isAncestorOf(focused) || isWhollyInView(focused)) return;
    QWidget* chosen = nullptr;
    for (QWidget* control : screenTabOrder(page)) {
        if (!canTakeFocus(control) || !isWhollyInView(control)) continue;
        chosen = control;
        if (down) break;
    }
    if (chosen) {
        chosen->setFocus(Qt::OtherFocusReason);
    } else if (area->focusPolicy() & Qt::TabFocus) {
        area->setFocus(Qt::OtherFocusReason);   // nothing to act on in view: the keys scroll on
    }
}

}  // namespace vq
