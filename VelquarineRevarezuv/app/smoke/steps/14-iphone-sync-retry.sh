# Account & Sync when phone sync cannot start (no keyring on this desktop): "Retry connection",
# clicked with the page scrolled so that it stands low in the window, is disabled while the new
# start runs, and the page stays where it was. Sync is turned off again for the steps after.
smoke_iphone_sync_retry() {
    local width x before after
    smoke_click "macSection-Account & Sync" main
    smoke_wait_widget "sectionStack-Account & Sync" main
    read -r _ width _ < <(smoke_window_in_snapshot main)
    x=$((width - 40))   # over the page, right of its column, clear of the scroll bar
    smoke_scroll_until "\"enableIPhoneSync\" did not come wholly into view" main "$x" smoke_wholly_inside enableIPhoneSync main
    smoke_click enableIPhoneSync main
    smoke_wait_until "neither the running nor the failed block appeared" smoke_sync_started_or_failed
    if ! smoke_widget_in_snapshot syncFailedBlock main >/dev/null; then
        smoke_log "phone sync started (a keyring answers here): no failed start to retry"
    else
        smoke_scroll_until "\"retrySyncConnection\" did not come wholly into view" main "$x" smoke_wholly_inside retrySyncConnection main
        before=$(smoke_widget_in_snapshot syncFailedBlock main)
        smoke_click retrySyncConnection main
        smoke_wait_until "\"Retry connection\" did not come back" smoke_widget_enabled retrySyncConnection main
        after=$(smoke_widget_in_snapshot syncFailedBlock main)
        [ "$after" = "$before" ] || smoke_fail "Retry connection moved the page: the failed block from ($before) to ($after)"
    fi
    smoke_scroll_until "\"turnOffIPhoneSync\" did not come wholly into view" main "$x" smoke_wholly_inside turnOffIPhoneSync main
    smoke_click turnOffIPhoneSync main
    smoke_wait_widget_gone turnOffIPhoneSync main
}

smoke_sync_started_or_failed() {
    smoke_widget_in_snapshot syncFailedBlock main >/dev/null || smoke_widget_in_snapshot syncRunningBlock main >/dev/null
}

smoke_step "Account & Sync: Retry connection leaves the page where it is" smoke_iphone_sync_retry
