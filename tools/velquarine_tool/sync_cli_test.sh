#!/usr/bin/env bash
# End-to-end checks of velquarine-tool sync-serve and sync-fetch on loopback: an empty
# mailbox, a published capture fetched to a file and to stdout, a pairing kept in a credential
# file, refusals and usage errors, and the server stopping on SIGINT and SIGTERM.
set -u
tool=${VQ_TOOL:?}
capture=${VQ_SOURCE_DIR:?}/RaidCore/testing/data/capture_small.json
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
servers=()
cleanup() { for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null; done; rm -rf "$work"; }
trap cleanup EXIT

# Starts sync-serve with the given arguments; sets `code` to its first line and `pid`.
serve() {
    local name=$1; shift
    "$tool" sync-serve "$@" >"$work/$name.out" 2>"$work/$name.err" &
    pid=$!
    servers+=("$pid")
    code=""
    for _ in $(seq 100); do
        code=$(head -n 1 "$work/$name.out")
        [ -n "$code" ] && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    fail "sync-serve $* printed no code"; cat "$work/$name.err"
    return 1
}
stop() {  # signal pid
    kill "-$1" "$2"
    wait "$2"
    local got=$?
    [ "$got" = 0 ] || fail "sync-serve stopped by SIG$1 exited $got"
}
# A refused run: its exit code in `status` and its sentence, the last line on standard error, in
# `out`; standard output carries results only and stays empty.
refusal() {
    "$tool" "$@" >"$work/refused.out" 2>"$work/refused.err"
    status=$?
    out=$(tail -n 1 "$work/refused.err")
    [ -s "$work/refused.out" ] && fail "$1 printed its refusal on standard output: $(cat "$work/refused.out")"
}
fingerprint() { "$tool" check-capture "$1" | sed -n 's/^fingerprint //p'; }

# An empty mailbox answers with its message and nothing is written.
serve empty --port 0 || exit 1
case "$code" in velquarine-sync://connect\?v=2\&host=*\&port=*\&key=*\&token=*) ;; *) fail "code text: $code" ;; esac
refusal sync-fetch "$code" --out "$work/none.json"
[ "$status" = 1 ] || fail "empty mailbox: expected exit 1"
[ "$out" = "The computer is connected. Start reading RAID in Velquarine to publish a capture." ] || fail "empty mailbox said: $out"
[ -e "$work/none.json" ] && fail "a file was written without a capture"
port=$(sed -n 's/.*&port=\([0-9]*\)&.*/\1/p' <<<"$code")
refusal sync-serve --port "$port"
[ "$status" = 1 ] || fail "a second server on port $port: expected exit 1"
case "$out" in "The sync server could not listen on port $port: "*) ;; *) fail "port in use said: $out" ;; esac
stop TERM "$pid"

# A published capture, fetched to a file and to stdout.
serve capture --capture "$capture" --port 0 || exit 1
"$tool" sync-fetch "$code" --out "$work/fetched.json" 2>"$work/fetch.err" || fail "fetch to a file: $(cat "$work/fetch.err")"
grep -q "paired as" "$work/fetch.err" || fail "fetch did not pair: $(cat "$work/fetch.err")"
[ "$(fingerprint "$work/fetched.json")" = "$(fingerprint "$capture")" ] || fail "the fetched capture differs"
"$tool" sync-fetch "  $code
" >"$work/stdout.json" 2>/dev/null || fail "fetch to stdout"
[ "$(fingerprint "$work/stdout.json")" = "$(fingerprint "$capture")" ] || fail "the capture on stdout differs"
[ "$(grep -c "answered a phone" "$work/capture.err")" = 4 ] || fail "expected four replies: $(cat "$work/capture.err")"
stop INT "$pid"

# A kept pairing: the first run pairs and keeps it in a file of this user's alone; later runs
# fetch with it and register no new phone; a file others may read is refused.
serve kept --capture "$capture" --port 0 || exit 1
kept_pid=$pid
cred="$work/phone credential.json"
"$tool" sync-fetch "$code" --credential "$cred" --out "$work/kept1.json" 2>"$work/kept1.err" \
    || fail "pairing into a credential file: $(cat "$work/kept1.err")"
grep -q "paired as" "$work/kept1.err" || fail "the first run did not pair: $(cat "$work/kept1.err")"
[ "$(stat -c %a "$cred" 2>/dev/null)" = 600 ] || fail "the credential file is not private: $(stat -c %a "$cred")"
for run in 2 3; do
    "$tool" sync-fetch --credential "$cred" --out "$work/kept$run.json" 2>"$work/kept$run.err" \
        || fail "fetch $run with the kept pairing: $(cat "$work/kept$run.err")"
    grep -q "paired as" "$work/kept$run.err" && fail "run $run paired again"
    [ "$(fingerprint "$work/kept$run.json")" = "$(fingerprint "$capture")" ] || fail "run $run fetched another capture"
