// Navigation inside a section (a stack of pages: push a detail, pop back to where it came
// from) and sheets (window-modal dialogs over the window, with their minimum sizes).
#pragma once

#include <optional>
#include <vector>

#include <QDialog>
#include <QPointer>
#include <QStackedWidget>

#include "ui/focus_order.hpp"

namespace vq {

class NavigationStack : public QStackedWidget {
    Q_OBJECT
public:
    explicit NavigationStack(QWidget* root, QWidget* parent = nullptr);
    // Shows the page on top; the stack owns it.
    void push(QWidget* page);
    // Back one page; the root page stays. The popped page is deleted; the focus it held goes
    // back to the control that opened it, scrolled to only while the keys work the window.
    void pop();
    // Back to the root page.
    void popToRoot();
    int depth() const { return count(); }

private:
    struct Opener {
        QPointer<QWidget> control;
        std::optional<ControlTrail> trail;
    };
    std::vector<Opener> openers_;   // one per page pushed over the root
};

// A window-modal dialog: at least `minimum`, opening at `ideal`, both made to fit the screen of
// its parent when it is first shown (ui/window_placement.hpp). It opens on its first empty text
// field, shown whole, or else on its default button, unless it gave the focus to a control of its own before.
// Escape closes it; Return presses the focused button, or else the default one. Tab follows the
// screen's order (ui/focus_order.hpp).
class Sheet : public QDialog {
    Q_OBJECT
public:
    Sheet(QWidget* parent, QSize minimum, QSize ideal);
    void setVisible(bool visible) override;
    // For a sheet as large as its content, known once that is made; before the first show.
    void setOpeningSize(QSize minimum, QSize ideal);

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSize minimum_;
    QSize ideal_;
    bool placed_ = false;
};

}  // namespace vq
