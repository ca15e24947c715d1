# Helpers of the real-window smoke test (sourced by smoke_test.sh and the step files).
#
# The program writes what its windows show to $SMOKE_TRACE (VELQUARINE_UI_TRACE): on SIGUSR1 a
# snapshot of every window ("window NAME XID W H min W H [active]", then "focus NAME FOCUSED
# [inside]" for the control that has its focus, or the named widget holding it) and every named widget in
# view ("widget NAME WINDOW X Y W H [disabled]", X and Y inside its window; after a text field's
# line, "text NAME WINDOW TEXT" with the text percent-encoded), ending "snapshot N end". Names are the widgets' object names (the screens' accessibility identifiers) with each
# space written as %20. Every helper that looks at the screen asks for a fresh snapshot; one
# that does not come in time means the window stopped answering.

SMOKE_ANSWER_SECONDS=${SMOKE_ANSWER_SECONDS:-30}   # a live window answers a snapshot within this
SMOKE_APPEAR_SECONDS=${SMOKE_APPEAR_SECONDS:-60}   # a screen appears within this
# The walk's screen: a laptop's, where every window and sheet must fit.
SMOKE_SCREEN=${SMOKE_SCREEN:-1366x768}
# Device pixels per point of the program's windows (its QT_SCALE_FACTOR): the trace gives places
# in points, xdotool takes pixels.
SMOKE_SCALE=1
smoke_steps=()
smoke_step_names=()
smoke_snapshots=0
smoke_app_pid=
smoke_fake_game_pid=
smoke_xvfb_pid=
smoke_window_manager_pid=
smoke_skipped=()
smoke_work=

smoke_log() { echo "smoke: $*"; }

# Registers a step: smoke_step "what it shows" function_name. Steps run in registration order.
smoke_step() {
    smoke_step_names+=("$1")
    smoke_steps+=("$2")
}

smoke_require_tools() {
    local tool
    for tool in Xvfb xdotool; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed (Debian packages xvfb and xdotool; scripts/setup installs them)"
            return 1
        fi
    done
    : "${VQ_APP:?VQ_APP names the velquarine program}" "${VQ_TOOL:?VQ_TOOL names velquarine-tool}"
    : "${VQ_SOURCE_DIR:?VQ_SOURCE_DIR names the repository}"
}

smoke_cleanup() {
    if [ -n "$smoke_app_pid" ] && kill -0 "$smoke_app_pid" 2>/dev/null; then
        kill -KILL "$smoke_app_pid" 2>/dev/null
        wait "$smoke_app_pid" 2>/dev/null
    fi
    smoke_app_pid=
    smoke_stop_fake_game
    smoke_stop_window_manager
    smoke_stop_display
    if [ -n "$smoke_work" ] && [ -z "${SMOKE_KEEP:-}" ]; then rm -rf "$smoke_work"; fi
    [ -n "${SMOKE_KEEP:-}" ] && [ -n "$smoke_work" ] && echo "smoke: files kept in $smoke_work"
    smoke_work=
}

# Reports the failure with what the program printed and the last snapshot, and exits 1.
smoke_fail() {
    echo "FAIL: $*"
    smoke_show_reports
    if [ -n "$smoke_work" ]; then
        echo "--- program output (last 40 lines)"
        tail -n 40 "$smoke_work/app.log" 2>/dev/null
        echo "--- last snapshot"
        cat "$smoke_work/snapshot" 2>/dev/null
    fi
    smoke_cleanup
    exit 1
}

# Prints any sanitizer report (an error of AddressSanitizer, LeakSanitizer or UBSan); true when
# there was one.
smoke_show_reports() {
    local found=1 report
    for report in "$smoke_work"/sanitizer.*; do
        [ -e "$report" ] || continue
        grep -qE "ERROR: |runtime error:" "$report" || continue
        echo "--- sanitizer report $report"
        cat "$report"
        found=0
    done
    return $found
}

