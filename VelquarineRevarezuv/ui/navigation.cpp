#include "ui/navigation.hpp"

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

Sheet::Sheet(QWidget* parent, QSize minimum, QSize ideal) : QDialog(parent) {
    setWindowModality(Qt::WindowModal);
    setMinimumSize(minimum);
    resize(ideal.expandedTo(minimum));
}

}  // namespace vq
