#!/usr/bin/env bash
# End-to-end checks of "velquarine-tool clan-boss forecast": the same seed gives the same
# bytes, and each refusal its sentence.
set -u
tool=${VQ_TOOL:?}
samples=${VQ_SOURCE_DIR:?}/samples
capture=$samples/clan_boss_forecast_capture.json
input=$samples/clan_boss_forecast_input.json
now=1753990100
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

check() {  # description command...
    local what=$1; shift
    if ! "$@"; then echo "FAIL: $what"; failures=$((failures + 1)); fi
}
expect_output() {  # expected-code description expected-stdout command...
    local want_code=$1 what=$2 want=$3; shift 3
    local got
    got=$("$@" 2>/dev/null)
    local code=$?
    if [ "$code" != "$want_code" ] || [ "$got" != "$want" ]; then
        echo "FAIL: $what (exit $code)"; echo "--- expected"; echo "$want"; echo "--- got"; echo "$got"
        failures=$((failures + 1))
    fi
}
differs() { ! cmp -s "$1" "$2"; }
forecast() { "$tool" clan-boss forecast --capture "$capture" --input "$input" --now "$now" "$@"; }

forecast --samples 8 --seed 7 >"$work/a.json"
check "the forecast runs" [ $? = 0 ]
forecast --samples 8 --seed 7 >"$work/b.json"
check "the same seed gives the same bytes" cmp -s "$work/a.json" "$work/b.json"
forecast --samples 8 --seed 8 >"$work/c.json"
check "another seed gives another forecast" differs "$work/a.json" "$work/c.json"
check "the model version" grep -qx '  "modelVersion" : 5,' "$work/a.json"
check "eight fights" grep -qx '  "sampleCount" : 8,' "$work/a.json"
check "sorted keys" [ "$(sed -n 2p "$work/a.json")" = '  "affinity" : "magic",' ]

expect_output 1 "samples out of range" \
    "The experimental forecast supports Magic Ultra-Nightmare, 1–512 samples and a 0–1 model error." \
    forecast --samples 0
expect_output 1 "a copy whose skills the table does not list" \
    "Missing damage formulas for Scyl Of The Drakes." \
    "$tool" clan-boss forecast --capture "$samples/account.json" --input "$input" --now "$now"
mkdir "$work/empty"
expect_output 1 "no formula table" "The damage formula table is missing." \
    env VELQUARINE_RESOURCES="$work/empty" "$tool" clan-boss forecast --capture "$capture" --input "$input" \
    --now "$now" --catalogue "$VQ_SOURCE_DIR/RaidCore/resources/champions.json"

"$tool" clan-boss forecast --capture "$capture" >/dev/null 2>&1
check "usage error without an input" [ $? = 2 ]
"$tool" clan-boss forecast --capture "$capture" --input "$input" --samples many >/dev/null 2>&1
check "usage error for a bad number" [ $? = 2 ]

exit $((failures > 0))