# Starts a private X server of one screen, WxH, without a window manager: smoke_start_display WxH.
# It takes the first free display number, or SMOKE_DISPLAY's where that is set (a number kept for
# one person's runs on a machine that others share).
smoke_start_display() {
    rm -f "$smoke_work/display"
    Xvfb ${SMOKE_DISPLAY:+":$SMOKE_DISPLAY"} -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$smoke_work/display" \
        >"$smoke_work/xvfb.log" 2>&1 &
    smoke_xvfb_pid=$!
    local waited=0
    while [ ! -s "$smoke_work/display" ]; do
        kill -0 "$smoke_xvfb_pid" 2>/dev/null || smoke_fail "Xvfb did not start: $(cat "$smoke_work/xvfb.log")"
        [ $waited -ge 100 ] && smoke_fail "Xvfb gave no display within 10 s"
        sleep 0.1
        waited=$((waited + 1))
    done
    export DISPLAY=:$(head -n 1 "$smoke_work/display")
    smoke_log "Xvfb on $DISPLAY, screen $1"
}

# A part of the walk that cannot run here: said now, and the test ends skipped (77) once every
# step that could run has passed.
smoke_skip_part() {
    echo "SKIP: $*"
    smoke_skipped+=("$*")
}

# Starts openbox on the private display, for a step that needs a window manager's activation
# (the window the player clicks becomes the active one), and waits until it has taken the main
# window and made it active; false, with the part skipped, where openbox is missing:
# smoke_start_window_manager "WHAT THE STEP CHECKS". The rest of the walk runs without one.
smoke_start_window_manager() {
    if ! command -v openbox >/dev/null 2>&1; then
        smoke_skip_part "openbox is not installed (Debian package openbox; scripts/setup installs it), so $1 went unchecked"
        return 1
    fi
    local xid deadline=$((SECONDS + SMOKE_APPEAR_SECONDS))
    smoke_wait_window main
    read -r xid _ < <(smoke_window_in_snapshot main)
    openbox --sm-disable >"$smoke_work/openbox.log" 2>&1 &
    smoke_window_manager_pid=$!
    # xdotool asks the window manager to activate a window only once one says it can.
    until timeout 10 xdotool windowactivate --sync "$xid" >/dev/null 2>&1; do
        kill -0 "$smoke_window_manager_pid" 2>/dev/null || smoke_fail "openbox ended: $(cat "$smoke_work/openbox.log")"
        [ $SECONDS -ge $deadline ] && smoke_fail "openbox did not activate the main window within ${SMOKE_APPEAR_SECONDS} s"
        sleep 0.2
    done
    smoke_log "openbox runs on $DISPLAY"
}

smoke_stop_window_manager() {
    [ -n "$smoke_window_manager_pid" ] || return 0
    kill "$smoke_window_manager_pid" 2>/dev/null
    wait "$smoke_window_manager_pid" 2>/dev/null
    smoke_window_manager_pid=
}

smoke_stop_display() {
    [ -n "$smoke_xvfb_pid" ] || return 0
    kill "$smoke_xvfb_pid" 2>/dev/null
    wait "$smoke_xvfb_pid" 2>/dev/null
    smoke_xvfb_pid=
}

