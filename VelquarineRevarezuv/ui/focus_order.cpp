#include "ui/focus_order.hpp"

#include <algorithm>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QScrollArea>
#include <QWidget>

#include "ui/list_keys.hpp"
#include "ui/page_keys.hpp"
#include "ui/scroll_reveal.hpp"

namespace vq {

namespace {

// The buttons that exclude each other with `button` (a group or auto-exclusive siblings); empty
// when it stands alone.
QList<QAbstractButton*> exclusiveGroupOf(const QAbstractButton* button) {
    if (const QButtonGroup* group = button->group()) return group->exclusive() ? group->buttons() : QList<QAbstractButton*>{};
    if (!button->autoExclusive() || !button->parentWidget()) return {};
    QList<QAbstractButton*> siblings;
    for (QAbstractButton* sibling : button->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (sibling->autoExclusive() && !sibling->group()) siblings.push_back(sibling);
    return siblings;
}

// As Qt decides it: a control Tab stops at takes Tab focus, is enabled, and hands its focus to
// no other widget. Buttons that exclude each other (a segmented picker, the sidebar's sections)
// are one stop, at the chosen one (the first when none is), as a list is; Qt's own Tab stops at
// whichever of them had the focus last, and rewrites their focus policies to that end.
bool isTabStop(const QWidget* widget) {
    if (!widget->isEnabled() || widget->focusProxy()) return false;
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && button->isCheckable()) {
        const QList<QAbstractButton*> group = exclusiveGroupOf(button);
        if (group.size() > 1) {
            const QAbstractButton* stop = nullptr;
            for (const QAbstractButton* member : group)
                if (member->isChecked() && !member->isHidden() && member->isEnabled()) stop = member;
            for (auto it = group.begin(); it != group.end() && !stop; ++it)
                if (!(*it)->isHidden() && (*it)->isEnabled()) stop = *it;
            return button == stop;
        }
    }
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// The shown children of `parent` in reading order: rows from the top, a child whose top is
// below every earlier child's bottom starting the next one, each row from the leading side.
std::vector<QWidget*> childrenInReadingOrder(const QWidget* parent) {
    std::vector<QWidget*> children;
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && !child->isHidden()) children.push_back(child);
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const QWidget* a, const QWidget* b) { return a->geometry().top() < b->geometry().top(); });
    const bool rightToLeft = parent->layoutDirection() == Qt::RightToLeft;
    const auto leading = [rightToLeft](const QWidget* a, const QWidget* b) {
        return rightToLeft ? a->geometry().right() > b->geometry().right() : a->geometry().left() < b->geometry().left();
    };
    auto rowStart = children.begin();
    int rowBottom = 0;
    for (auto it = children.begin(); it != children.end(); ++it) {
        const QRect place = (*it)->geometry();
        if (it != rowStart && place.top() >= rowBottom) {
            std::stable_sort(rowStart, it, leading);
            rowStart = it;
        }
        rowBottom = it == rowStart ? place.bottom() + 1 : std::max(rowBottom, place.bottom() + 1);
    }
    std::stable_sort(rowStart, children.end(), leading);
    return children;
}

void collectInReadingOrder(const QWidget* node, const QWidget* extra, std::vector<QWidget*>& stops) {
    for (QWidget* child : childrenInReadingOrder(node)) {
        if (child == extra || isTabStop(child)) stops.push_back(child);
        collectInReadingOrder(child, extra, stops);
    }
}

// The controls under `node` that take the focus, shown or not, in the order they were made: a
// control and its replacement, made by the same code, stand at the same place in it. (Tab
// alone would not do: Qt lets Tab reach only the checked button of an exclusive group.)
void collectInMadeOrder(const QWidget* node, std::vector<QWidget*>& controls) {
    for (QObject* object : node->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow()) continue;
        if (child->focusPolicy() != Qt::NoFocus) controls.push_back(child);
        collectInMadeOrder(child, controls);
    }
}

