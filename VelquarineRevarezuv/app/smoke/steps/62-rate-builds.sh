# Rate builds: the champions the screenshot import just added are not rated, so the roster's
# rating prompt leads to "Rate builds"; the top row's menu is set to Strong from the keyboard and
# Done writes it into roster.store. Without the import's screenshots there is nothing to rate.

# "Y ID H" of the top rating row ("ratingRow-ID#COPY") in the last snapshot.
smoke_rate_top_row() {
    awk '$1 == "widget" && $3 == "rosterRatingSheet" && $2 ~ /^ratingRow-/ { print $5, substr($2, 11), $7 }' \
        "$smoke_work/snapshot" | sort -n | head -n 1 | grep .
}

smoke_rate_row_is_saved() {
    local copies='' i
    for ((i = 0; i < $2; i++)); do copies+="[a-z_]*,"; done
    "$VQ_TOOL" roster list --data-dir "$SMOKE_DATA_FOLDER" | grep -Eq "^$1: .*rated ${copies}strong(,|$| )"
}

smoke_rate_builds_main_path() {
    if [ ! -e "$smoke_work/screenshots/roster-2.jpg" ]; then
        smoke_log "no screenshot import ran: nothing to rate"
        return 0
    fi
    local y identity x h picker xid
    smoke_click "macSection-Roster" main
    smoke_click "ratingPrompt" main
    smoke_wait_window "rosterRatingSheet"
    smoke_wait_until "Rate builds listed no copy" smoke_rate_top_row
    read -r y identity h < <(smoke_rate_top_row)
    # The menu of that row: the one whose middle lies within it.
    picker=$(awk -v top="$y" -v bottom=$((y + h)) '$1 == "widget" && $3 == "rosterRatingSheet" && $2 == "ratingPicker" &&
        $5 + $7 / 2 > top && $5 + $7 / 2 < bottom { print $4 + $6 / 2, $5 + $7 / 2; exit }' "$smoke_work/snapshot")
    [ -n "$picker" ] || smoke_fail "the rating row $identity shows no menu"
    read -r xid _ < <(smoke_window_in_snapshot "rosterRatingSheet")
    read -r x y <<<"$picker"
    xdotool mousemove --window "$xid" $((${x%.*} * SMOKE_SCALE)) $((${y%.*} * SMOKE_SCALE))
    smoke_click_apart
    xdotool click 1
    # The menu opens as a window of its own (unnamed) on "Not rated", holding the keyboard:
    # three down is "Strong".
    smoke_wait_until "the rating menu of $identity did not open" smoke_window_in_snapshot "-"
    xdotool key --clearmodifiers Down Down Down Return
    smoke_wait_until "the rating menu of $identity did not close" smoke_not smoke_window_in_snapshot "-"
    smoke_click "done" "rosterRatingSheet"
    smoke_wait_window_gone "rosterRatingSheet"
    smoke_wait_until "roster.store does not hold Strong for ${identity}" \
        smoke_rate_row_is_saved "${identity%#*}" "${identity##*#}"
}

smoke_step "Rate builds: rate a copy the import added and save it with Done" smoke_rate_builds_main_path
