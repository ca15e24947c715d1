# The Build section on a roster still too small for Clan Boss: a 300-copy capture of the smoke
# roster's account, imported with velquarine-tool while the first-run entry is open, turns the
# page into the recommendation screen, which shows ranked teams. After live reading was paused,
# so that no capture read later takes the 300 copies away again.

# A generated account of 300 copies, made the smoke roster's account and captured after the
# roster's last capture, so that the import adds to the roster the program shows.
smoke_build_write_300_copies() {
    local maker account last captured
    # A test generator, never installed: the install test names the build tree's.
    maker="${VQ_MAKE_CAPTURE:-$(dirname "$VQ_TOOL")/make-research-capture}"
    [ -x "$maker" ] || smoke_fail "make-research-capture is not built beside velquarine-tool (or named by VQ_MAKE_CAPTURE)"
    account=$(smoke_roster_account)
    [ -n "$account" ] || smoke_fail "roster.store is linked to no account"
    last=$("$VQ_TOOL" roster list --data-dir "$SMOKE_DATA_FOLDER" | sed -n 's/^last import: .*, captured at \([0-9]*\).*/\1/p')
    captured=$(date +%s)
    [ "$captured" -gt "${last:-0}" ] || captured=$((last + 1))
    "$maker" 300 | sed -e "s/\"accountID\":\"[^\"]*\"/\"accountID\":\"$account\"/" \
        -e "s/\"capturedAt\":1754000000,/\"capturedAt\":$captured,/" >"$smoke_work/capture-300.json" ||
        smoke_fail "make-research-capture failed"
}

smoke_build_ranked_teams() {
    smoke_click "macSection-Build" main
    smoke_wait_widget "contentPicker" main
    smoke_click "contentCard-clan_boss" main
    smoke_wait_widget "rosterEntry" main
    smoke_build_write_300_copies
    "$VQ_TOOL" roster import "$smoke_work/capture-300.json" --data-dir "$SMOKE_DATA_FOLDER" \
        >"$smoke_work/import-300.log" 2>&1 ||
        smoke_fail "velquarine-tool roster import of 300 copies failed: $(cat "$smoke_work/import-300.log")"
    # The open page follows the stored roster: the entry gives way to the recommendations.
    smoke_wait_widget "recommendationView" main
    smoke_wait_widget "recommendationList" main
    smoke_wait_widget "teamRow-0" main
    smoke_wait_widget "teamCard-0" main
    smoke_click "navigationBack" main
    smoke_wait_widget "contentPicker" main
}

smoke_step "Build: 300 imported copies turn the page into ranked teams" smoke_build_ranked_teams
