#!/usr/bin/env bash
# Runs the README's "Trying it without RAID" as a newcomer would, each command as written, in
# a folder of its own: the first block's fake game left running in the background, then the
# second block's commands one by one, each of which must succeed. `build/release` is the tree
# CTest built; the data folder the README names is replaced by one of the test's own. Left
# out: the commands that set up and build (the tree is built) and the window (the smoke test
# drives it). Run in a PID namespace of its own, so that the tool finds this fake game alone.
set -u
build_dir=${VQ_BUILD_DIR:?}
source_dir=${VQ_SOURCE_DIR:?}
work=$(mktemp -d)
fake=""
cleanup() { [ -n "$fake" ] && kill "$fake" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

source "$(dirname "$0")/readme_blocks.sh"
readme_blocks "$source_dir/README.md" '^## Trying it without RAID$' "$work/blocks"
blocks=("$work"/blocks/*.sh)
if [ "${#blocks[@]}" != 2 ]; then
    echo "FAIL: the README's \"Trying it without RAID\" has ${#blocks[@]} command blocks, not the two this test runs"
    exit 1
fi
skipped() { [[ "$1" =~ ^(scripts/setup|cmake\ ) || "$1" =~ /app/velquarine$ ]]; }

mkdir -p "$work/run/build"
ln -s "$build_dir" "$work/run/build/release"
cd "$work/run" || exit 1
echo "Commands of the README's \"Trying it without RAID\":"

# The first terminal: its last command starts the fake game and keeps running.
starter=""
while IFS= read -r line; do
    [ -z "$line" ] && continue
    if skipped "$line"; then echo "  (left out: CTest built the tree) $line"; continue; fi
    starter=$line
done <"${blocks[0]}"
[ -n "$starter" ] || { echo "FAIL: the first block starts no fake game"; exit 1; }
echo "  (in the background) $starter"
bash -c "$starter" >"$work/fake.out" 2>&1 &
fake=$!
for _ in $(seq 300); do
    grep -q "runs as process" "$work/fake.out" && break
    kill -0 "$fake" 2>/dev/null || break
    sleep 0.1
done
grep -q "runs as process" "$work/fake.out" || { echo "FAIL: the fake game did not start:"; cat "$work/fake.out"; exit 1; }

# The second terminal, one command at a time in one shell, so that its export holds.
sed -e "s|/tmp/velquarine-try|$work/velquarine-try|g" "${blocks[1]}" >"$work/second.sh"
{
    while IFS= read -r line; do
        [ -z "$line" ] && continue
        if skipped "$line"; then echo "echo '  (the smoke test drives it) $line'"; continue; fi
        printf 'echo %q\n' "  \$ $line"
        printf '%s >"%s/out" 2>&1 || { echo "FAIL: this command did not run:"; cat "%s/out"; exit 1; }\n' "$line" "$work" "$work"
        printf 'sed "s/^/      /" "%s/out"\n' "$work"
    done <"$work/second.sh"
} >"$work/second-run.sh"
bash "$work/second-run.sh" || failures=$((failures + 1))

# What the newcomer was promised: the roster in the folder the README names, and Ctrl-C ending
# the fake game.
store="$work/velquarine-try/Velquarine Revarezuv/roster.store"
[ -f "$store" ] || fail "no roster in the folder the README names"
grep -q "runs as process" "$work/fake.out" && kill -INT "$fake"
wait "$fake"
code=$?
fake=""
[ "$code" = 0 ] || fail "start-fake-raid ended with $code on Ctrl-C"

[ "$failures" = 0 ] && echo "ok: the README's commands for trying Velquarine without RAID ran as written"
exit $((failures > 0))
