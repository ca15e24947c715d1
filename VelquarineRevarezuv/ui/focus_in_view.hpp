// Where the focus goes when the control holding it goes away: a pressed button that hides or
// disables itself, a row taken out of a list. Qt would pass it on down its focus chain, and
// every scroll area the next control sits in would scroll to it, moving the page under the
// pointer. Instead the focus goes to the nearest control the player can see, and nothing
// scrolls: a page scrolls to the focus only when the keyboard moved it there.
#pragma once

#include <optional>

#include <QRect>

class QWidget;

namespace vq {

// Whether the whole of `control` is on screen: inside its window and not cut off by any widget
// it sits in (a scroll area's viewport above all).
bool isWhollyInView(const QWidget* control);

// The control Tab stops at, wholly in view, that is the nearest neighbour of `leaving`, a
// control going away that stood at `place` (in the coordinates of its window): the nearest to
// that place among the controls of the innermost widget around `leaving` that holds any in view
// (its row, then its card, its page, ... up to `root`), the earlier in the screen's order on a
// tie. Null when no control under `root` is in view.
QWidget* nearestControlInView(const QWidget* leaving, const QRect& place, QWidget* root);

// For a window's focusNextPrevChild, before its own order: when the focused control under
// `root` has been hidden or disabled (which is what made Qt ask for the next control), the
// focus goes to the nearest control in view of where that control stood, or to none, and no
// page scrolls. True when it did; the caller then returns false, so that the scroll areas Qt
// asked through leave the page where it is.
bool handOnFocusOfVanishedControl(QWidget* root);

// A window's focusNextPrevChild: a vanished control's focus handed on in view (false, so that
// no scroll area scrolls), else the next control in the screen's order (true); nothing when
// neither applies, for the window to leave it to Qt.
std::optional<bool> focusNextPrevInWindow(QWidget* window, bool next);

}  // namespace vq
