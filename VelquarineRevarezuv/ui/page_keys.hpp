// The keys that move through a page follow what the player sees. Up and Down, where Qt turns
// them into Tab (a plain button's arrows), walk the page's controls in the screen's order and
// stop at its ends, never crossing into the sidebar; Tab and Shift+Tab still go round the whole
// window. A key that scrolls a page (Page Down, Page Up, or an arrow no control took) leaves the
// focus on a control wholly in view: the one it was on when still in view, else the control
// nearest to it, the first in view after the page went down and the last after it went up.
#pragma once

#include <optional>

class QApplication;
class QScrollArea;
class QWidget;

namespace vq {

// Installs the rules for every window of the application.
void keepKeysInPages(QApplication& app);

// The page an arrow key walks for `control` under `root`: the page of a navigation stack it
// sits in (a section, a pushed detail), else `root`, the window.
QWidget* arrowPageOf(QWidget* control, QWidget* root);

// For a window's Tab order: while an arrow key is being answered, the focus goes to the next
// (or previous) control of the focused control's page, in view, and stays put at its ends
// (true either way); nothing when no arrow key is being answered.
std::optional<bool> arrowStepInPage(QWidget* root, bool forward);

// After `area` scrolled, down or up: when the focus is in its page but no longer wholly in
// view, it goes to the first control wholly in view (down) or the last (up), else to the area.
void keepFocusInScrolledView(QScrollArea* area, bool down);

}  // namespace vq
