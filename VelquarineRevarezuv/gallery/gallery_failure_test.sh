#!/usr/bin/env bash
# The gallery over champion data that cannot load: it ends with status 1 and says why, and
# the page it saved for the main window is the window's error screen, not a crash.
set -u
gallery="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/no-resources"

VELQUARINE_RESOURCES="$work/no-resources" "$gallery" "$work/out" >"$work/stdout" 2>"$work/stderr"
status=$?
fail() { echo "FAIL: $*"; cat "$work/stderr"; exit 1; }
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
grep -q "root-build shows a failure screen" "$work/stderr" || fail "no reason on standard error"
grep -q "champions" "$work/stderr" || fail "the reason does not name the missing champion data"
[ -s "$work/out/root-build.png" ] || fail "the error page was not saved"
[ -s "$work/out/catalogue-failure.png" ] || fail "the pages before it were not saved"
echo "ok: the gallery saved the error page and failed with its reason"