smoke_setup() {
    smoke_work=$(mktemp -d)
    trap smoke_cleanup EXIT
    mkdir -p "$smoke_work/home" "$smoke_work/data" "$smoke_work/config" "$smoke_work/cache"
    mkdir -m 700 "$smoke_work/runtime"
    export HOME=$smoke_work/home XDG_DATA_HOME=$smoke_work/data XDG_CONFIG_HOME=$smoke_work/config
    export XDG_CACHE_HOME=$smoke_work/cache XDG_RUNTIME_DIR=$smoke_work/runtime
    unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=1
    export SMOKE_TRACE=$smoke_work/trace
    export VELQUARINE_UI_TRACE=$SMOKE_TRACE
    # Sanitizer reports go to files the test reads; a crash still aborts the program.
    export ASAN_OPTIONS="${ASAN_OPTIONS:-}:log_path=$smoke_work/sanitizer"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-}:log_path=$smoke_work/sanitizer"
    export LSAN_OPTIONS="${LSAN_OPTIONS:-}:suppressions=$smoke_dir/lsan_suppressions.txt:print_suppressions=0"

    smoke_start_display "$SMOKE_SCREEN"

    # The roster a player has after one import: with the fake game running, of the account it
    # presents (read with velquarine-tool, as the README's try does), so that live reading's
    # captures land in it; without it, of a small capture.
    SMOKE_DATA_FOLDER="$XDG_DATA_HOME/Velquarine Revarezuv"
    mkdir -m 700 -p "$SMOKE_DATA_FOLDER"
    local capture=$VQ_SOURCE_DIR/RaidCore/testing/data/capture_small.json now=(--now 1754000100)
    if smoke_start_fake_game; then
        capture=$smoke_work/fake-account.json
        now=()
        "$VQ_TOOL" capture-game --out "$capture" >"$smoke_work/capture-game.log" 2>&1 ||
            smoke_fail "velquarine-tool capture-game did not read the fake game: $(cat "$smoke_work/capture-game.log")"
    fi
    "$VQ_TOOL" roster import "$capture" --data-dir "$SMOKE_DATA_FOLDER" "${now[@]}" >"$smoke_work/import.log" 2>&1 ||
        smoke_fail "velquarine-tool roster import failed: $(cat "$smoke_work/import.log")"
}

# The account roster.store is linked to, as velquarine-tool lists it.
smoke_roster_account() {
    "$VQ_TOOL" roster list --data-dir "$SMOKE_DATA_FOLDER" | sed -n 's/^last import: revision .* (\([^ ()]*\)), captured at .*/\1/p'
}

# Starts the fake game (start-fake-raid, named by VQ_START_FAKE_RAID) as the running RAID, for
# live reading to capture while the steps run; false, with the reason, when it is not named.
smoke_start_fake_game() {
    if [ -z "${VQ_START_FAKE_RAID:-}" ]; then
        smoke_log "no fake game (VQ_START_FAKE_RAID is not set): the steps run without live reading"
        return 1
    fi
    "$VQ_START_FAKE_RAID" "$smoke_work/fake-raid" >"$smoke_work/fake-raid.log" 2>&1 &
    smoke_fake_game_pid=$!
    local deadline=$((SECONDS + SMOKE_APPEAR_SECONDS))
    until grep -q "runs as process" "$smoke_work/fake-raid.log" 2>/dev/null; do
        kill -0 "$smoke_fake_game_pid" 2>/dev/null || smoke_fail "start-fake-raid ended: $(cat "$smoke_work/fake-raid.log")"
        [ $SECONDS -ge $deadline ] && smoke_fail "start-fake-raid did not start the fake game within ${SMOKE_APPEAR_SECONDS} s"
        sleep 0.1
    done
    smoke_log "fake game: $(grep -m 1 "runs as process" "$smoke_work/fake-raid.log")"
}

# The revision of the capture roster.store last imported, as velquarine-tool lists it; empty
# while the roster is linked to no account.
smoke_imported_revision() {
    "$VQ_TOOL" roster list --data-dir "$SMOKE_DATA_FOLDER" | sed -n 's/^last import: revision \([^ ]*\) of .*/\1/p'
}

