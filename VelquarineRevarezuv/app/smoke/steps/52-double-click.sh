# A double click on a sheet's Cancel, as many players click buttons: the first click closes
# "Battle settings", and the second, which lands on the Clan Boss page under the sheet, does
# nothing (the page stays; before, it could press "‹ Build" there). $1: device pixels the
# pointer stands past the button's middle (1 at scale 2: between two points, as half of a
# player's clicks there are).
smoke_double_click_cancel() {
    local x y w h xid nudge=${1:-0}
    smoke_click "macSection-Build" main
    smoke_wait_widget "contentPicker" main
    smoke_click "contentCard-clan_boss" main
    smoke_wait_widget "teamCard-0" main
    smoke_wait_widget_gone "recommendationUpdating" main
    smoke_scroll_until "\"editEncounterSettings\" did not come wholly into view" main "" smoke_wholly_inside editEncounterSettings main
    smoke_click "editEncounterSettings" main
    smoke_wait_window "encounterSettings"
    smoke_wait_widget "cancelEncounterSettings" "encounterSettings"
    read -r x y w h < <(smoke_widget_in_snapshot "cancelEncounterSettings" "encounterSettings")
    read -r xid _ < <(smoke_window_in_snapshot "encounterSettings")
    xdotool mousemove --window "$xid" $(((x + w / 2) * SMOKE_SCALE + nudge)) $(((y + h / 2) * SMOKE_SCALE + nudge)) \
        click --repeat 2 --delay 80 1
    smoke_wait_window_gone "encounterSettings"
    # The second click has landed once the window answers a snapshot after it.
    sleep 0.5
    smoke_snapshot
    smoke_widget_in_snapshot "teamCard-0" main >/dev/null ||
        smoke_fail "the second click of the double click on Cancel left the Clan Boss page"
    smoke_click "navigationBack" main
    smoke_wait_widget "contentPicker" main
}

smoke_step "Build: a double click on Battle settings' Cancel closes the sheet and does nothing more" smoke_double_click_cancel