// Qt's own widgets name their parts ("qt_spinbox_lineedit"); such a name is no control's own.
bool hasOwnName(const QWidget* widget) {
    return !widget->objectName().isEmpty() && !widget->objectName().startsWith(QLatin1String("qt_"));
}

// Hidden on purpose, itself or a holder under `root` (a widget not shown yet is not).
bool isPutAway(const QWidget* widget, const QWidget* root) {
    for (; widget && widget != root; widget = widget->parentWidget())
        if (widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) return true;
    return false;
}

// The latest made widget of that name under `root` that is not put away: a replaced control is
// hidden and stays a child until it is deleted.
QWidget* latestNamed(QWidget* root, const QString& name) {
    if (root->objectName() == name) return root;
    const QList<QWidget*> found = root->findChildren<QWidget*>(name);
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        if (!isPutAway(*it, root)) return *it;
    return nullptr;
}

QWidget* controlAt(QWidget* root, const FocusPlace& place) {
    QWidget* named = latestNamed(root, place.name);
    if (!named || place.control < 0) return named;
    std::vector<QWidget*> controls;
    collectInMadeOrder(named, controls);
    return std::size_t(place.control) < controls.size() ? controls[std::size_t(place.control)] : nullptr;
}

std::optional<FocusPlace> placeOf(QWidget* root, QWidget* control) {
    if (hasOwnName(control)) return FocusPlace{control->objectName(), -1};
    for (QWidget* named = control->parentWidget(); named; named = named->parentWidget()) {
        if (!hasOwnName(named)) {
            if (named == root) break;
            continue;
        }
        std::vector<QWidget*> controls;
        collectInMadeOrder(named, controls);
        const auto at = std::find(controls.begin(), controls.end(), control);
        if (at == controls.end()) return std::nullopt;
        return FocusPlace{named->objectName(), int(at - controls.begin())};
    }
    return std::nullopt;
}

constexpr char kStartsOutsideProperty[] = "vqStartsOutsideWindow";

// A text field the player has yet to fill: editable and empty. A spin box's or a picker's own
// line is part of that control, never a field of its own.
bool isFieldToFill(const QWidget* widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
        const QWidget* holder = line->parentWidget();
        return !line->isReadOnly() && line->text().isEmpty() && !qobject_cast<const QAbstractSpinBox*>(holder) &&
               !qobject_cast<const QComboBox*>(holder);
    }
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget)) return !text->isReadOnly() && text->document()->isEmpty();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly() && text->document()->isEmpty();
    return false;
}

}  // namespace

std::vector<QWidget*> screenTabOrder(QWidget* root, QWidget* alsoIncluding) {
    std::vector<QWidget*> stops;
    collectInReadingOrder(root, alsoIncluding, stops);
    return stops;
}

