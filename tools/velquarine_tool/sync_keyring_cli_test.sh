#!/usr/bin/env bash
# velquarine-tool sync-serve --keyring against gnome-keyring-daemon (run through the keyring
# session launcher): the identity and the paired phones survive a restart as Secret Service
# items of the sync service. Exits 77 (skipped) when no keyring could be started.
set -u
tool=${VQ_TOOL:?}
if [ -n "${VQ_KEYRING_UNAVAILABLE:-}" ]; then echo "skipped: needs gnome-keyring-daemon: $VQ_KEYRING_UNAVAILABLE"; exit 77; fi
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

serve() {
    "$tool" sync-serve --keyring --port 0 >"$work/out" 2>"$work/err" &
    pid=$!
    code=""
    for _ in $(seq 100); do
        code=$(head -n 1 "$work/out")
        [ -n "$code" ] && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    fail "sync-serve --keyring printed no code: $(cat "$work/err")"
    exit 1
}
key() { sed -n 's/.*&key=\([^&]*\)&.*/\1/p' <<<"$1"; }

serve
first=$code
out=$("$tool" sync-fetch "$code" 2>&1)
[ $? = 1 ] || fail "empty mailbox fetch: $out"
kill -TERM "$pid"; wait "$pid" || fail "sync-serve did not stop cleanly"

serve
[ "$(key "$code")" = "$(key "$first")" ] || fail "the identity changed across a restart"
kill -TERM "$pid"; wait "$pid"

items=$(secret-tool search --all service com.brimwellpath.velquarine.local-sync 2>&1)
grep -q "label = Velquarine iPhone pairing" <<<"$items" || fail "no identity item: $items"
grep -q "label = Velquarine paired phones" <<<"$items" || fail "no paired phones item: $items"
grep -q "attribute.account = mac.identity.production.v2.phones.[0-9a-f]\{16\}$" <<<"$items" || fail "phones account: $items"
phones=$(secret-tool lookup service com.brimwellpath.velquarine.local-sync \
         account "$(sed -n 's/^attribute.account = \(.*phones.*\)$/\1/p' <<<"$items")")
grep -q '"tokenDigest"' <<<"$phones" || fail "the paired phone was not stored: $phones"

[ "$failures" = 0 ] && echo "sync-serve --keyring: all checks passed"
exit "$failures"