# While live reading runs (the fake game was started), waits until a new capture of the game
# has been imported into roster.store, and fails saying "WHILE" when none lands within the
# time limit; nothing without the fake game: smoke_wait_capture_lands "WHILE".
smoke_wait_capture_lands() {
    [ -n "$smoke_fake_game_pid" ] || return 0
    local before now deadline=$((SECONDS + SMOKE_APPEAR_SECONDS))
    before=$(smoke_imported_revision)
    while :; do
        smoke_check_alive "$1"
        now=$(smoke_imported_revision)
        if [ -n "$now" ] && [ "$now" != "$before" ]; then
            smoke_log "capture $now landed in roster.store $1"
            return 0
        fi
        [ $SECONDS -ge $deadline ] &&
            smoke_fail "no capture of the fake game landed in roster.store $1 within ${SMOKE_APPEAR_SECONDS} s ($("$VQ_TOOL" roster list --data-dir "$SMOKE_DATA_FOLDER" | grep -m 1 '^last import'))"
        sleep 1
    done
}

# Ends the fake game, if one runs (SIGTERM: start-fake-raid ends it and removes its folder).
smoke_stop_fake_game() {
    [ -n "$smoke_fake_game_pid" ] || return 0
    kill "$smoke_fake_game_pid" 2>/dev/null
    wait "$smoke_fake_game_pid" 2>/dev/null
    smoke_fake_game_pid=
}

smoke_start_app() {
    "$VQ_APP" >"$smoke_work/app.log" 2>&1 &
    smoke_app_pid=$!
    smoke_log "velquarine started (pid $smoke_app_pid)"
    local deadline=$((SECONDS + SMOKE_APPEAR_SECONDS))
    until grep -qx "trace-ready" "$SMOKE_TRACE" 2>/dev/null; do
        smoke_check_alive "while starting"
        [ $SECONDS -ge $deadline ] && smoke_fail "velquarine did not start its trace within ${SMOKE_APPEAR_SECONDS} s"
        sleep 0.1
    done
    smoke_wait_widget rootView main
    smoke_check_on_screen main
}

# Fails when the program has ended or reported a sanitizer error.
smoke_check_alive() {
    if ! kill -0 "$smoke_app_pid" 2>/dev/null; then
        wait "$smoke_app_pid"
        local code=$?
        smoke_app_pid=
        if [ $code -gt 128 ]; then smoke_fail "velquarine crashed (signal $((code - 128))) $*"; fi
        smoke_fail "velquarine ended (exit $code) $*"
    fi
    if smoke_show_reports >/dev/null; then smoke_fail "a sanitizer reported an error $*"; fi
}

# Asks for a snapshot and waits for it: $smoke_work/snapshot then holds it.
smoke_snapshot() {
    smoke_check_alive
    smoke_snapshots=$((smoke_snapshots + 1))
    kill -USR1 "$smoke_app_pid"
    local deadline=$((SECONDS + SMOKE_ANSWER_SECONDS))
    until grep -qx "snapshot $smoke_snapshots end" "$SMOKE_TRACE" 2>/dev/null; do
        smoke_check_alive
        [ $SECONDS -ge $deadline ] && smoke_fail "the window stopped answering (no snapshot within ${SMOKE_ANSWER_SECONDS} s)"
        sleep 0.1
    done
    # The lines since the previous snapshot's end.
    awk -v n="$smoke_snapshots" '
        /^snapshot [0-9]+ end$/ { if ($2 == n - 1) { keep = 1; next } if ($2 == n) exit }
        keep || n == 1 { if ($1 == "window" || $1 == "widget" || $1 == "text" || $1 == "focus") print }' "$SMOKE_TRACE" >"$smoke_work/snapshot"
}

smoke_encode() { printf '%s' "${1// /%20}"; }

# "X Y W H" of a named widget in the last snapshot (in its window, the first one shown when
# WINDOW is not given); false when it is not in view.
smoke_widget_in_snapshot() {
    local name window=${2:-}
    name=$(smoke_encode "$1")
    awk -v name="$name" -v window="$window" '
        $1 == "widget" && $2 == name && (window == "" || $3 == window) { print $4, $5, $6, $7; found = 1; exit }
        END { exit !found }' "$smoke_work/snapshot"
}

