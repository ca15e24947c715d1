#!/usr/bin/env bash
# Every command that reads a named file (a catalogue too) takes only a regular file, and never
# waits on one: a FIFO, a folder or a device is refused with its sentence at once, an oversized
# file with the command's own, and a normal file is read as always. Each run has a time limit, so a command
# that blocks fails here rather than hanging the run.
set -u
tool=${VQ_TOOL:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
source "$(dirname "$0")/cli_checks.sh"

capture=${VQ_SOURCE_DIR:?}/RaidCore/testing/data/capture_small.json
catalogue=$VQ_SOURCE_DIR/RaidCore/catalogue/testdata/small_catalogue.json
rotation=$VQ_SOURCE_DIR/samples/clan_boss_rotation.json
screenshot=$VQ_SOURCE_DIR/fuzz/screenshot_corpus/wide-grid.png
now=1754000100

mkfifo "$work/fifo"
mkdir "$work/folder"
truncate -s 65M "$work/oversized"   # past every file limit, sparse

# command name, then its arguments with FILE where the input goes
commands=(
    "check-capture|check-capture FILE --now $now"
    "find --catalogue|find --catalogue FILE --name kael"
    "roster import|roster import FILE --data-dir $work/store --now $now"
    "rotation simulate|rotation simulate FILE"
    "scan-roster|scan-roster FILE"
)
normal_input() {
    case $1 in
        check-capture | "roster import") echo "$capture" ;;
        "find --catalogue") echo "$catalogue" ;;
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

# A catalogue's refusals name the file as given.
expect_output 1 "a missing catalogue names its path" "The file \"$work/none.json\" could not be opened." \
    "$tool" find --catalogue "$work/none.json" --name kael

# --data-dir takes a folder; anything else at the path is said to be no folder, not missing.
for what in fifo oversized; do
    expect_output 1 "roster list --data-dir on the $what" "The path \"$work/$what\" is not a folder." \
        "$tool" roster list --data-dir "$work/$what"
done
expect_output 1 "roster import --data-dir on a FIFO" "The path \"$work/fifo\" is not a folder." \
    "$tool" roster import "$capture" --data-dir "$work/fifo" --now "$now"
expect_output 1 "roster list --data-dir on nothing" "The folder \"$work/none\" does not exist." \
    "$tool" roster list --data-dir "$work/none"

# A FIFO renamed over the catalogue's path again and again, against runs that read it: each run
# reads the file or refuses the FIFO, and none waits on it. A bounded number of runs; the loop
# of renames ends with them.
race=$work/race.json
cp "$catalogue" "$race"
touch "$work/racing"
timeout 120 bash -c '
    while [ -e "$1/racing" ]; do
        mkfifo "$1/race.fifo" && mv -f "$1/race.fifo" "$2"
        cp "$3" "$1/race.tmp" && mv -f "$1/race.tmp" "$2"
    done' renamer "$work" "$race" "$catalogue" &
renamer=$!
read_file=0 refused=0 waited=0 other=0
for _ in $(seq 200); do
    timeout 5 "$tool" find --catalogue "$race" --name kael >"$work/out" 2>&1
    case $? in
        0) read_file=$((read_file + 1)) ;;
        1) if grep -q "is not a regular file" "$work/out"; then refused=$((refused + 1)); else other=$((other + 1)); fi ;;
        124) waited=$((waited + 1)) ;;
        *) other=$((other + 1)); cat "$work/out" ;;
    esac
done
rm -f "$work/racing"
wait "$renamer"
echo "catalogue under renames: $read_file read, $refused refused as a FIFO, $waited waited, $other other"
check "no run waits on a FIFO renamed over the catalogue" [ "$waited" = 0 ]
check "every run under renames reads the file or refuses the FIFO" [ "$other" = 0 ]

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "file inputs: all checks passed"
