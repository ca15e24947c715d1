# Team setup on the recommendation screen the Build steps left with 300 copies: Clan Boss battle
# settings typed and applied (kept in the program's settings), an attempt recorded for the top
# team, listed when the sheet opens again and exported through the file dialog to a file that
# holds the record; then Arena Offense with one enemy champion picked from the list and one from
# a search, which shows its results from the list's top however far the list was scrolled.
smoke_team_setup_first() {
    # $1: a name prefix, $2: the window; prints the first widget of that prefix in view.
    awk -v prefix="$1" -v window="$2" '$1 == "widget" && index($2, prefix) == 1 && $3 == window { print $2; found = 1; exit }
        END { exit !found }' "$smoke_work/snapshot"
}

# Clicks "Record battle result" until the sheet opens: a click while a run works is ignored.
smoke_team_setup_open_record() {
    local tries=0
    while :; do
        smoke_click "recordBattleResult" main
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            sleep 0.3
            smoke_snapshot
            smoke_window_in_snapshot "battleRecord" >/dev/null && return 0
        done
        tries=$((tries + 1))
        [ $tries -ge 20 ] && smoke_fail "Record battle result never opened \"battleRecord\""
    done
}

# Scrolls the recommendation list down until the named widget is wholly in view.
smoke_team_setup_scroll_to() {
    local tries=0 x y w h xid
    smoke_wait_widget "recommendationList" main
    read -r x y w h < <(smoke_widget_in_snapshot "recommendationList" main)
    read -r xid _ < <(smoke_window_in_snapshot main)
    until smoke_widget_in_snapshot "$1" main >/dev/null; do
        tries=$((tries + 1))
        [ $tries -gt 60 ] && smoke_fail "\"$1\" did not come into view as the list scrolled"
        xdotool mousemove --window "$xid" $((x + w / 2)) $((y + h / 2)) click --repeat 3 5
        sleep 0.2
        smoke_snapshot
    done
    # Seen at the list's lower edge: one more step brings it in whole.
    xdotool mousemove --window "$xid" $((x + w / 2)) $((y + h / 2)) click 5
    sleep 0.2
}

smoke_team_setup_open() {
    smoke_click "macSection-Build" main
    smoke_wait_widget "contentPicker" main
    smoke_click "contentCard-$1" main
    smoke_wait_widget "recommendationView" main
    smoke_wait_widget "teamRow-0" main
}

smoke_team_setup_settings_kept() {
    grep -q '^encounterContext\.clan_boss=.*bossSpeed[^0-9]*250' "$XDG_CONFIG_HOME/Velquarine Revarezuv/Velquarine.conf" 2>/dev/null
}

smoke_team_setup_encounter() {
    smoke_team_setup_open clan_boss
    smoke_click "editEncounterSettings" main
    smoke_wait_window "encounterSettings"
    smoke_click "encounterBossSpeed" "encounterSettings"
    smoke_type "encounterSettings" "250"
    smoke_click "applyEncounterSettings" "encounterSettings"
    smoke_wait_window_gone "encounterSettings"
    smoke_wait_until "the Clan Boss battle settings were not kept" smoke_team_setup_settings_kept
}

smoke_team_setup_exported() {
    grep -q 'velquarine_team_battle_evidence' "$smoke_work/exported-attempt.json" 2>/dev/null &&
        grep -q 'most damage' "$smoke_work/exported-attempt.json"
}