# Whether a named widget is in view and enabled in the last snapshot (in its window, any window
# when WINDOW is not given): smoke_widget_enabled NAME [WINDOW].
smoke_widget_enabled() {
    local name window=${2:-}
    name=$(smoke_encode "$1")
    awk -v name="$name" -v window="$window" '
        $1 == "widget" && $2 == name && (window == "" || $3 == window) && $8 != "disabled" { found = 1; exit }
        END { exit !found }' "$smoke_work/snapshot"
}

# Every byte but A-Z a-z 0-9 - . _ ~ as %XX, as the trace writes a field's text.
smoke_percent_encode() {
    local LC_ALL=C text=$1 i c encoded=
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        case $c in
        [A-Za-z0-9._~-]) encoded+=$c ;;
        *) encoded+=$(printf '%%%02X' "'$c") ;;
        esac
    done
    printf '%s' "$encoded"
}

# Whether a named text field in view holds TEXT in the last snapshot: smoke_field_holds NAME TEXT [WINDOW].
smoke_field_holds() {
    local name text window=${3:-}
    name=$(smoke_encode "$1")
    text=$(smoke_percent_encode "$2")
    awk -v name="$name" -v window="$window" -v text="$text" '
        $1 == "text" && $2 == name && (window == "" || $3 == window) { found = ($4 == text || (text == "" && NF == 3)); exit }
        END { exit !found }' "$smoke_work/snapshot"
}

# Whether, in the last snapshot, the keyboard focus of a window is on a named control whose name
# matches PATTERN (a shell pattern): smoke_focus_on WINDOW PATTERN.
smoke_focus_on() {
    local name
    name=$(awk -v window="$1" '$1 == "focus" && $2 == window && NF == 3 { print $3; found = 1; exit }
        END { exit !found }' "$smoke_work/snapshot") || return 1
    # shellcheck disable=SC2053
    [[ $name == $2 ]]
}

# "XID W H MINW MINH" of a shown window in the last snapshot.
smoke_window_in_snapshot() {
    awk -v name="$1" '$1 == "window" && $2 == name { print $3, $4, $5, $7, $8; found = 1; exit }
        END { exit !found }' "$smoke_work/snapshot"
}

# Takes snapshots until COMMAND... holds for one, and fails saying "WHAT" after the time limit:
# smoke_wait_until "WHAT" COMMAND...
smoke_wait_until() {
    local what=$1 deadline=$((SECONDS + SMOKE_APPEAR_SECONDS))
    shift
    while :; do
        smoke_snapshot
        "$@" >/dev/null && return 0
        [ $SECONDS -ge $deadline ] && smoke_fail "$what after ${SMOKE_APPEAR_SECONDS} s"
        sleep 0.2
    done
}

smoke_not() { ! "$@"; }

# Waits until the named widget is in view (or gone): smoke_wait_widget NAME [WINDOW].
smoke_wait_widget() { smoke_wait_until "\"$1\" did not appear" smoke_widget_in_snapshot "$1" "${2:-}"; }
smoke_wait_widget_gone() { smoke_wait_until "\"$1\" was still shown" smoke_not smoke_widget_in_snapshot "$1" "${2:-}"; }
smoke_wait_window() {
    smoke_wait_until "the window \"$1\" did not appear" smoke_window_in_snapshot "$1"
    smoke_check_on_screen "$1"
}
smoke_wait_window_gone() { smoke_wait_until "the window \"$1\" was still open" smoke_not smoke_window_in_snapshot "$1"; }

# Fails unless the named window of the last snapshot lies wholly inside the screen. Xvfb runs no
# window manager, so the window's own area is what must fit; the program leaves room for a
# title bar itself.
smoke_check_on_screen() {
    local xid geometry x y width height screen_width screen_height
    read -r xid _ < <(smoke_window_in_snapshot "$1")
    geometry=$(xdotool getwindowgeometry --shell "$xid" 2>/dev/null) || return 0   # gone meanwhile
    x=$(sed -n 's/^X=//p' <<<"$geometry")
    y=$(sed -n 's/^Y=//p' <<<"$geometry")
    width=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
    height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
    read -r screen_width screen_height < <(xdotool getdisplaygeometry)
    if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + width)) -gt "$screen_width" ] || [ $((y + height)) -gt "$screen_height" ]; then
        smoke_fail "the window \"$1\" (${width}x${height} at $x,$y) does not lie inside the ${screen_width}x${screen_height} screen"
    fi
}