bool focusNextInScreenOrder(QWidget* root, bool forward) {
    if (const std::optional<bool> stepped = arrowStepInPage(root, forward)) return *stepped;
    QWidget* current = root->window()->focusWidget();
    if (current && !root->isAncestorOf(current)) return false;
    const std::vector<QWidget*> stops = screenTabOrder(root, current);
    QWidget* next = nullptr;
    if (!current) {
        if (!root->isWindow() || stops.empty()) return false;
        next = forward ? stops.front() : stops.back();
    } else {
        const auto at = std::find(stops.begin(), stops.end(), current);
        if (at == stops.end() || stops.size() < 2) return false;
        const auto index = std::size_t(at - stops.begin());
        const std::size_t count = stops.size();
        // A list is one stop: the other rows of the list the focus is in are passed over.
        for (std::size_t step = 1; step < count; ++step) {
            next = stops[forward ? (index + step) % count : (index + count - step) % count];
            if (!tabPassesOver(next, current)) break;
        }
        if (tabPassesOver(next, current)) return true;   // nothing but the list: the focus stays
    }
    // Into a list, on its current row rather than its first (or last) row made, which may be out
    // of view.
    next = listEntryInstead(next, current);
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Every list the control scrolls in shows it whole, however the focus came in (Qt's own
    // scroll area shows a text field's caret alone).
    revealInScrollAreas(next, next->rect(), 50);
    return true;
}

void focusInView(QWidget* control, Qt::FocusReason reason) {
    control->setFocus(reason);
    // A list moves only as far as needed, and not at all for a control wholly in view already;
    // where the control stands once the page is laid out (a sheet just shown).
    layOutPendingWidgets();
    revealInScrollAreas(control, control->rect(), 0);
}

std::optional<FocusPlace> focusPlaceIn(QWidget* root) {
    QWidget* focused = root->window()->focusWidget();
    if (!focused || (focused != root && !root->isAncestorOf(focused))) return std::nullopt;
    return placeOf(root, focused);
}

bool restoreFocusPlace(QWidget* root, const FocusPlace& place) {
    QWidget* target = controlAt(root, place);
    if (!target || !target->isEnabled() || target->focusPolicy() == Qt::NoFocus) return false;
    target->setFocus(Qt::OtherFocusReason);
    return true;
}

std::optional<ControlTrail> controlTrail(QWidget* root, QWidget* control) {
    if (!control || (control != root && !root->isAncestorOf(control))) return std::nullopt;
    const std::optional<FocusPlace> place = placeOf(root, control);
    if (!place) return std::nullopt;
    ControlTrail trail{{}, *place};
    // The named holders above the place's own widget, from the root down.
    QWidget* placed = place->control < 0 ? control : control->parentWidget();
    while (placed && placed->objectName() != place->name) placed = placed->parentWidget();
    for (QWidget* holder = placed ? placed->parentWidget() : nullptr; holder && holder != root; holder = holder->parentWidget())
        if (hasOwnName(holder)) trail.names.insert(trail.names.begin(), holder->objectName());
    return trail;
}

QWidget* findByTrail(QWidget* root, const ControlTrail& trail, QWidget** nearest) {
    QWidget* holder = root;
    if (nearest) *nearest = root->isVisible() ? root : nullptr;
    for (const QString& name : trail.names) {
        holder = latestNamed(holder, name);
        if (!holder) return nullptr;
        if (nearest && holder->isVisible()) *nearest = holder;
    }
    return controlAt(holder, trail.place);
}

bool canTakeFocus(const QWidget* control) {
    return control && control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus;
}

QWidget* firstControlInView(QWidget* holder) {
    for (QWidget* control : screenTabOrder(holder))
        if (canTakeFocus(control) && !control->visibleRegion().isEmpty()) return control;
    return nullptr;
}

void markStartsOutsideWindow(QWidget* control) {
    control->setProperty(kStartsOutsideProperty, true);
    if (auto* button = qobject_cast<QPushButton*>(control)) button->setAutoDefault(false);
}

bool startsOutsideWindow(const QWidget* control) { return control && control->property(kStartsOutsideProperty).toBool(); }

QWidget* openingControl(QWidget* window) {
    // A field below the fold too (a battle record's form under its saved attempts): the sheet
    // scrolls the least that shows it whole.
    const std::vector<QWidget*> order = screenTabOrder(window);
    for (QWidget* control : order)
        if (isFieldToFill(control) && canTakeFocus(control)) return control;
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->isDefault() && canTakeFocus(button) && button->window() == window && !startsOutsideWindow(button))
            return button;
    // Else not where Qt would start (its first control, a launcher as likely as any other).
    for (QWidget* control : order)
        if (canTakeFocus(control) && !startsOutsideWindow(control) && !control->visibleRegion().isEmpty()) return control;
    return nullptr;
}

bool pressFocusedButton(QWidget* window, const QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    if (event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) return false;
    auto* button = qobject_cast<QAbstractButton*>(window->focusWidget());
    if (!button || !button->isEnabled() || !button->isVisible()) return false;
    // Return in a form's check box or radio button is the form's own (its default button).
    if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) return false;
    button->click();
    return true;
}

}  // namespace vq
