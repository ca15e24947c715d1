# Account & Sync: "Open Plarium Play" starts the program of the launcher's desktop entry through
# the launch helper shipped with velquarine (beside it in the build tree, in libexec/velquarine
# installed). Only in a private PID namespace, where no other test's fake game makes RAID look
# running.
smoke_plarium_marker=$smoke_work/plarium-play-started
smoke_open_plarium_play() {
    local width
    smoke_click "macSection-Account & Sync" main
    smoke_wait_widget "sectionStack-Account & Sync" main
    # The page is where the earlier steps left it, low down: "RAID isn't running" appeared above
    # the view when the game ended, and the page kept what was in view in its place.
    read -r _ width _ < <(smoke_window_in_snapshot main)
    smoke_scroll_up_until "\"openPlariumPlay\" did not come wholly into view" main $((width - 40)) \
        smoke_wholly_inside openPlariumPlay main
    smoke_click openPlariumPlay main
    smoke_wait_until "Plarium Play's program was not started" test -e "$smoke_plarium_marker"
}
if [ "${VQ_PRIVATE_PIDS:-0}" = 1 ]; then
    mkdir -p "$XDG_DATA_HOME/applications"
    printf '[Desktop Entry]\nType=Application\nName=Plarium Play\nExec=touch %s\n' "$smoke_plarium_marker" \
        >"$XDG_DATA_HOME/applications/plarium-play.desktop"
    smoke_step "Open Plarium Play starts the launcher through the launch helper" smoke_open_plarium_play
else
    smoke_log "not run here: Open Plarium Play (no private PID namespace; another test's fake game may be running)"
fi
