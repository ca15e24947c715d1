# An open sheet keeps the keys under a window manager (openbox, started for this step and ended
# after it): a click on the main window makes the window manager activate it, yet the sheet
# blocks it. Find's Refine is double-clicked, its second click landing on the main window beside
# the "Refine results" sheet the first opened; then, with the sheet open, a click on the main
# window's sidebar. Each time the sheet is the active window again and Escape closes it (before,
# the keys went to the main window, which dropped them).

# Whether the named window is the active one in the last snapshot.
smoke_window_active() {
    awk -v name="$1" '$1 == "window" && $2 == name && $NF == "active" { found = 1 } END { exit !found }' "$smoke_work/snapshot"
}

# Once the click on the main window has reached the window manager (it acts on it at once, half
# a second is ample), the sheet is active, and Escape, sent where the keyboard focus is, closes it.
smoke_sheet_escape_after_click() {
    sleep 0.5
    smoke_wait_until "\"finderRefinementView\" did not stay the active window after $1" smoke_window_active finderRefinementView
    xdotool key Escape
    smoke_wait_until "Escape did not close \"finderRefinementView\" after $1" smoke_not smoke_window_in_snapshot finderRefinementView
}

smoke_sheet_keeps_the_keys() {
    smoke_start_window_manager "a sheet's keys after a click on the window it blocks" || return 0
    local x y w h xid active deadline
    smoke_click "macSection-Find" main
    smoke_wait_widget "finderRefine" main
    read -r x y w h < <(smoke_widget_in_snapshot "finderRefine" main)
    read -r xid _ < <(smoke_window_in_snapshot main)
    xdotool mousemove --window "$xid" $(((x + w / 2) * SMOKE_SCALE)) $(((y + h / 2) * SMOKE_SCALE)) click 1
    # The second click comes once the sheet is up and active, as a player's does when the sheet
    # opens at once (some 300 ms after the first here; on a busy machine maybe past the
    # double-click time, a plain click then, which the window manager takes alike): it lands on
    # the main window, which the window manager then activates.
    deadline=$((SECONDS + SMOKE_APPEAR_SECONDS))
    while active=$(xdotool getactivewindow 2>/dev/null); [ -z "$active" ] || [ "$active" = "$xid" ]; do
        [ $SECONDS -ge $deadline ] && smoke_fail "Refine opened no active sheet within ${SMOKE_APPEAR_SECONDS} s"
        sleep 0.02
    done
    xdotool click 1
    smoke_sheet_escape_after_click "the double click on Refine"

    smoke_click "finderRefine" main
    smoke_wait_window "finderRefinementView"
    smoke_wait_until "\"finderRefinementView\" did not open active" smoke_window_active finderRefinementView
    read -r x y w h < <(smoke_widget_in_snapshot "macSection-Build" main)
    xdotool mousemove --window "$xid" $(((x + w / 2) * SMOKE_SCALE)) $(((y + h / 2) * SMOKE_SCALE)) click 1
    smoke_sheet_escape_after_click "a click on the main window"
    smoke_stop_window_manager
}

smoke_step "Find: a click on the window under the Refine sheet, double or single, leaves Escape to the sheet" smoke_sheet_keeps_the_keys