# Whether the named widget lies wholly inside its window in the last snapshot, where the player
# can reach it: smoke_wholly_inside NAME WINDOW.
smoke_wholly_inside() {
    local x y w h window_width window_height
    read -r x y w h < <(smoke_widget_in_snapshot "$1" "$2") || return 1
    read -r _ window_width window_height _ < <(smoke_window_in_snapshot "$2")
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$window_width" ] && [ $((y + h)) -le "$window_height" ]
}

# Turns the mouse wheel down over a window, X points from its left edge (its middle when X is
# empty) and halfway down, until COMMAND... holds for the last snapshot, and fails saying "WHAT"
# when it never does: smoke_scroll_until "WHAT" WINDOW X COMMAND... A sheet's list is wheeled at
# its left margin, where no control (a rating menu) takes the wheel for itself.
smoke_scroll_until() { smoke_wheel_until 5 "$@"; }
# The same with the wheel turned up, towards the page's top.
smoke_scroll_up_until() { smoke_wheel_until 4 "$@"; }
smoke_wheel_until() {
    local button=$1 what=$2 window=$3 x=$4 xid width height tries=0
    shift 4
    smoke_wait_window "$window"
    read -r xid width height _ < <(smoke_window_in_snapshot "$window")
    until "$@" >/dev/null; do
        tries=$((tries + 1))
        [ $tries -gt 40 ] && smoke_fail "$what as \"$window\" scrolled"
        xdotool mousemove --window "$xid" $((${x:-$((width / 2))} * SMOKE_SCALE)) $((height / 2 * SMOKE_SCALE)) click --repeat 3 "$button"
        sleep 0.2
        smoke_snapshot
    done
}

# Scrolls a sheet or window until the named widget lies wholly inside it, wheeling at the left
# margin: smoke_scroll_into_view NAME WINDOW.
smoke_scroll_into_view() {
    smoke_scroll_until "\"$1\" did not come wholly into view" "$2" 8 smoke_wholly_inside "$1" "$2"
}

# Clicks the middle of a named widget: smoke_click NAME [WINDOW].
smoke_click() {
    smoke_wait_widget "$1" "${2:-}"
    local x y w h window xid
    read -r x y w h < <(smoke_widget_in_snapshot "$1" "${2:-}")
    window=${2:-$(awk -v name="$(smoke_encode "$1")" '$1 == "widget" && $2 == name { print $3; exit }' "$smoke_work/snapshot")}
    read -r xid _ < <(smoke_window_in_snapshot "$window")
    xdotool mousemove --window "$xid" $(((x + w / 2) * SMOKE_SCALE)) $(((y + h / 2) * SMOKE_SCALE))
    smoke_click_apart
    xdotool click 1
}

# A click where the last one landed comes after the double-click time, as a player's does who
# clicks again once the first click has shown its work: sooner, the two are a double click,
# whose second press does nothing when the first changed what is under the pointer.
smoke_last_click=
smoke_click_apart() {
    local at now last_x last_y last_time x y
    at=$(xdotool getmouselocation | sed -n 's/^x:\([0-9]*\) y:\([0-9]*\) .*/\1 \2/p')
    now=$(date +%s%N)
    if [ -n "$smoke_last_click" ]; then
        read -r last_x last_y last_time <<<"$smoke_last_click"
        read -r x y <<<"$at"
        if [ $((x - last_x)) -le 5 ] && [ $((last_x - x)) -le 5 ] && [ $((y - last_y)) -le 5 ] && [ $((last_y - y)) -le 5 ] &&
            [ $((now - last_time)) -lt 600000000 ]; then
            sleep 0.6
        fi
    fi
    smoke_last_click="$at $(date +%s%N)"
}