smoke_team_setup_record_battle() {
    smoke_wait_widget "teamRow-0" main
    # The run for the new settings ends before a battle can be recorded.
    smoke_wait_widget_gone "recommendationUpdating" main
    smoke_team_setup_scroll_to "recordBattleResult"
    smoke_wait_until "Record battle result stayed disabled" smoke_widget_enabled "recordBattleResult" main
    smoke_team_setup_open_record
    smoke_click "battleGoal" "battleRecord"
    smoke_type "battleRecord" "most damage"
    smoke_click "saveBattleAttempt" "battleRecord"
    smoke_wait_window_gone "battleRecord"

    # Opened again (once the run the new record started has ended), the sheet lists the
    # attempt; expanded, it offers its export.
    smoke_wait_widget_gone "recommendationUpdating" main
    smoke_wait_until "Record battle result stayed disabled" smoke_widget_enabled "recordBattleResult" main
    smoke_team_setup_open_record
    smoke_wait_until "the saved attempt was not listed" smoke_team_setup_first "battleAttempt-" "battleRecord"
    smoke_click "$(smoke_team_setup_first "battleAttempt-" "battleRecord")" "battleRecord"
    smoke_wait_until "the attempt offered no export" smoke_team_setup_first "exportBattleAttempt-" "battleRecord"
    smoke_click "$(smoke_team_setup_first "exportBattleAttempt-" "battleRecord")" "battleRecord"
    smoke_wait_window "QFileDialog"
    smoke_click "fileNameEdit" "QFileDialog"
    smoke_key "QFileDialog" ctrl+a
    smoke_type "QFileDialog" "$smoke_work/exported-attempt.json"
    smoke_key "QFileDialog" Return
    smoke_wait_window_gone "QFileDialog"
    smoke_wait_until "the exported file does not hold the attempt" smoke_team_setup_exported
    smoke_click "closeBattleRecord" "battleRecord"
    smoke_wait_window_gone "battleRecord"
    smoke_click "navigationBack" main
    smoke_wait_widget "contentPicker" main
}

smoke_team_setup_arena_opponent() {
    smoke_team_setup_open arena_offense
    smoke_click "editEnemyTeam" main
    smoke_wait_window "arenaOpponentPicker"
    smoke_wait_until "the picker listed no champion" smoke_team_setup_first "championRow-" "arenaOpponentPicker"
    local row
    row=$(smoke_team_setup_first "championRow-" "arenaOpponentPicker")
    smoke_click "$row" "arenaOpponentPicker"
    smoke_wait_widget "selectedEnemy-${row#championRow-}" "arenaOpponentPicker"
    # Scrolled far down the catalogue, a search shows its results from the list's top, under the
    # Selected section.
    smoke_scroll_until "the chosen enemy stayed in view" "arenaOpponentPicker" 8 \
        smoke_not smoke_widget_in_snapshot "selectedEnemy-${row#championRow-}" "arenaOpponentPicker"
    smoke_click "enemySearch" "arenaOpponentPicker"
    smoke_type "arenaOpponentPicker" "ka" "enemySearch"
    smoke_wait_until "the search \"ka\" left the list scrolled down" \
        smoke_widget_in_snapshot "selectedEnemy-${row#championRow-}" "arenaOpponentPicker"
    # A choice from a search empties it and lists the whole catalogue again.
    smoke_type "arenaOpponentPicker" "el"
    smoke_wait_until "\"enemySearch\" did not come to hold \"kael\"" smoke_field_holds "enemySearch" "kael" "arenaOpponentPicker"
    # Clicked as soon as it shows: the last keystroke moved the rows, and the row in view is
    # the one chosen.
    smoke_click "championRow-kael" "arenaOpponentPicker"
    smoke_wait_widget "selectedEnemy-kael" "arenaOpponentPicker"
    smoke_wait_until "choosing Kael did not empty the search" smoke_field_holds "enemySearch" "" "arenaOpponentPicker"
    smoke_wait_widget "$row" "arenaOpponentPicker"
    smoke_click "done" "arenaOpponentPicker"
    smoke_wait_window_gone "arenaOpponentPicker"
    smoke_wait_widget "clearEnemyTeam" main
    smoke_click "navigationBack" main
    smoke_wait_widget "contentPicker" main
}

smoke_step "Team setup: Clan Boss battle settings applied and kept" smoke_team_setup_encounter
smoke_step "Team setup: a battle recorded, listed and exported to a file" smoke_team_setup_record_battle
smoke_step "Team setup: Arena Offense with enemy champions picked from the list and from a search" smoke_team_setup_arena_opponent
