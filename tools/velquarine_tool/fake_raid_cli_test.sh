#!/usr/bin/env bash
# start-fake-raid as the README has people run it: it writes the fake game's files, starts
# it, and the tool's reader finds and reads it like RAID; SIGTERM (as Ctrl-C) stops the fake
# and removes the folder it made.
set -u
tool=${VQ_TOOL:?}
launcher=${VQ_START_FAKE_RAID:?}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
launched=""
cleanup() { [ -n "$launched" ] && kill "$launched" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

"$launcher" >"$work/launcher.out" 2>"$work/launcher.err" &
launched=$!
line=""
for _ in $(seq 300); do
    line=$(grep -m 1 "runs as process" "$work/launcher.out")
    [ -n "$line" ] && break
    kill -0 "$launched" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$line" ]; then
    echo "FAIL: start-fake-raid did not start the fake"; cat "$work/launcher.err"; exit 1
fi
fake=$(sed -E 's/.* process ([0-9]+) from .*/\1/' <<<"$line")
bundle=$(sed -E 's/.* from (.*\.app)\/.*/\1/' <<<"$line")
folder=$(dirname "$bundle")
[ -f "$bundle/Contents/Info.plist" ] || fail "no bundle at $bundle"

"$tool" inspect-game --probe >"$work/probe.out" 2>&1
grep -q "External memory read verified." "$work/probe.out" || { fail "the reader did not read the fake"; cat "$work/probe.out"; }
grep -q "account \"Velq\"" "$work/launcher.out" || fail "the launcher does not name the sample account"

kill -TERM "$launched"
wait "$launched"
code=$?
launched=""
[ "$code" = 0 ] || fail "start-fake-raid ended with $code on SIGTERM"
grep -q "start-fake-raid: stopped" "$work/launcher.out" || fail "no word that it stopped"
kill -0 "$fake" 2>/dev/null && fail "the fake (process $fake) still runs"
[ -e "$folder" ] && fail "the folder it made is still there: $folder"

# Its lines are the only word of where the fake runs: when standard output takes none of them, the
# fake is stopped at once and the folder made for it removed, with the reason on standard error.
if [ -c /dev/full ]; then
    mkdir "$work/tmp"
    TMPDIR=$work/tmp timeout 30 "$launcher" >/dev/full 2>"$work/full.err"
    code=$?
    [ "$code" = 1 ] || fail "start-fake-raid to a full disk ended with $code"
    [ "$(cat "$work/full.err")" = "The output could not be written: No space left on device." ] ||
        { fail "start-fake-raid to a full disk said:"; cat "$work/full.err"; }
    [ -z "$(ls -A "$work/tmp")" ] || fail "start-fake-raid to a full disk left its folder"
else
    echo "SKIP: start-fake-raid to a full disk: no /dev/full"
fi

"$launcher" --bogus >/dev/null 2>&1
[ $? = 2 ] || fail "an unknown option is no usage error"

[ "$failures" = 0 ] && echo "ok: start-fake-raid runs the fake game for the reader and stops it"
exit $((failures > 0))
