# The screenshot import: Roster → Import roster screenshots, two generated screenshots of the
# champion grid picked through the file dialog (the path typed into it), checked, scanned,
# every new card selected in the review and added; the roster file then holds them.

# Roster → Import screenshots, the two pages in the folder $1 picked through the file dialog, until the
# second page's row shows (the scaled start uses it too).
smoke_pick_two_screenshots() {
    smoke_click "macSection-Roster" main
    smoke_click "rosterImportScreenshots" main
    smoke_wait_window "rosterImportView"
    smoke_click "importPickScreenshots" "rosterImportView"
    smoke_wait_window "openFilesDialog"
    smoke_type "openFilesDialog" "\"$1/roster-1.jpg\" \"$1/roster-2.jpg\""
    smoke_key "openFilesDialog" Return
    smoke_wait_window_gone "openFilesDialog"
    smoke_wait_widget "captureRow-1" "rosterImportView"
}
smoke_import_roster_count() {
    "$VQ_TOOL" roster list --data-dir "$SMOKE_DATA_FOLDER" | sed -n 's/^\([0-9]*\) champions\{0,1\}$/\1/p'
}
smoke_import_main_path() {
    local maker shots before after code
    # A test generator, never installed: the install test names the build tree's.
    maker="${VQ_MAKE_SCREENSHOTS:-$(dirname "$VQ_TOOL")/make-roster-screenshots}"
    [ -x "$maker" ] || smoke_fail "make-roster-screenshots is not built beside velquarine-tool (or named by VQ_MAKE_SCREENSHOTS)"
    shots="$smoke_work/screenshots"
    # Champions the roster holds now are left off the screenshots, so every card is new.
    "$VQ_TOOL" roster list --data-dir "$SMOKE_DATA_FOLDER" | sed -n 's/^\([a-z0-9_]*\): rank .*/\1/p' \
        >"$smoke_work/owned-ids"
    "$maker" "$shots" --skip "$smoke_work/owned-ids" >"$smoke_work/screenshots.log" 2>&1
    code=$?
    if [ $code -eq 77 ]; then
        smoke_log "SKIP the import step: $(cat "$smoke_work/screenshots.log")"
        return 0
    fi
    [ $code -eq 0 ] || smoke_fail "make-roster-screenshots failed: $(cat "$smoke_work/screenshots.log")"
    before=$(smoke_import_roster_count)

    smoke_pick_two_screenshots "$shots"
    smoke_wait_widget "captureGridFound" "rosterImportView"
    smoke_click "importScan" "rosterImportView"
    smoke_wait_window "rosterImportReview"
    smoke_click "reviewSelectAllNew" "rosterImportReview"
    smoke_click "reviewAdd" "rosterImportReview"
    smoke_wait_widget "importUndo" "rosterImportReview"
    after=$(smoke_import_roster_count)
    [ "$after" -gt "$before" ] || smoke_fail "the import added nothing to the roster file ($before champions before, $after after)"
    smoke_click "done" "rosterImportReview"
    smoke_wait_window_gone "rosterImportReview"
    smoke_wait_window_gone "rosterImportView"
}
smoke_step "Import: pick two screenshots, scan, review and add the new champions" smoke_import_main_path
