// An open sheet or alert keeps the keys. The window under it takes no input while it is open,
// yet the window manager still activates that window when the player clicks it (the second
// press of the double click that opened the sheet too): the keys would then go to a window that
// drops them, and Escape, Return and Tab would do nothing until the player clicked into the
// sheet. So whenever a window that an open sheet or alert blocks is activated, the sheet or
// alert on top of it is activated again.
#pragma once

class QApplication;

namespace vq {

// Installs the rule once for the whole application, the windows made later included.
void keepSheetsActive(QApplication& app);

}  // namespace vq
