// The keys that open the focused control's menu, as on the desktop: the Menu key and
// Shift+F10, alike on every control that has one (a roster row, a team member, a text field).
// Either key gives the focused control the context menu event a right click would, marked as
// coming from the keyboard, so each control opens its menu in one place for the mouse and both
// keys. Where the window system already turns the Menu key into that event (X11), it is not
// sent twice.
#pragma once

class QApplication;
class QKeyEvent;

namespace vq {

// Whether `key` is one of the two menu keys.
bool isMenuKey(const QKeyEvent& key);

// Installs the rule for every window of the application.
void openMenusFromKeys(QApplication& app);

}  // namespace vq
