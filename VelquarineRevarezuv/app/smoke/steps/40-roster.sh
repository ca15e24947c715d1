# The Roster section: a champion not on the roster is found by name (the search and its row
# staying as a capture read live lands in the roster), added (the list is the roster again, the
# champion at its head above one the search did not show, checked on the second addition) and
# taken back with Ctrl+Z, then added again; its profile opens the champion detail, where it is
# locked for Dragon and its copy rated, and Save writes both into roster.store. The roster the
# earlier steps left is not known here: the champion is the first of the catalogue the roster
# does not hold.
smoke_roster_pick_unowned() {
    "$VQ_TOOL" roster list --data-dir "$SMOKE_DATA_FOLDER" | sed -n 's/^\([a-z0-9_]*\): rank .*/\1/p' \
        >"$smoke_work/roster-owned.txt" || smoke_fail "velquarine-tool roster list failed"
    # A plain name types the same on every keyboard layout xdotool may meet.
    "$VQ_TOOL" find | awk -F '\t' 'NR == FNR { owned[$1] = 1; next }
        !($1 in owned) && $2 ~ /^[A-Za-z]+( [A-Za-z]+)*$/ { print; exit }' "$smoke_work/roster-owned.txt" - \
        >"$smoke_work/roster-pick.txt"
    [ -s "$smoke_work/roster-pick.txt" ] || smoke_fail "every catalogue champion is on the roster"
    IFS=$'\t' read -r smoke_roster_id smoke_roster_name <"$smoke_work/roster-pick.txt"
}

smoke_roster_row_of_pick_is_saved() {
    "$VQ_TOOL" roster list --data-dir "$SMOKE_DATA_FOLDER" | grep -q "^$smoke_roster_id: .*rated $1.*locked for dragon"
}

# The champions whose rows are in view in the last snapshot, top first.
smoke_roster_rows_in_view() {
    awk '$1 == "widget" && $3 == "main" && $2 ~ /^championRow-/ { print $5, substr($2, 13) }' "$smoke_work/snapshot" |
        sort -n | cut -d ' ' -f 2
}

smoke_roster_has_rows() { [ -n "$(smoke_roster_rows_in_view)" ]; }

# The topmost champion of the roster as it showed before the search (in roster-top.txt) whose row
# the search results in view do not show: after an addition the roster's row of it, just below the
# new champion, is what shows that the list is back on the roster.
smoke_roster_pick_unlisted() {
    local id
    smoke_snapshot
    while read -r id; do
        smoke_widget_in_snapshot "championRow-$id" main >/dev/null || {
            smoke_roster_unlisted=$id
            return 0
        }
    done <"$smoke_work/roster-top.txt"
    smoke_fail "every champion of the roster in view is among the results for \"$smoke_roster_name\""
}

# After an addition: the field is empty, and the list shows the roster with the new champion
# above the one the search did not show.
smoke_roster_shows_roster_after_add() {
    local added unlisted
    smoke_field_holds rosterSearch "" main || return 1
    read -r _ added _ < <(smoke_widget_in_snapshot "championRow-$smoke_roster_id" main) || return 1
    read -r _ unlisted _ < <(smoke_widget_in_snapshot "championRow-$smoke_roster_unlisted" main) || return 1
    [ "$added" -lt "$unlisted" ]
}

smoke_roster_main_path() {
    smoke_roster_pick_unowned
    smoke_click "macSection-Roster" main
    smoke_wait_widget "rosterBrowserView" main
    smoke_wait_widget "syncRosterFromRAID" main

    smoke_wait_until "no champion row of the roster in view" smoke_roster_has_rows
    smoke_roster_rows_in_view >"$smoke_work/roster-top.txt"
    smoke_click "rosterSearch" main
    smoke_type main "$smoke_roster_name" rosterSearch   # the list has settled on the whole name
    # A capture saved into the roster while the player searches keeps the search and its row.
    smoke_wait_capture_lands "while the roster is searched"
    smoke_wait_until "the roster search lost its text as a capture landed" \
        smoke_field_holds rosterSearch "$smoke_roster_name" main
    smoke_roster_pick_unlisted
    smoke_click "championRow-$smoke_roster_id" main
    # Ctrl+Z at once: the toast, and with it the undo, goes after 4 s, which a busy machine can
    # spend on the checks below.
    smoke_wait_widget "championAddedToast" main
    smoke_key main ctrl+z
    smoke_wait_widget_gone "championAddedToast" main
    smoke_wait_widget_gone "championRow-$smoke_roster_id" main   # back to the roster, without it

    # Added again, it heads the roster; a click opens its profile.
    smoke_click "rosterSearch" main
    smoke_type main "$smoke_roster_name" rosterSearch   # the list has settled on the whole name
    smoke_click "championRow-$smoke_roster_id" main
    smoke_wait_widget "championAddedToast" main
    # The addition clears the search: the roster is back, the new champion at its head.
    smoke_wait_until "the list kept the search results after the addition (no row of $smoke_roster_unlisted below $smoke_roster_id)" \
        smoke_roster_shows_roster_after_add
    smoke_click "championRow-$smoke_roster_id" main
    smoke_wait_window "championProfileView"
    # The roster section sits below the skills, out of view on a laptop's screen.
    smoke_scroll_into_view "profileEditRosterSettings" "championProfileView"
    smoke_click "profileEditRosterSettings" "championProfileView"
    smoke_wait_window "rosterChampionDetail"
    smoke_scroll_into_view "lockToggle-dragon" "rosterChampionDetail"
    smoke_click "lockToggle-dragon" "rosterChampionDetail"
    # The rating menu opens as a popup holding the keyboard: one down from "Usable" is "Strong".
    smoke_scroll_into_view "readinessPicker-0" "rosterChampionDetail"
    smoke_click "readinessPicker-0" "rosterChampionDetail"
    sleep 0.5
    xdotool key --clearmodifiers Down Return
    smoke_click "save" "rosterChampionDetail"
    smoke_wait_window_gone "rosterChampionDetail"
    smoke_wait_until "roster.store does not hold the lock and the rating" smoke_roster_row_of_pick_is_saved strong
    smoke_click "done" "championProfileView"
    smoke_wait_window_gone "championProfileView"
}

smoke_step "Roster: search, add and undo, lock a champion and rate its copy" smoke_roster_main_path