# Gives the window the keyboard focus and types keys into it: smoke_key WINDOW KEY...
# (xdotool key names: F1, ctrl+q, Escape, ctrl+z, Return).
smoke_key() {
    local window=$1 xid
    shift
    smoke_wait_window "$window"
    read -r xid _ < <(smoke_window_in_snapshot "$window")
    xdotool windowfocus --sync "$xid" 2>/dev/null || xdotool windowfocus "$xid"
    xdotool key --clearmodifiers "$@"
}

# Types text into the focused widget of a window: smoke_type WINDOW TEXT [FIELD]. With FIELD
# (the focused text field's name), waits until the field holds TEXT: until then the program
# has not taken in every key, and what the screen shows (a search's rows) is still changing.
smoke_type() {
    local window=$1 xid
    smoke_wait_window "$window"
    read -r xid _ < <(smoke_window_in_snapshot "$window")
    xdotool windowfocus --sync "$xid" 2>/dev/null || xdotool windowfocus "$xid"
    xdotool type --delay 20 "$2"
    [ -z "${3:-}" ] || smoke_wait_until "\"$3\" did not come to hold \"$2\"" smoke_field_holds "$3" "$2" "$window"
}

# Resizes a window and waits until it has that size: smoke_resize WINDOW W H.
smoke_resize() {
    local window=$1 width=$2 height=$3 xid
    smoke_wait_window "$window"
    read -r xid _ < <(smoke_window_in_snapshot "$window")
    xdotool windowsize "$xid" "$width" "$height"
    smoke_wait_until "the window \"$window\" did not take the size $width x $height" \
        smoke_window_has_size "$window" "$width" "$height"
}

smoke_window_has_size() { [ "$(smoke_window_in_snapshot "$1" | awk '{ print $2, $3 }')" = "$2 $3" ]; }

smoke_run_steps() {
    local i
    for i in "${!smoke_steps[@]}"; do
        smoke_log "step: ${smoke_step_names[$i]}"
        "${smoke_steps[$i]}"
        smoke_check_alive "after \"${smoke_step_names[$i]}\""
    done
}

# Quits from the keyboard (Ctrl+Q) and expects a clean exit.
smoke_quit() {
    smoke_key main ctrl+q
    local deadline=$((SECONDS + SMOKE_APPEAR_SECONDS))
    while kill -0 "$smoke_app_pid" 2>/dev/null; do
        [ $SECONDS -ge $deadline ] && smoke_fail "velquarine did not quit within ${SMOKE_APPEAR_SECONDS} s of Ctrl+Q"
        sleep 0.2
    done
    wait "$smoke_app_pid"
    local code=$?
    smoke_app_pid=
    [ $code -gt 128 ] && smoke_fail "velquarine crashed while quitting (signal $((code - 128)))"
    [ $code -ne 0 ] && smoke_fail "velquarine quit with exit $code"
}

smoke_finish() {
    if smoke_show_reports; then smoke_fail "a sanitizer reported an error"; fi
    # A widget shown before it had a parent flashed as a window of its own at the screen's corner.
    local strays
    strays=$(sed -n 's/^window-stray //p' "$smoke_work"/trace* 2>/dev/null | sort -u | tr '\n' ' ')
    [ -z "$strays" ] || smoke_fail "shown as windows of their own at the screen's corner before taking their places: $strays"
    echo "smoke: ${#smoke_steps[@]} steps passed"
    if [ ${#smoke_skipped[@]} -gt 0 ]; then
        printf 'skipped here: %s\n' "${smoke_skipped[@]}"
        exit 77
    fi
}
