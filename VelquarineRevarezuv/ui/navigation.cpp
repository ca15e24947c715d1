#include "ui/navigation.hpp"

#include "ui/focus_in_view.hpp"
#include "ui/focus_order.hpp"
#include "ui/window_placement.hpp"

namespace vq {

NavigationStack::NavigationStack(QWidget* root, QWidget* parent) : QStackedWidget(parent) { addWidget(root); }

void NavigationStack::push(QWidget* page) {
    addWidget(page);
    setCurrentWidget(page);
}

void NavigationStack::pop() {
    if (count() <= 1) return;
    QWidget* top = widget(count() - 1);
    removeWidget(top);
    top->deleteLater();
    setCurrentIndex(count() - 1);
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
    QDialog::setVisible(visible);
}

bool Sheet::focusNextPrevChild(bool next) {
    // Handed on in view, the focus needs no scroll area to scroll to it: false tells them so.
    if (handOnFocusOfVanishedControl(this)) return false;
    return focusNextInScreenOrder(this, next) || QDialog::focusNextPrevChild(next);
}

void Sheet::keyPressEvent(QKeyEvent* event) {
    if (pressFocusedButton(this, event)) return;
    QDialog::keyPressEvent(event);
}

}  // namespace vq
