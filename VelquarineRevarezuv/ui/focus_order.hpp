// The keyboard's way through a window: Tab goes top to bottom and leading to trailing as the
// controls stand on the screen, whatever order they were made in; a control that is made again
// (a header rebuilt after a choice) gives the focus to its replacement; Return on a focused
// button presses it as Space does.
#pragma once

#include <optional>
#include <vector>

#include <QString>

class QKeyEvent;
class QWidget;

namespace vq {

// The controls under `root` that Tab stops at, in the screen's order (buttons that exclude each
// other are one stop, at the chosen one): siblings row by row (a
// sibling whose top is below the bottom of every earlier one starts a new row), leading to
// trailing in a row, each control before the controls inside it. `alsoIncluding` is placed
// among them even when Tab would not stop at it (the widget focused now, say).
std::vector<QWidget*> screenTabOrder(QWidget* root, QWidget* alsoIncluding = nullptr);

// Moves the focus under `root` to the next (or previous) control in the screen's order, going
// round at the end, and scrolls it into view; false when the focus is not under `root` or no
// control takes it, so that the caller leaves it to Qt.
bool focusNextInScreenOrder(QWidget* root, bool forward);

// Where the focus of `root`'s window is, when it is under `root`: the focused control's object
// name, or, for a control without one, the nearest named ancestor and the control's place
// among the controls under it that take the focus.
struct FocusPlace {
    QString name;
    int control = -1;   // -1: the named widget itself
};
std::optional<FocusPlace> focusPlaceIn(QWidget* root);
// Gives the focus to the control at `place` under `root` (a replacement of the one that had
// it); false when there is none.
bool restoreFocusPlace(QWidget* root, const FocusPlace& place);

// Where a control stands in its window, kept to find it again, or its replacement once the
// screen has made it anew: the object names of its named ancestors from `root` down, and its
// own place under the nearest of them. A row's buttons share their names with every other
// row's; the row's own name tells them apart.
struct ControlTrail {
    std::vector<QString> names;
    FocusPlace place;
};
std::optional<ControlTrail> controlTrail(QWidget* root, QWidget* control);
// The control at `trail` under `root`, or its replacement; null when there is none. `nearest`,
// when given, receives the deepest named holder along the trail that is still shown.
QWidget* findByTrail(QWidget* root, const ControlTrail& trail, QWidget** nearest = nullptr);

// Whether the control can hold the focus now: shown, enabled and taking it.
bool canTakeFocus(const QWidget* control);
// Gives the focus to `control` and scrolls every list it is in the least that shows it whole.
void focusInView(QWidget* control, Qt::FocusReason reason);
// The first control under `holder` in the screen's order that can take the focus and is in
// view in its window; null when there is none.
QWidget* firstControlInView(QWidget* holder);

// A control that starts something outside the window: a launcher, a link to a web page. A
// window never opens on it, and a dialog never makes it the button Return presses unfocused.
void markStartsOutsideWindow(QWidget* control);
bool startsOutsideWindow(const QWidget* control);

// The control a window that has just opened starts on, where Return is harmless: its first
// empty text field, for the player to fill (in view or not: focusInView shows it), or else its
// default button, the one that Return presses, or else its first control in view; never one
// that starts something outside the window. Null when it has none.
QWidget* openingControl(QWidget* window);

// Return or Enter on a focused button, chip or row (anything that presses, but not a check box
// or radio button of a form) presses it; true when it did.
bool pressFocusedButton(QWidget* window, const QKeyEvent* event);

}  // namespace vq
