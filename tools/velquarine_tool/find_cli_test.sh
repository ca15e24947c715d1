#!/usr/bin/env bash
# End-to-end checks of "velquarine-tool find": the exact lines printed and the exit codes.
set -u
tool=${VQ_TOOL:?}
fixture=${VQ_SOURCE_DIR:?}/RaidCore/catalogue/testdata/small_catalogue.json
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
tab=$'\t'

expect_output() {  # expected-code description expected-output command...
    local want_code=$1 what=$2 want=$3; shift 3
    local got
    got=$("$@" 2>&1)
    local code=$?
    if [ "$code" != "$want_code" ] || [ "$got" != "$want" ]; then
        echo "FAIL: $what (exit $code)"; echo "--- expected"; echo "$want"; echo "--- got"; echo "$got"
        failures=$((failures + 1))
    fi
}
expect_exit() {  # expected-code description command...
    local want=$1 what=$2; shift 2
    "$@" >"$work/out" 2>&1
    local got=$?
    if [ "$got" != "$want" ]; then
        echo "FAIL: $what: exit $got, expected $want"; cat "$work/out"; failures=$((failures + 1))
    fi
}
find_in() { "$tool" find --catalogue "$fixture" "$@"; }

expect_output 0 "name search alone" "frozen_banshee${tab}Frozen Banshee" find_in --name "FROZEN-banshee"
expect_output 0 "name search ranks" "elhain${tab}Élhain
bad_el_kazar${tab}Bad-el-Kazar
kael${tab}Kael" find_in --name el
expect_output 0 "all of two effects" "bad_el_kazar${tab}Bad-el-Kazar" find_in --effect poison --effect stun --match all
expect_output 0 "any effect, most matches first" "frozen_banshee${tab}Frozen Banshee
bad_el_kazar${tab}Bad-el-Kazar
kael${tab}Kael" find_in --effect poison --match any
expect_output 0 "heals on allies from supports" "apothecary${tab}Apothecary
bad_el_kazar${tab}Bad-el-Kazar" find_in --effect heal --target allies --role support
expect_output 0 "tags are any-of" "stag_knight${tab}Stag Knight
elhain${tab}Élhain" find_in --tag tank --tag nuker
expect_output 0 "name with filters uses the finder order" "kael${tab}Kael
elhain${tab}Élhain" find_in --name el --role attack

expect_exit 2 "unknown effect" find_in --effect stunn
expect_exit 2 "unknown option" find_in --colour red
expect_exit 2 "missing value" find_in --name
expect_exit 1 "unreadable catalogue" "$tool" find --catalogue "$work/none.json"

mkdir -p "$work/empty" "$work/filled"
expect_output 1 "missing resource sentence" "champions.json missing from RaidCore bundle; run tools/validate_dataset" \
    env VELQUARINE_RESOURCES="$work/empty" "$tool" find --name kael
cp "$fixture" "$work/filled/champions.json"
expect_output 0 "resource folder override" "kael${tab}Kael" env VELQUARINE_RESOURCES="$work/filled" "$tool" find --name kael
sed 's/"stun"/"stunned"/' "$fixture" >"$work/bad.json"
expect_exit 1 "one bad raw value fails the load" "$tool" find --catalogue "$work/bad.json" --name kael

# A file far larger than any catalogue is refused for its size before it is read, and one
# within that bound whose top level is no object (a list of one 4 MiB text: few values, so the
# value count lets it through) is refused for its type.
yes '0,' | tr -d '\n' | head -c $((60 * 1024 * 1024)) >"$work/large.json"
expect_output 1 "a 60 MiB file refused for its size" "The catalogue file \"$work/large.json\" is too large." \
    "$tool" find --catalogue "$work/large.json" --name kael
{ printf '["'; head -c $((4 * 1024 * 1024)) /dev/zero | tr '\0' x; printf '"]'; } >"$work/list.json"
expect_output 1 "a top level other than an object" \
    "The catalogue file \"$work/list.json\" could not be read: \"champions.json\" must be an object." \
    "$tool" find --catalogue "$work/list.json" --name kael
# An object within the size bound holding millions of values is refused for their number
# before any is parsed: the refusal takes no more memory than loading the shipped catalogue
# (64 MB of heap, counted by AddressSanitizer's allocator in a sanitized build, else the
# kernel's data limit).
if [ "${VQ_SANITIZED:-0}" = 1 ]; then
    within_64_mb() { ASAN_OPTIONS="${ASAN_OPTIONS:-}:mmap_limit_mb=64" "$@"; }
else
    within_64_mb() { prlimit --data=$((64 * 1024 * 1024)) "$@"; }
fi
{ printf '{"champions":['; head -c $((8 * 1024 * 1024 - 20)) "$work/large.json"; printf '0]}'; } >"$work/values.json"
expect_output 1 "an 8 MiB object of values refused cheaply" \
    "The catalogue file \"$work/values.json\" could not be read: The JSON text holds more than 262144 values." \
    within_64_mb "$tool" find --catalogue "$work/values.json" --name kael
expect_output 0 "the shipped catalogue loads within the same memory" "kael${tab}Kael" \
    within_64_mb "$tool" find --catalogue "$VQ_SOURCE_DIR/RaidCore/resources/champions.json" --name kael

[ "$failures" = 0 ] && echo "velquarine-tool find: all checks passed"
exit "$failures"
