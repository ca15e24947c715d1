# Team setup on the recommendation screen the Build steps left with 300 copies: Clan Boss battle
# settings typed and applied (kept in the program's settings), an attempt recorded for the top
# team, listed when the sheet opens again and exported through the file dialog to a file that
# holds the record; then Arena Offense with one enemy champion picked.
smoke_team_setup_first() {
    # $1: a name prefix, $2: the window; prints the first widget of that prefix in view.
    awk -v prefix="$1" -v window="$2" '$1 == "widget" && index($2, prefix) == 1 && $3 == window { print $2; found = 1; exit }
        END { exit !found }' "$smoke_work/snapshot"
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
    smoke_click "encounterSettingsButton" main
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
    smoke_click "recordBattle" main
    smoke_wait_window "battleRecord"
    smoke_click "battleGoal" "battleRecord"
    smoke_type "battleRecord" "most damage"
    smoke_click "saveBattleAttempt" "battleRecord"
    smoke_wait_window_gone "battleRecord"

    # Opened again, the sheet lists the attempt; expanded, it offers its export.
    smoke_click "recordBattle" main
    smoke_wait_window "battleRecord"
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
    smoke_click "done" "arenaOpponentPicker"
    smoke_wait_window_gone "arenaOpponentPicker"
    smoke_wait_widget "clearEnemyTeam" main
    smoke_click "navigationBack" main
    smoke_wait_widget "contentPicker" main
}

smoke_step "Team setup: Clan Boss battle settings applied and kept" smoke_team_setup_encounter
smoke_step "Team setup: a battle recorded, listed and exported to a file" smoke_team_setup_record_battle
smoke_step "Team setup: Arena Offense with an enemy champion picked" smoke_team_setup_arena_opponent
