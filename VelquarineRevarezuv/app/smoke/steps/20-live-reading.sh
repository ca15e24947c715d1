# Live reading: with the fake game running as RAID (started before the program, its account the
# smoke roster's), "Start reading RAID account" captures it, and reading stays on for the
# first-run entry, Find and Roster, so that a capture lands in roster.store every 15 s while the
# player works there; each of those steps waits for one to land and checks that the screen
# stayed as the player left it. Without the fake game (the install test names none), nothing
# is turned on.
smoke_live_reading_on() {
    [ -n "$smoke_fake_game_pid" ] || return 0
    smoke_click "macSection-Account & Sync" main
    smoke_wait_widget "accountView" main
    # The button is enabled once the program has seen the game running.
    smoke_wait_until "\"startLiveReader\" was not enabled (RAID not seen running)" smoke_widget_enabled "startLiveReader" main
    smoke_click "startLiveReader" main
    smoke_wait_widget "pauseReading" main
    smoke_wait_widget "capturedAccountName" main   # the first capture was read
}
smoke_step "Account & Sync: live reading of the running game stays on" smoke_live_reading_on
