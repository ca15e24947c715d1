#!/usr/bin/env bash
# Every command that reads a named file takes only a regular file, and never waits on one: a
# FIFO, a folder or a device is refused with its sentence at once, an oversized file with the
# command's own, and a normal file is read as always. Each run has a time limit, so a command
# that blocks fails here rather than hanging the run.
set -u
tool=${VQ_TOOL:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
source "$(dirname "$0")/cli_checks.sh"

capture=${VQ_SOURCE_DIR:?}/RaidCore/testing/data/capture_small.json
rotation=$VQ_SOURCE_DIR/samples/clan_boss_rotation.json
screenshot=$VQ_SOURCE_DIR/fuzz/screenshot_corpus/wide-grid.png
now=1754000100

mkfifo "$work/fifo"
mkdir "$work/folder"
truncate -s 65M "$work/oversized"   # past every file limit, sparse

# command name, then its arguments with FILE where the input goes
commands=(
    "check-capture|check-capture FILE --now $now"
    "roster import|roster import FILE --data-dir $work/store --now $now"
    "rotation simulate|rotation simulate FILE"
    "scan-roster|scan-roster FILE"
)
normal_input() {
    case $1 in
        check-capture | "roster import") echo "$capture" ;;
        "rotation simulate") echo "$rotation" ;;
        scan-roster) echo "$screenshot" ;;
    esac
}
# input kind | path | expected exit | a part of the expected output
kinds=(
    "a FIFO|$work/fifo|1|is not a regular file"
    "a folder|$work/folder|1|is not a regular file"
    "a character device|/dev/zero|1|is not a regular file"
    "an oversized file|$work/oversized|1|too large"
    "a normal file|NORMAL|0|"
)
mkdir "$work/store"
for command in "${commands[@]}"; do
    name=${command%%|*}
    template=${command#*|}
    for kind in "${kinds[@]}"; do
        IFS='|' read -r what path want text <<<"$kind"
        [ "$path" = NORMAL ] && path=$(normal_input "$name")
        read -r -a arguments <<<"${template/FILE/$path}"
        timeout 20 "$tool" "${arguments[@]}" >"$work/out" 2>&1
        got=$?
        if [ "$got" = 124 ]; then
            echo "FAIL: $name on $what: still waiting after 20 s"; failures=$((failures + 1))
        elif [ "$got" != "$want" ] || ! grep -q -- "$text" "$work/out"; then
            echo "FAIL: $name on $what: exit $got, expected $want with \"$text\""; cat "$work/out"
            failures=$((failures + 1))
        fi
    done
done

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "file inputs: all checks passed"
