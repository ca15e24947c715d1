# Installed (the install test names the installed desktop entry in VQ_DESKTOP_ENTRY): the main
# window's X11 class is the entry's StartupWMClass, so the desktop shows the window under the
# entry's name and icon.
smoke_desktop_entry_window() {
    local xid class wm_class
    smoke_wait_window main
    read -r xid _ < <(smoke_window_in_snapshot main)
    class=$(sed -n 's/^StartupWMClass=//p' "$VQ_DESKTOP_ENTRY")
    wm_class=$(xprop -id "$xid" WM_CLASS)
    # WM_CLASS(STRING) = "instance", "class"
    [ "$(sed -n 's/.*", "\(.*\)"$/\1/p' <<<"$wm_class")" = "$class" ] ||
        smoke_fail "the window's class ($wm_class) is not the desktop entry's StartupWMClass \"$class\""
}
if [ -n "${VQ_DESKTOP_ENTRY:-}" ]; then
    smoke_step "the window's class is the desktop entry's StartupWMClass" smoke_desktop_entry_window
fi
