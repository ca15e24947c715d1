# Account & Sync: "Open Plarium Play" starts the program of the launcher's desktop entry through
# the launch helper shipped with velquarine (beside it in the build tree, in libexec/velquarine
# installed). Only in a private PID namespace, where no other test's fake game makes RAID look
# running.
smoke_plarium_marker=$smoke_work/plarium-play-started
smoke_open_plarium_play() {
    smoke_click "macSection-Account & Sync" main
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
