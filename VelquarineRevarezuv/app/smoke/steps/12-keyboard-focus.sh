# The window worked with the keys alone: every Tab shows where the focus went, the focus ring
# ("focusRing") in view around another control after each press, on the Build grid and on
# Account & Sync, whose controls below the fold Tab scrolls into view.
smoke_keyboard_focus_ring() {
    local section presses press before
    for section in "Build:12" "Account & Sync:12"; do
        presses=${section##*:}
        section=${section%:*}
        smoke_click "macSection-$section" main
        smoke_wait_widget "sectionStack-$section" main
        before=none
        for ((press = 1; press <= presses; press++)); do
            smoke_key main Tab
            smoke_wait_until "$section: Tab $press did not move the focus ring (at $before)" smoke_focus_ring_moved "$before"
            before=$(smoke_widget_in_snapshot "focusRing" main)
        done
    done
}

# Whether the focus ring is in view in the main window somewhere else than at PLACE.
smoke_focus_ring_moved() {
    local place
    place=$(smoke_widget_in_snapshot "focusRing" main) && [ "$place" != "$1" ]
}

smoke_step "Build and Account & Sync: every Tab moves the focus ring" smoke_keyboard_focus_ring
