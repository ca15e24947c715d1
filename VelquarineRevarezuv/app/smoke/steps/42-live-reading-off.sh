# Live reading paused and the fake game ended: the steps after this one import a capture of
# their own into the roster, which a capture read live after it would take apart again, and
# Open Plarium Play needs RAID not running.
smoke_live_reading_off() {
    [ -n "$smoke_fake_game_pid" ] || return 0
    smoke_click "macSection-Account & Sync" main
    smoke_click "pauseReading" main
    smoke_wait_widget "startLiveReader" main
    smoke_stop_fake_game
}
smoke_step "Account & Sync: live reading paused, the fake game ended" smoke_live_reading_off
