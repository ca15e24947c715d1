# Live reading: with the fake game running as RAID, "Start reading RAID account" captures it,
# and reading stays on for every later step, so captures land every 15 s while the player works
# in Build, Find and Roster. The fake's account is not the smoke roster's, so each capture is
# read, written and shown but its import is refused with a sentence; the roster stays as the
# steps expect it. Without the fake game (the install test names none), nothing is started.
smoke_live_reading_start_enabled() {
    awk '$1 == "widget" && $2 == "startLiveReader" && $3 == "main" && $8 != "disabled" { found = 1; exit }
        END { exit !found }' "$smoke_work/snapshot"
}
smoke_live_reading_on() {
    smoke_start_fake_game || return 0
    smoke_click "macSection-Account & Sync" main
    smoke_wait_widget "accountView" main
    # The button is enabled once the program has seen the game running.
    smoke_wait_until "\"startLiveReader\" was not enabled (RAID not seen running)" smoke_live_reading_start_enabled
    smoke_click "startLiveReader" main
    smoke_wait_widget "pauseReading" main
    smoke_wait_widget "capturedAccountName" main   # the first capture landed
}
smoke_step "Account & Sync: live reading of the running game stays on" smoke_live_reading_on
