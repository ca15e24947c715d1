# The Clan Boss page by the keyboard alone: Tab goes from the difficulty pop-up to the first
# affinity chip; Up and Down on the pop-up leave the focus on it while the teams are worked out
# again; Space on a chip leaves it on the chip made again, and the next Tab goes on to the chip
# beside it; Return on "Battle settings" opens the sheet, which Escape closes.

# The name the window's focus line gives (the focused control, or the named widget holding it).
smoke_keyboard_focus() {
    awk -v window="$1" '$1 == "focus" && $2 == window { print $3; found = 1; exit } END { exit !found }' \
        "$smoke_work/snapshot"
}
smoke_keyboard_focus_is() { [ "$(smoke_keyboard_focus "$1")" = "$2" ]; }
smoke_keyboard_wait_focus() {
    smoke_wait_until "the focus of $1 was not on \"$2\" (it was on \"$(smoke_keyboard_focus "$1")\")" \
        smoke_keyboard_focus_is "$1" "$2"
}

# Presses Tab in WINDOW until NAME has the focus, at most 40 times.
smoke_keyboard_tab_to() {
    local press
    for ((press = 0; press < 40; press++)); do
        smoke_snapshot
        smoke_keyboard_focus_is "$1" "$2" && return 0
        smoke_key "$1" Tab
    done
    smoke_fail "Tab never reached \"$2\" in $1"
}

smoke_keyboard_main_path() {
    smoke_click "macSection-Build" main
    smoke_wait_widget "contentPicker" main
    smoke_click "contentCard-clan_boss" main
    smoke_wait_widget "teamRow-0" main
    smoke_wait_widget_gone "recommendationUpdating" main

    # The pop-up clicked and closed again holds the focus.
    smoke_click "clanBossDifficulty" main
    smoke_key main Escape
    smoke_keyboard_wait_focus main "clanBossDifficulty"
    smoke_key main Tab
    smoke_keyboard_wait_focus main "affinity-magic"
    smoke_key main shift+Tab
    smoke_keyboard_wait_focus main "clanBossDifficulty"

    # One step up and back: the stored difficulty ends as it was.
    smoke_key main Up
    smoke_keyboard_wait_focus main "clanBossDifficulty"
    smoke_wait_widget_gone "recommendationUpdating" main
    smoke_keyboard_wait_focus main "clanBossDifficulty"
    smoke_key main Down
    smoke_wait_widget_gone "recommendationUpdating" main
    smoke_keyboard_wait_focus main "clanBossDifficulty"

    # Chosen and cleared again with Space.
    smoke_key main Tab space
    smoke_wait_widget_gone "recommendationUpdating" main
    smoke_keyboard_wait_focus main "affinity-magic"
    smoke_key main space
    smoke_wait_widget_gone "recommendationUpdating" main
    smoke_keyboard_wait_focus main "affinity-magic"
    smoke_key main Tab
    smoke_keyboard_wait_focus main "affinity-spirit"

    smoke_keyboard_tab_to main "editEncounterSettings"
    smoke_key main Return
    smoke_wait_window "encounterSettings"
    smoke_key "encounterSettings" Escape
    smoke_wait_window_gone "encounterSettings"
    smoke_click "navigationBack" main
    smoke_wait_widget "contentPicker" main
}

smoke_step "Build: the Clan Boss page by the keyboard, the focus kept on each control used" smoke_keyboard_main_path
