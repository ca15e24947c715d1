# The Build section: a content card opens the first-run roster entry while the roster fields
# fewer champions than the content's team (the smoke roster holds two), where a tap on a
# suggestion adds it and Ctrl+Z takes it back, the row staying where it is; a 300-copy capture of
# the same account imported with velquarine-tool while the page is open turns it into the
# recommendation screen, which shows ranked teams.
smoke_build_first_run_entry() {
    smoke_click "macSection-Build" main
    smoke_wait_widget "contentPicker" main
    smoke_click "contentCard-clan_boss" main
    smoke_wait_widget "teamBuilder-clan_boss" main
    smoke_wait_widget "rosterEntry" main
    smoke_wait_widget "progressHeader" main

    smoke_wait_until "the entry suggested no champion" smoke_build_first_suggestion
    local row before
    row=$(smoke_build_first_suggestion)
    before=$(smoke_widget_in_snapshot "$row" main)
    smoke_click "$row" main
    smoke_wait_widget "championAddedToast" main
    [ "$(smoke_widget_in_snapshot "$row" main)" = "$before" ] ||
        smoke_fail "the tapped row moved: $before, then $(smoke_widget_in_snapshot "$row" main)"
    smoke_key main ctrl+z
    smoke_wait_widget_gone "championAddedToast" main
}

# The first champion row on screen.
smoke_build_first_suggestion() {
    awk '$1 == "widget" && $2 ~ /^championRow-/ && $3 == "main" { print $2; found = 1; exit } END { exit !found }' \
        "$smoke_work/snapshot"
}

# A generated account of 300 copies, made the smoke roster's account and captured after it, so
# that the import adds to the roster the program shows.
smoke_build_write_300_copies() {
    local maker account
    # A test generator, never installed: the install test names the build tree's.
    maker="${VQ_MAKE_CAPTURE:-$(dirname "$VQ_TOOL")/make-research-capture}"
    [ -x "$maker" ] || smoke_fail "make-research-capture is not built beside velquarine-tool (or named by VQ_MAKE_CAPTURE)"
    account=$(grep -o '"accountID": *"[^"]*"' "$VQ_SOURCE_DIR/RaidCore/testing/data/capture_small.json" |
        sed 's/.*: *"\(.*\)"/\1/')
    "$maker" 300 | sed -e "s/\"accountID\":\"[^\"]*\"/\"accountID\":\"$account\"/" \
        -e 's/"capturedAt":1754000000,/"capturedAt":1754000050,/' >"$smoke_work/capture-300.json" ||
        smoke_fail "make-research-capture failed"
}

smoke_build_ranked_teams() {
    smoke_build_write_300_copies
    "$VQ_TOOL" roster import "$smoke_work/capture-300.json" --data-dir "$SMOKE_DATA_FOLDER" --now 1754000100 \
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

smoke_step "Build: a content card opens the first-run roster entry" smoke_build_first_run_entry
smoke_step "Build: 300 imported copies turn the page into ranked teams" smoke_build_ranked_teams
