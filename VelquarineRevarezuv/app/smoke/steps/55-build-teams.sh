# The Build section's teams, on the 300 copies the Build step before it imported: Clan Boss ranks its
# teams, a member's menu builds the teams around that member (its lock badge shows), another
# member's menu opens the swap sheet, a candidate taken swaps the member in and "Undo swaps"
# takes it back, "View" opens the champion profile; Hydra shows its teams with their plan. "This
# team didn't work" shows the list's top with the focus on the team's "Bring back", which Space
# presses.

# The NAME of the Nth (1-based) widget of the main window whose name starts with PREFIX.
smoke_build_teams_nth() {
    awk -v prefix="$1" -v n="$2" '$1 == "widget" && index($2, prefix) == 1 && $3 == "main" && ++seen == n {
        print $2; found = 1; exit } END { exit !found }' "$smoke_work/snapshot"
}

# Opens the options menu of the Nth member of the top card and picks its item at POSITION (the
# menu of an unlocked member reads View, Swap, Build around, Not available).
smoke_build_teams_member_menu() {
    local n=$1 position=$2 options
    smoke_wait_until "the top team has no member $n" smoke_build_teams_nth "teamOptions-" "$n"
    options=$(smoke_build_teams_nth "teamOptions-" "$n")
    smoke_click "$options" main
    smoke_wait_window "teamOptionsMenu"
    local keys=()
    for ((i = 0; i < position; i++)); do keys+=(Down); done
    smoke_key "teamOptionsMenu" "${keys[@]}" Return
    smoke_wait_window_gone "teamOptionsMenu"
}

smoke_build_teams_main_path() {
    smoke_click "macSection-Build" main
    smoke_wait_widget "contentPicker" main
    smoke_click "contentCard-clan_boss" main
    smoke_wait_widget "teamRow-0" main
    smoke_wait_widget "teamCard-0" main

    # Lock the first member: the rerun shows it locked.
    smoke_build_teams_member_menu 1 3
    smoke_wait_widget "memberLockBadge" main
    smoke_wait_widget_gone "recommendationUpdating" main

    # Swap the second member for the first candidate the sheet lists, then undo it.
    smoke_wait_widget "teamCard-0" main
    smoke_build_teams_member_menu 2 2
    smoke_wait_window "swapSheet"
    smoke_wait_until "the swap sheet listed no candidate" smoke_build_teams_swap_option
    smoke_click "$(smoke_build_teams_swap_option)" "swapSheet"
    smoke_wait_window_gone "swapSheet"
    smoke_wait_widget "swappedTeamBanner" main
    smoke_click "undoSwaps" main
    smoke_wait_widget_gone "swappedTeamBanner" main

    # "View" opens the member's champion profile; Done closes it.
    smoke_build_teams_member_menu 1 1
    smoke_wait_window "championProfileView"
    smoke_wait_widget "profileHeader" "championProfileView"
    smoke_click "done" "championProfileView"
    smoke_wait_window_gone "championProfileView"
    smoke_click "navigationBack" main
    smoke_wait_widget "contentPicker" main

    smoke_click "contentCard-hydra" main
    smoke_wait_widget "teamRow-0" main
    smoke_wait_widget "hydraTeamPlan" main
    smoke_click "navigationBack" main
    smoke_wait_widget "contentPicker" main
}

smoke_build_teams_swap_option() {
    awk '$1 == "widget" && $2 ~ /^swapOption-/ && $3 == "swapSheet" { print $2; found = 1; exit } END { exit !found }' \
        "$smoke_work/snapshot"
}

smoke_step "Build: Clan Boss and Hydra teams, a member locked, a swap applied and undone" smoke_build_teams_main_path

# Whether the Clan Boss list shows its top: the header's top at the list's top.
smoke_build_teams_list_at_top() {
    local header list
    header=$(smoke_widget_in_snapshot "resultsTop" main | awk '{ print $2 }') || return 1
    list=$(smoke_widget_in_snapshot "recommendationList" main | awk '{ print $2 }') || return 1
    [ "$header" -eq "$list" ]
}

smoke_build_teams_left_out() {
    smoke_click "macSection-Build" main
    smoke_wait_widget "contentPicker" main
    smoke_click "contentCard-clan_boss" main
    smoke_wait_widget "teamCard-0" main
    smoke_wait_widget_gone "recommendationUpdating" main
    smoke_scroll_until "no \"This team didn't work\" came wholly into view" main "" \
        smoke_wholly_inside "verdictDidNotWork" main
    smoke_click "verdictDidNotWork" main
    smoke_wait_widget "bringBackLineup" main
    smoke_wait_widget_gone "recommendationUpdating" main
    smoke_wait_until "the list did not scroll to its top after the verdict" smoke_build_teams_list_at_top
    smoke_wait_until "the focus is not on \"Bring back\"" smoke_focus_on main bringBackLineup
    smoke_wholly_inside "bringBackLineup" main || smoke_fail "\"Bring back\" is not wholly in view"
    smoke_key main space
    smoke_wait_widget_gone "bringBackLineup" main
    smoke_wait_widget_gone "recommendationUpdating" main
    smoke_click "navigationBack" main
    smoke_wait_widget "contentPicker" main
}

smoke_step "Build: a team marked as not working shows the list's top with the focus on Bring back" smoke_build_teams_left_out
