# A second, short start of the program on a 2560 × 1440 screen at QT_SCALE_FACTOR=2 (1280 × 720
# points), on the roster the walk left: the windows and sheets a player meets on a small screen
# open inside it (every smoke_wait_window checks), and their last controls can be reached and
# clicked: the main window, Help's last section, the swap sheet's last button, "Bring back" of a
# team marked as not working, the screenshot import's "Scan 2 screenshots" and the review it
# opens, and a champion-added notice's Undo; a double click between two points acts once; and
# under openbox a sheet keeps the keys when the window under it is clicked.

smoke_scaled_help() {
    smoke_key main F1
    smoke_wait_window help
    smoke_scroll_into_view helpVersionLine help
    smoke_key help ctrl+w
    smoke_wait_window_gone help
}

smoke_scaled_member_in_view() {
    local options
    options=$(smoke_build_teams_nth "teamOptions-" "$1") || return 1
    smoke_wholly_inside "$options" main
}

smoke_scaled_swap_sheet() {
    smoke_click "macSection-Build" main
    smoke_wait_widget "contentPicker" main
    smoke_click "contentCard-clan_boss" main
    smoke_wait_widget "teamCard-0" main
    smoke_wait_widget_gone "recommendationUpdating" main
    # The top card's members lie below the fold of a 720-point window.
    smoke_scroll_until "the top team's second member did not come into view" main "" smoke_scaled_member_in_view 2
    smoke_build_teams_member_menu 2 2
    smoke_wait_window "swapSheet"
    smoke_wait_until "the swap sheet listed no candidate" smoke_build_teams_swap_option
    smoke_scroll_into_view "swapNotAvailable" "swapSheet"
    smoke_click "swapNotAvailable" "swapSheet"
    smoke_wait_window_gone "swapSheet"
    smoke_click "navigationBack" main
    smoke_wait_widget "contentPicker" main
}

smoke_scaled_import() {
    local shots="$smoke_work/screenshots"
    if [ ! -e "$shots/roster-2.jpg" ]; then
        smoke_log "no screenshots from the import step: the import sheet is not opened at scale 2"
        return 0
    fi
    smoke_pick_two_screenshots "$shots"
    smoke_wait_until "\"Scan 2 screenshots\" is not wholly in view" smoke_wholly_inside "importScan" "rosterImportView"
    smoke_click "importScan" "rosterImportView"
    # Placed before it is first shown: never mapped at the screen's corner.
    smoke_wait_window "rosterImportReview"
    smoke_wait_until "the review's Add is not wholly in view" smoke_wholly_inside "reviewAdd" "rosterImportReview"
    smoke_click "reviewBack" "rosterImportReview"
    smoke_wait_window_gone "rosterImportReview"
    smoke_click "importCancel" "rosterImportView"
    smoke_wait_window_gone "rosterImportView"
}

smoke_scaled_added_notice() {
    smoke_click "macSection-Find" main
    smoke_wait_widget "championFinderView" main
    smoke_click "finderPreset-Poison damage" main
    smoke_click "finderScopeAll" main
    smoke_wait_until "no result offered Add" smoke_find_first_add_button
    local add
    add=$(smoke_find_first_add_button)
    smoke_click "$add" main
    smoke_wait_widget "championAddedToast" main
    smoke_wait_until "the notice's Undo is not wholly in view" smoke_wholly_inside "toastUndo" main
    smoke_click "toastUndo" main
    smoke_wait_widget "$add" main
}

# The double click on Battle settings' Cancel, one device pixel past a whole point.
smoke_scaled_double_click() {
    smoke_double_click_cancel 1
}

smoke_scaled_start() {
    local started=$SECONDS
    smoke_log "second start: a 2560x1440 screen at QT_SCALE_FACTOR=2"
    smoke_stop_display
    smoke_start_display 2560x1440
    export QT_SCALE_FACTOR=2
    SMOKE_SCALE=2
    export SMOKE_TRACE=$smoke_work/trace-scaled
    export VELQUARINE_UI_TRACE=$SMOKE_TRACE
    smoke_snapshots=0
    smoke_start_app
    smoke_wait_window main
    local step
    for step in smoke_scaled_help smoke_scaled_swap_sheet smoke_build_teams_left_out smoke_scaled_double_click \
        smoke_sheet_keeps_the_keys smoke_scaled_import smoke_scaled_added_notice; do
        smoke_log "at scale 2: $step"
        "$step"
        smoke_check_alive "after $step at scale 2"
    done
    smoke_quit
    smoke_log "the second start took $((SECONDS - started)) s"
}
