# The Find section: a preset lists the roster's champions that fit, a result opens its profile
# and Done closes it, Tab goes from the ability picker's search past "Clear selected abilities"
# into the abilities, the ability search narrows the picker as the player types (and stays as
# typed while a capture read live lands in the roster), and a champion added from the whole
# collection is taken back with Ctrl+Z.
smoke_find_first_add_button() {
    awk '$1 == "widget" && $2 ~ /^finderAdd-/ && $3 == "main" { print $2; found = 1; exit } END { exit !found }' \
        "$smoke_work/snapshot"
}
# The first result card on screen: the roster the earlier steps left is not known here.
smoke_find_first_result() {
    awk '$1 == "widget" && $2 ~ /^finderResult-/ && $3 == "main" { print $2; found = 1; exit } END { exit !found }' \
        "$smoke_work/snapshot"
}
smoke_find_main_path() {
    smoke_click "macSection-Find" main
    smoke_wait_widget "championFinderView" main
    smoke_click "finderPreset-Poison damage" main
    smoke_wait_until "the preset found no champion" smoke_find_first_result
    smoke_click "$(smoke_find_first_result)" main
    smoke_wait_window "championProfileView"
    smoke_wait_widget "profileHeader" "championProfileView"
    smoke_click "done" "championProfileView"
    smoke_wait_window_gone "championProfileView"

    smoke_click "finderAddAbility" main
    smoke_wait_window "finderEffectPicker"
    # The preset's abilities are chosen: "Clear selected abilities" stands above the rows, a stop
    # of its own, and the next Tab reaches the abilities.
    smoke_wait_until "the ability picker did not open on its search" smoke_focus_on "finderEffectPicker" "abilitySearchField"
    smoke_key "finderEffectPicker" Tab
    smoke_wait_until "Tab from the ability search did not reach \"Clear selected abilities\"" \
        smoke_focus_on "finderEffectPicker" "clearSelectedAbilities"
    smoke_key "finderEffectPicker" Tab
    smoke_wait_until "Tab from \"Clear selected abilities\" did not reach an ability" \
        smoke_focus_on "finderEffectPicker" "finderEffect-*"
    smoke_click "abilitySearchField" "finderEffectPicker"
    smoke_type "finderEffectPicker" "stun" abilitySearchField
    smoke_wait_widget_gone "finderEffect-freeze" "finderEffectPicker"
    # A capture saved into the roster while the picker is open leaves it open as the player left it.
    smoke_wait_capture_lands "while the ability picker is open"
    smoke_wait_until "the ability search lost its text as a capture landed" \
        smoke_field_holds abilitySearchField "stun" "finderEffectPicker"
    smoke_wait_widget_gone "finderEffect-freeze" "finderEffectPicker"
    smoke_click "finderEffect-stun" "finderEffectPicker"
    smoke_click "done" "finderEffectPicker"
    smoke_wait_window_gone "finderEffectPicker"
    smoke_wait_widget "finderChip-stun" main

    smoke_click "finderScopeAll" main
    smoke_wait_until "no result offered Add" smoke_find_first_add_button
    local add champion
    add=$(smoke_find_first_add_button)
    champion=${add#finderAdd-}
    smoke_click "$add" main
    smoke_wait_widget "championAddedToast" main
    smoke_wait_widget "finderOwned-$champion" main
    smoke_key main ctrl+z
    smoke_wait_widget_gone "championAddedToast" main
    smoke_wait_widget "finderAdd-$champion" main
}
smoke_step "Find: a preset, a profile, the ability search, add and undo" smoke_find_main_path
