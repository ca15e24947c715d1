#!/usr/bin/env bash
# The command lines of the developer programs the README runs: --help and -h print the usage on
# standard output, exit 0 and do nothing else; make-research-capture and calibrate-roster-scan
# read their numbers whole and within range, and a number that is not ("6x", "1e3", "-1") is a
# usage error naming the option and the value, exit 2, with nothing on standard output and
# nothing run. Environment: VQ_MAKE_CAPTURE, VQ_CALIBRATE, VQ_VALIDATE_DATASET,
# VQ_GENERATE_CATALOGUE, VQ_GENERATE_FORMULAS, VQ_GENERATE_REFERENCES, VQ_START_FAKE_RAID and
# VQ_MAKE_SCREENSHOTS, the built programs.
set -u
: "${VQ_MAKE_CAPTURE:?VQ_MAKE_CAPTURE names make-research-capture}"
: "${VQ_CALIBRATE:?VQ_CALIBRATE names calibrate-roster-scan}"
work=$(mktemp -d)
logs=$(mktemp -d)
trap 'rm -rf "$work" "$logs"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

capture_usage="usage: make-research-capture COPIES [--sample | --forecast]"
calibrate_usage="usage: calibrate-roster-scan DATA_FOLDER [--pages N] [--first-seed S] [--threads N] [--references FILE] [--misreads] [--write-pages FOLDER] [--hold-out N] [--varied]"

# program usage arguments...: the usage alone on standard output, exit 0.
check_help() {
    local program=$1 usage=$2
    shift 2
    "$program" "$@" >"$logs/out" 2>"$logs/err"
    local code=$?
    [ "$code" -eq 0 ] || fail "$(basename "$program") $*: exit $code, not 0"
    [ "$(cat "$logs/out")" = "$usage" ] || fail "$(basename "$program") $*: printed $(cat "$logs/out")"
    [ ! -s "$logs/err" ] || fail "$(basename "$program") $*: wrote to standard error: $(cat "$logs/err")"
}
generator_options="DATA_FOLDER [--overlay FILE] [--out FILE] [--quiet]"
for flag in --help -h; do
    check_help "$VQ_MAKE_CAPTURE" "$capture_usage" "$flag"
    check_help "$VQ_MAKE_CAPTURE" "$capture_usage" 6 --forecast "$flag"
    check_help "$VQ_CALIBRATE" "$calibrate_usage" "$flag"
    check_help "$VQ_CALIBRATE" "$calibrate_usage" "$work/data" --pages 2 "$flag"
    check_help "${VQ_VALIDATE_DATASET:?}" "usage: validate_dataset [CATALOGUE_FILE]" "$flag"
    check_help "${VQ_GENERATE_CATALOGUE:?}" "usage: generate-catalogue $generator_options" "$work/data" "$flag"
    check_help "${VQ_GENERATE_FORMULAS:?}" "usage: generate-clan-boss-formulas $generator_options" "$flag"
    check_help "${VQ_GENERATE_REFERENCES:?}" \
        "usage: generate-roster-scan-references DATA_FOLDER [--catalogue FILE] --out FILE" "$work/data" "$flag"
    check_help "${VQ_START_FAKE_RAID:?}" "usage: start-fake-raid [FOLDER]" "$flag"
    check_help "${VQ_MAKE_SCREENSHOTS:?}" "usage: make-roster-screenshots FOLDER [--skip FILE]" "$work/shots" "$flag"
done
[ -z "$(ls -A "$work")" ] || fail "--help made $(ls -A "$work")"

# A data folder without portraits: a number the calibration took would make it run, and fail.
mkdir -p "$work/data"
while IFS='|' read -r program sentence args; do
    case "$program" in
        capture) path=$VQ_MAKE_CAPTURE; name=make-research-capture; usage=$capture_usage ;;
        calibrate) path=$VQ_CALIBRATE; name=calibrate-roster-scan; usage=$calibrate_usage ;;
    esac
    # shellcheck disable=SC2086
    "$path" $args >"$logs/out" 2>"$logs/err"
    code=$?
    [ "$code" -eq 2 ] || fail "$name $args: exit $code, not 2"
    [ "$(head -n 1 "$logs/err")" = "$name: $sentence" ] || fail "$name $args: said \"$(head -n 1 "$logs/err")\""
    [ "$(sed -n 2p "$logs/err")" = "$usage" ] || fail "$name $args: no usage on standard error"
    [ ! -s "$logs/out" ] || fail "$name $args: wrote to standard output"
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
