#!/usr/bin/env bash
# The command lines of the developer programs that read numbers, make-research-capture and
# calibrate-roster-scan: --help and -h print the usage on standard output and exit 0; a number
# that is not whole and within its range ("6x", "1e3", "-1") is a usage error naming the option
# and the value, exit 2, with nothing on standard output and nothing run. Environment:
# VQ_MAKE_CAPTURE and VQ_CALIBRATE, the built programs.
set -u
: "${VQ_MAKE_CAPTURE:?VQ_MAKE_CAPTURE names make-research-capture}"
: "${VQ_CALIBRATE:?VQ_CALIBRATE names calibrate-roster-scan}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

capture_usage="usage: make-research-capture COPIES [--sample | --forecast]"
calibrate_usage="usage: calibrate-roster-scan DATA_FOLDER [--pages N] [--first-seed S] [--threads N] [--references FILE] [--misreads] [--write-pages FOLDER] [--hold-out N] [--varied]"

# program usage arguments...: the usage alone on standard output, exit 0.
check_help() {
    local program=$1 usage=$2
    shift 2
    "$program" "$@" >"$work/out" 2>"$work/err"
    local code=$?
    [ "$code" -eq 0 ] || fail "$(basename "$program") $*: exit $code, not 0"
    [ "$(cat "$work/out")" = "$usage" ] || fail "$(basename "$program") $*: printed $(cat "$work/out")"
    [ ! -s "$work/err" ] || fail "$(basename "$program") $*: wrote to standard error: $(cat "$work/err")"
}
for flag in --help -h; do
    check_help "$VQ_MAKE_CAPTURE" "$capture_usage" "$flag"
    check_help "$VQ_MAKE_CAPTURE" "$capture_usage" 6 --forecast "$flag"
    check_help "$VQ_CALIBRATE" "$calibrate_usage" "$flag"
    check_help "$VQ_CALIBRATE" "$calibrate_usage" "$work/data" --pages 2 "$flag"
done

# A data folder without portraits: a number the calibration took would make it run, and fail.
mkdir -p "$work/data"
while IFS='|' read -r program sentence args; do
    case "$program" in
        capture) path=$VQ_MAKE_CAPTURE; name=make-research-capture; usage=$capture_usage ;;
        calibrate) path=$VQ_CALIBRATE; name=calibrate-roster-scan; usage=$calibrate_usage ;;
    esac
    # shellcheck disable=SC2086
    "$path" $args >"$work/out" 2>"$work/err"
    code=$?
    [ "$code" -eq 2 ] || fail "$name $args: exit $code, not 2"
    [ "$(head -n 1 "$work/err")" = "$name: $sentence" ] || fail "$name $args: said \"$(head -n 1 "$work/err")\""
    [ "$(sed -n 2p "$work/err")" = "$usage" ] || fail "$name $args: no usage on standard error"
    [ ! -s "$work/out" ] || fail "$name $args: wrote to standard output"
done <<EOF_CASES
capture|COPIES takes a number from 6 to 1000, not "6x"|6x
capture|COPIES takes a number from 6 to 1000, not "1e3"|1e3 --forecast
capture|COPIES takes a number from 6 to 1000, not "-1"|-1
capture|COPIES takes a number from 6 to 1000, not "5"|5
capture|COPIES takes a number from 6 to 1000, not "1001"|1001
calibrate|--pages takes a number from 1 to 1000000, not "-1"|$work/data --pages -1
calibrate|--pages takes a number from 1 to 1000000, not "0"|$work/data --pages 0
calibrate|--pages takes a number from 1 to 1000000, not "6x"|$work/data --pages 6x
calibrate|--first-seed takes a number from 0 to 18446744073709551615, not "1e3"|$work/data --first-seed 1e3
calibrate|--first-seed takes a number from 0 to 18446744073709551615, not "-1"|$work/data --first-seed -1
calibrate|--first-seed takes a number from 0 to 18446744073709551615, not "18446744073709551616"|$work/data --first-seed 18446744073709551616
calibrate|--threads takes a number from 1 to 256, not "0"|$work/data --threads 0
calibrate|--threads takes a number from 1 to 256, not "2.5"|$work/data --threads 2.5
calibrate|--hold-out takes a number from 0 to 1000000, not "-8"|$work/data --hold-out -8
calibrate|--pages needs a value|$work/data --pages
calibrate|unknown option --page|$work/data --page 2
calibrate|no data folder given|--pages 2
EOF_CASES

[ "$failures" -eq 0 ] || exit 1
echo "developer programs' command lines: ok"
