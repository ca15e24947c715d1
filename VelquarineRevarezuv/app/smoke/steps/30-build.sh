# The Build section: a content card opens the first-run roster entry while the roster fields
# fewer champions than the content's team (the smoke roster holds two or three copies), where
# the rows stay where they are as a capture read live lands in the roster, and a tap on a
# suggestion adds it and Ctrl+Z takes it back, the row staying where it is.
smoke_build_first_run_entry() {
    smoke_click "macSection-Build" main
    smoke_wait_widget "contentPicker" main
    smoke_click "contentCard-clan_boss" main
    smoke_wait_widget "teamBuilder-clan_boss" main
    smoke_wait_widget "rosterEntry" main
    smoke_wait_widget "progressHeader" main

    smoke_wait_until "the entry suggested no champion" smoke_build_first_suggestion
    local row before
    row=$(smoke_build_first_suggestion)
    before=$(smoke_widget_in_snapshot "$row" main)
    # A capture saved into the roster while the page is open leaves the rows where they are.
    smoke_wait_capture_lands "while the first-run entry is open"
    smoke_wait_until "the row $row did not stay at $before as a capture landed" smoke_build_row_at "$row" "$before"
    smoke_click "$row" main
    smoke_wait_widget "championAddedToast" main
    smoke_wait_until "the notice's Undo is not wholly in view" smoke_wholly_inside "toastUndo" main
    [ "$(smoke_widget_in_snapshot "$row" main)" = "$before" ] ||
        smoke_fail "the tapped row moved: $before, then $(smoke_widget_in_snapshot "$row" main)"
    smoke_key main ctrl+z
    smoke_wait_widget_gone "championAddedToast" main
}

smoke_build_row_at() { [ "$(smoke_widget_in_snapshot "$1" main)" = "$2" ]; }

# The first champion row on screen.
smoke_build_first_suggestion() {
    awk '$1 == "widget" && $2 ~ /^championRow-/ && $3 == "main" { print $2; found = 1; exit } END { exit !found }' \
        "$smoke_work/snapshot"
}

smoke_step "Build: a content card opens the first-run roster entry" smoke_build_first_run_entry
