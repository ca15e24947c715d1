// The rules every window of the application follows when the player works it, whatever screen
// made the control under the pointer or the focus:
// - the wheel over a control that holds a choice scrolls its page (ui/wheel_scrolls_page.hpp);
// - a sheet or page that closes gives the focus back to its opener (ui/focus_return.hpp);
// - the keys that move through a page stay in it and follow what the player sees (ui/page_keys.hpp);
// - the Menu key and Shift+F10 open the focused control's menu (ui/menu_keys.hpp);
// - one press acts once, where the player aimed it (ui/press_guard.hpp);
// - an open sheet or alert stays the active window over the windows it blocks (ui/sheet_activation.hpp).
#pragma once

class QApplication;

namespace vq {

// Installs all of them once for the application, the windows made later included; beside the
// palette and style, at start.
void installInteractionRules(QApplication& app);

}  // namespace vq
