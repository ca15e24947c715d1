# The window worked with the keys alone: on the Build grid every Tab shows where the focus went,
# the focus ring ("focusRing") in view around another control after each press.
smoke_keyboard_focus_ring() {
    smoke_click "macSection-Build" main
    smoke_wait_widget "contentPicker" main
    local press before=none
    for press in 1 2 3 4 5 6 7 8 9 10 11 12; do
        smoke_key main Tab
        smoke_wait_until "Tab $press did not move the focus ring (at $before)" smoke_focus_ring_moved "$before"
        before=$(smoke_widget_in_snapshot "focusRing" main)
    done
}

# Whether the focus ring is in view in the main window somewhere else than at PLACE.
smoke_focus_ring_moved() {
    local place
    place=$(smoke_widget_in_snapshot "focusRing" main) && [ "$place" != "$1" ]
}

smoke_step "Build: every Tab moves the focus ring" smoke_keyboard_focus_ring
