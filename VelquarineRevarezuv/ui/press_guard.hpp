// One click acts once, where the player aimed it. Many players double-click buttons; the second
// press of a double click comes before they have seen what the first click did, so it must not
// act on whatever that click brought under the pointer: the sheet it opened, the window under
// the sheet it closed, a new page, or the row that moved into the place of the one it took away.
// One rule for every window and sheet: the second press of a double click (the same button,
// within the double-click time and distance of the first) acts only when it lands on the very
// control the first one pressed, still in the same place (its size may have changed), with no
// window, sheet or menu opened or closed in between; otherwise that press, its double-click event
// and its release do nothing. The same at every scale and wherever in the control the pointer is.
// A control that stays under the pointer keeps its double click (a word chosen in a text field, a
// row that opens on one) and a toggle there toggles twice, as a check box does. So does a choice
// whose control its own click makes anew in its place (a chip of a row laid out again from the
// choice it set), once the control says so: the control made in its place, under the same name,
// takes the second press as the first one would have.
#pragma once

class QApplication;
class QWidget;

namespace vq {

// Installs the rule once for the whole application, the windows made later included.
void actOnlyWhereThePressAimed(QApplication& app);

// Marks `control` as made anew by its own click: a control of the same name that stands in its
// place when the second press comes is taken for it. Only for a control whose every copy stands
// for the same choice; any other control made anew under the pointer takes no second press.
void keepSecondPressWhenMadeAnew(QWidget* control);

}  // namespace vq
