#!/usr/bin/env bash
# make-roster-screenshots' command line: --help prints the usage and makes nothing; a mistake
# is said on standard error with exit code 2 and makes nothing either (no folder named after
# the option). Environment: VQ_MAKE_SCREENSHOTS, the built program.
set -u
: "${VQ_MAKE_SCREENSHOTS:?VQ_MAKE_SCREENSHOTS names make-roster-screenshots}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# made: what the program left in the folder besides its output.
made() { ls -A | grep -vx -e out -e err; }

for args in "--help" "-h" "shots -h"; do
    # shellcheck disable=SC2086
    "$VQ_MAKE_SCREENSHOTS" $args >out 2>err || fail "$args: exit $?, not 0"
    grep -qx "usage: make-roster-screenshots FOLDER \[--skip FILE\]" out || fail "$args: no usage on standard output"
    [ ! -s err ] || fail "$args: wrote to standard error: $(cat err)"
    [ -z "$(made)" ] || fail "$args: made $(made)"
    rm -f out err
done

if [ -c /dev/full ]; then
    "$VQ_MAKE_SCREENSHOTS" --help >/dev/full 2>err
    code=$?
    [ "$code" -eq 1 ] || fail "--help to a full disk: exit $code, not 1"
    [ "$(cat err)" = "The output could not be written: No space left on device." ] || fail "--help to a full disk said $(cat err)"
    rm -f err
fi

# check_mistake SENTENCE ARGS...: exit 2, the sentence then the usage on standard error.
check_mistake() {
    local sentence=$1
    shift
    "$VQ_MAKE_SCREENSHOTS" "$@" >out 2>err
    local code=$?
    [ "$code" -eq 2 ] || fail "$*: exit $code, not 2"
    [ "$(head -n 1 err)" = "make-roster-screenshots: $sentence" ] || fail "$*: said \"$(head -n 1 err)\""
    grep -qx "usage: make-roster-screenshots FOLDER \[--skip FILE\]" err || fail "$*: no usage on standard error"
    [ ! -s out ] || fail "$*: wrote to standard output"
    [ -z "$(made)" ] || fail "$*: made $(made)"
    rm -f out err
}
check_mistake "unknown option --bogus" --bogus
check_mistake "unknown option --bogus" shots --bogus
check_mistake "--skip needs a file" shots --skip
check_mistake "more than one folder: other" shots other
check_mistake "no folder given"

[ "$failures" -eq 0 ] || exit 1
echo "make-roster-screenshots command line: ok"
