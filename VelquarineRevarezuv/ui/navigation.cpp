#include "ui/navigation.hpp"

#include "ui/focus_in_view.hpp"
#include "ui/focus_order.hpp"
#include "ui/focus_return.hpp"
#include "ui/window_placement.hpp"

namespace vq {

NavigationStack::NavigationStack(QWidget* root, QWidget* parent) : QStackedWidget(parent) { addWidget(root); }

void NavigationStack::push(QWidget* page) {
    Opener opener;
    QWidget* below = currentWidget();
    if (QWidget* focused = window()->focusWidget(); below && focused && below->isAncestorOf(focused))
        opener = {focused, controlTrail(below, focused)};
    openers_.push_back(std::move(opener));
    addWidget(page);
    setCurrentWidget(page);
}

void NavigationStack::pop() {
    if (count() <= 1) return;
    QWidget* top = widget(count() - 1);
    Opener opener;
    if (!openers_.empty()) {
        opener = std::move(openers_.back());
        openers_.pop_back();
    }
    QWidget* focused = window()->focusWidget();
    const bool focusLeaves = !focused || focused == top || top->isAncestorOf(focused);
    setCurrentIndex(count() - 2);
    removeWidget(top);
    top->deleteLater();
    if (!focusLeaves) return;   // the player is elsewhere (another section was chosen)
    // Back where the player came from: the control that opened the page, or that control made
    // anew, or else the first control in view.
    QWidget* page = currentWidget();
    QWidget* target = opener.control && page->isAncestorOf(opener.control) ? opener.control.data() : nullptr;
    if (!canTakeFocus(target) && opener.trail) target = findByTrail(page, *opener.trail);
    if (!canTakeFocus(target)) target = firstControlInView(page);
    // The list under it scrolls to it only for the keys; after a click the page comes back as
    // the player left it.
    if (target) giveFocusBack(target, workedWithKeys(this));
}

void NavigationStack::popToRoot() {
    while (count() > 1) pop();
}

Sheet::Sheet(QWidget* parent, QSize minimum, QSize ideal) : QDialog(parent), minimum_(minimum), ideal_(ideal) {
    setWindowModality(Qt::WindowModal);
    setMinimumSize(minimum);
    resize(ideal.expandedTo(minimum));
}

void Sheet::setVisible(bool visible) {
    // Placed before the first show, so the sheet is mapped where it belongs; shown again, it
    // stays where the user left it.
    if (visible && !placed_ && !isVisible()) {
        placed_ = true;
        placeWindow(*this, ideal_, minimum_, parentWidget(), true);
    }
    // A sheet that put the focus somewhere of its own (a search field) keeps it; every other
    // one starts where Return does what it looks to do, not on the first button of its toolbar.
    const bool opening = visible && !isVisible();
    const bool focusChosen = focusWidget() != nullptr;
    QDialog::setVisible(visible);
    if (opening && !focusChosen)
        if (QWidget* control = openingControl(this)) focusInView(control, Qt::OtherFocusReason);
}

void Sheet::setOpeningSize(QSize minimum, QSize ideal) {
    minimum_ = minimum;
    ideal_ = ideal;
    setMinimumSize(minimum);
    resize(ideal.expandedTo(minimum));
}

bool Sheet::focusNextPrevChild(bool next) {
    if (const std::optional<bool> moved = focusNextPrevInWindow(this, next)) return *moved;
    return QDialog::focusNextPrevChild(next);
}

void Sheet::keyPressEvent(QKeyEvent* event) {
    if (pressFocusedButton(this, event)) return;
    QDialog::keyPressEvent(event);
}

}  // namespace vq
