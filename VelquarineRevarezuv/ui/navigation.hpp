// Navigation inside a section (a stack of pages: push a detail, pop back to where it came
// from) and sheets (window-modal dialogs over the window, with their minimum sizes).
#pragma once

#include <QDialog>
#include <QStackedWidget>

namespace vq {

class NavigationStack : public QStackedWidget {
    Q_OBJECT
public:
    explicit NavigationStack(QWidget* root, QWidget* parent = nullptr);
    // Shows the page on top; the stack owns it.
    void push(QWidget* page);
    // Back one page; the root page stays. The popped page is deleted.
    void pop();
    // Back to the root page.
    void popToRoot();
    int depth() const { return count(); }
};

// A window-modal dialog: at least `minimum`, opening at `ideal`, both made to fit the screen of
// its parent when it is first shown (ui/window_placement.hpp). Escape closes it; Return presses
// the focused button, or else the default one. Tab follows the screen's order
// (ui/focus_order.hpp).
class Sheet : public QDialog {
    Q_OBJECT
public:
    Sheet(QWidget* parent, QSize minimum, QSize ideal);
    void setVisible(bool visible) override;

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSize minimum_;
    QSize ideal_;
    bool placed_ = false;
};

}  // namespace vq