done
"$tool" sync-fetch "$code" --credential "$cred" >/dev/null 2>"$work/kept4.err" || fail "a code beside a kept pairing"
grep -q "paired as" "$work/kept4.err" && fail "a code beside a kept pairing paired again"
# One pairing and one fetch, then one fetch a run: a phone registered once.
[ "$(grep -c "answered a phone" "$work/kept.err")" = 5 ] || fail "expected five replies: $(cat "$work/kept.err")"
chmod 644 "$cred"
refusal sync-fetch --credential "$cred"
[ "$status" = 1 ] && [ "$out" = "The credential file $cred may be read by other users. Make it yours alone (chmod 600), or remove it and pair again." ] \
    || fail "a readable credential file: $out"
chmod 600 "$cred"
echo '{"host":"localhost"}' >"$work/broken.json"; chmod 600 "$work/broken.json"
refusal sync-fetch --credential "$work/broken.json"
[ "$status" = 1 ] && [ "$out" = "The credential file $work/broken.json does not hold a pairing. Remove it and pair again with a new connection code." ] \
    || fail "a broken credential file: $out"
stop INT "$kept_pid"
# The Mac gone: a sentence, never the socket's own words.
refusal sync-fetch --credential "$cred"
[ "$status" = 1 ] || fail "a stopped Mac answered the kept pairing"
case "$out" in "The computer could not be reached at "*" port "*". Check that phone sync is on in Velquarine"*) ;; *) fail "unreachable Mac said: $out" ;; esac

# File names in the lines both commands print, written out as every plain line writes outside
# text: ESC, a line break, a right-to-left override, an isolate, the line and paragraph
# separators and bytes that are no UTF-8, each line whole.
odd=$'odd\e[31m\nrtl\xe2\x80\xaeiso\xe2\x81\xa6ls\xe2\x80\xa8ps\xe2\x80\xa9raw\xff'
shown='odd\x1b[31m\nrtl\u202eiso\u2066ls\u2028ps\u2029raw\xff'
mkdir "$work/odd" && cp "$capture" "$work/odd/$odd.json"
serve odd --capture "$work/odd/$odd.json" --port 0 || exit 1
odd_pid=$pid
"$tool" sync-fetch "$code" --credential "$work/odd/$odd.cred" --out "$work/odd/$odd.out" 2>"$work/odd1.err" \
    || fail "fetch under odd names: $(cat "$work/odd1.err")"
"$tool" sync-fetch "$code" --credential "$work/odd/$odd.cred" --out "$work/odd/$odd.out" 2>"$work/odd2.err" \
    || fail "fetch with a kept pairing under an odd name: $(cat "$work/odd2.err")"
stop INT "$odd_pid"
while IFS='|' read -r file line; do
    grep -qxF -- "$line" "$work/$file" || fail "$file lacks the line \"$line\": $(cat "$work/$file")"
done <<EOF_LINES
odd.err|sync-serve: listening on port $(sed -n 's/.*&port=\([0-9]*\)&.*/\1/p' <<<"$code"), serving $work/odd/$shown.json; the code pairs phones for 10 minutes. Stop with Ctrl-C.
odd1.err|sync-fetch: pairing kept in $work/odd/$shown.cred
odd1.err|sync-fetch: capture of Kelvar with 2 champions written to $work/odd/$shown.out
odd2.err|sync-fetch: using the pairing kept in $work/odd/$shown.cred
EOF_LINES
for file in odd.err odd1.err odd2.err; do
    LC_ALL=C grep -q $'[\e\xff]\|\xe2\x80[\xa8-\xae]\|\xe2\x81[\xa6-\xa9]' "$work/$file" && fail "$file holds a raw character: $(cat -v "$work/$file")"
done

# Refusals and usage errors.
refusal sync-fetch "velquarine-sync://connect?v=3"
[ "$status" = 1 ] && [ "$out" = "That connection code is invalid. Copy a new code from Velquarine." ] || fail "bad code: $out"
"$tool" sync-fetch "$code" >/dev/null 2>&1 && fail "a stopped server answered"
"$tool" sync-serve --capture "$work/missing.json" >/dev/null 2>&1; [ $? = 1 ] || fail "missing capture file"
for args in "--port 70000" "--port" "--bogus" "--keyring --keyring"; do
    # shellcheck disable=SC2086
    "$tool" sync-serve $args >/dev/null 2>&1; [ $? = 2 ] || fail "sync-serve $args: expected usage error"
done
"$tool" sync-fetch >/dev/null 2>&1; [ $? = 2 ] || fail "sync-fetch without a code: expected usage error"
"$tool" sync-fetch --credential "$work/none.json" >/dev/null 2>&1; [ $? = 2 ] || fail "no code and no kept pairing: expected usage error"

[ "$failures" = 0 ] && echo "sync commands: all checks passed"
exit "$failures"
