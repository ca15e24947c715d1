# The checks the command-line test scripts share; sourced after they set `work` (a temporary
# folder) and `failures=0`. Each failed check says what failed and counts it.

check() {  # description command...
    local what=$1; shift
    if ! "$@"; then echo "FAIL: $what"; failures=$((failures + 1)); fi
}
expect_output() {  # expected-code description expected-text command...
    # A result (exit 0) is read on standard output. A refusal's sentence is read on standard
    # error, and standard output must stay empty: it carries results only.
    local want_code=$1 what=$2 want=$3; shift 3
    local got
    got=$("$@" 2>"$work/said")
    local code=$?
    if [ "$want_code" != 0 ]; then
        local result=$got
        got=$(cat "$work/said")
        [ -z "$result" ] || got="$got
(and on standard output) $result"
    fi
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
