#!/usr/bin/env bash
# End-to-end checks of "velquarine-tool rotation simulate": exit codes, refusals and the report.
set -u
tool=${VQ_TOOL:?}
sample=${VQ_SOURCE_DIR:?}/samples/clan_boss_rotation.json
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
source "$(dirname "$0")/cli_checks.sh"

simulate() { "$tool" rotation simulate "$@"; }

simulate "$sample" >"$work/report.json"
check "the sample runs" [ $? = 0 ]
check "the report's keys are sorted and indented" [ "$(sed -n 2p "$work/report.json")" = '  "assumptions" : [' ]
check "the timing model" grep -qx '  "modelVersion" : "unm-rotation-14",' "$work/report.json"
check "six boss turns" grep -qx '  "completedBossTurns" : 6,' "$work/report.json"
check "the stun lands" grep -q '"Stun placed on Striker."' "$work/report.json"

# The first turns of the sample as observed: a prefix that agrees, then one that does not.
printf '[{"actorID":"copy-101","skillID":"a3","tick":6},{"actorID":"boss","skillID":"aoe1"}]' >"$work/observed.json"
simulate "$sample" --observed "$work/observed.json" >"$work/compared.json"
check "a matching prefix" grep -q '"status" : "observed_prefix_matches"' "$work/compared.json"
check "the report beside the comparison" grep -qx '  "report" : {' "$work/compared.json"
printf '[{"actorID":"copy-102","skillID":"a1"}]' >"$work/wrong.json"
simulate "$sample" --observed "$work/wrong.json" >"$work/wrong_compared.json"
check "a mismatch at the first turn" grep -q '"firstDivergentTurn" : 1' "$work/wrong_compared.json"

sed -e 's/"bossTurns": 6/"bossTurns": 2/' -e 's/, "5": \[\]//' "$sample" >"$work/two.json"
printf '{"scenario":{"skillShieldHPByCaster":{"copy-101":{"a3":5000}},"shieldHPCap":100000,
 "incomingDamage":[{"copy-101":9000,"copy-102":2000,"copy-103":2000,"copy-104":2000},
                   {"copy-101":30000,"copy-102":0,"copy-103":0,"copy-104":0}],"evidence":"Measured."},
 "startingHPByCopy":{"copy-101":20000,"copy-102":40000,"copy-103":30000,"copy-104":25000}}' >"$work/shields.json"
simulate "$work/two.json" --shields "$work/shields.json" >"$work/replay.json"
check "the shield replay" grep -qx '  "modelVersion" : "unm-shield-replay-12",' "$work/replay.json"
check "a death stops the replay" grep -q '"Shield replay stopped at the first death on boss turn 2."' "$work/replay.json"

sed 's/"bossTurns": 6/"bossTurns": 0/' "$sample" >"$work/zero.json"
expect_output 1 "an input that fails its check" "Invalid rotation team, horizon or encounter settings." \
    simulate "$work/zero.json"
expect_output 1 "a scenario that fails its check" "Supply a damage row for every requested boss turn." \
    simulate "$sample" --shields "$work/shields.json"
sed 's/"cleanseHighestAttackAtStart": true,//' "$sample" >"$work/missing.json"
expect_exit 1 "a member without a required key" simulate "$work/missing.json"
check "the refusal is one line" [ "$(simulate "$work/missing.json" 2>&1 >/dev/null | wc -l)" = 1 ]
expect_exit 1 "no such file" simulate "$work/absent.json"
{ cat "$sample"; head -c $((4194304 - $(wc -c <"$sample"))) /dev/zero | tr '\0' ' '; } >"$work/limit.json"
expect_exit 0 "an input of exactly the limit" simulate "$work/limit.json"
printf ' ' >>"$work/limit.json"
expect_output 1 "an input one byte over" "The rotation input is too large." simulate "$work/limit.json"

expect_exit 2 "no rotation command" "$tool" rotation
expect_exit 2 "an unknown rotation command" "$tool" rotation replay "$sample"
expect_exit 2 "no input" simulate
expect_exit 2 "two inputs" simulate "$sample" "$sample"
expect_exit 2 "--observed without a file" simulate "$sample" --observed
expect_exit 2 "an unknown option" simulate "$sample" --fast

[ "$failures" = 0 ] && echo "velquarine-tool rotation: all checks passed"
exit "$failures"
