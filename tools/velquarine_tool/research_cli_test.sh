#!/usr/bin/env bash
# End-to-end checks of the research commands on generated captures: a measured benchmark and a
# validation study on 300 copies, the two search reviews, refusals and usage errors.
set -u
tool=${VQ_TOOL:?}
make_capture=${VQ_MAKE_CAPTURE:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
source "$(dirname "$0")/cli_checks.sh"
now=1754000100

"$make_capture" 300 >"$work/capture.json"
"$make_capture" 300 --sample >"$work/sample.json"
"$make_capture" 10 >"$work/small.json"
# Copies 1 to 6 of a generated capture: Wixwell, Mikage, Acrizia, Hatter, Geomancer, Gnut.
id() { printf 'raid-hero:%d' $((100000 + $1)); }

# --- the measured benchmark ---
cat >"$work/observation.json" <<JSON
{"memberChampionIDs": ["vault_keeper_wixwell", "lady_mikage", "acrizia", "mad_hatter", "geomancer"],
 "damagePerKey": 52000000, "difficulty": "ultra_nightmare", "fullAuto": true, "bossAffinity": "force",
 "evidence": "Clan Boss results screen.", "bossTurns": 310,
 "memberRosterInstanceIDs": ["vault_keeper_wixwell#copy1", "lady_mikage#copy1", "acrizia#copy1",
                             "mad_hatter#copy1", "geomancer#copy1"],
 "leaderRosterInstanceID": "vault_keeper_wixwell#copy1"}
JSON
"$tool" benchmark make --capture "$work/capture.json" --observation "$work/observation.json" \
    --out "$work/experiment.json" --now "$now" >"$work/fingerprint"
check "benchmark make writes the experiment" grep -q '"format" : "velquarine_clan_boss_experiment"' "$work/experiment.json"
check "the fingerprint is filled in" grep -q "\"snapshotSHA256\" : \"$(cat "$work/fingerprint")\"" "$work/experiment.json"
"$tool" benchmark report "$work/experiment.json" --now "$now" >"$work/benchmark.json"
check "benchmark report runs" [ $? = 0 ]
check "300 copies replayed" grep -q '"importedCopyCount" : 300' "$work/benchmark.json"
check "the capture date as ISO 8601" grep -q '"capturedAt" : "2025-07-31T22:13:20Z"' "$work/benchmark.json"
check "the measured affinity is replayed" grep -q '"replayBossAffinity" : "force"' "$work/benchmark.json"
check "no damage is validated" grep -q '"damageValidationStatus" : "unavailable"' "$work/benchmark.json"
expect_output 1 "a sample capture is never kept as an experiment" \
    "Sample data cannot be saved as a measured experiment." \
    "$tool" benchmark make --capture "$work/sample.json" --observation "$work/observation.json" \
    --out "$work/sample_experiment.json" --now "$now"
check "nothing written for a refusal" [ ! -e "$work/sample_experiment.json" ]
sed 's/"geomancer#copy1"/"geomancer#copy9"/' "$work/observation.json" >"$work/missing_copy.json"
expect_output 1 "a measured copy the capture lacks" \
    "The measured copies must exist in the frozen capture and match its champion slots." \
    "$tool" benchmark make --capture "$work/capture.json" --observation "$work/missing_copy.json" \
    --out "$work/x.json" --now "$now"
{ cat "$work/experiment.json"; head -c $((5242881 - $(wc -c <"$work/experiment.json"))) /dev/zero | tr '\0' ' '; } \
    >"$work/oversized.json"
expect_output 1 "an experiment one byte over its limit" "The experiment exceeds the local file limit." \
    "$tool" benchmark report "$work/oversized.json" --now "$now"
expect_exit 2 "an unknown benchmark command" "$tool" benchmark replay "$work/experiment.json"
expect_exit 2 "an unknown planning mode" "$tool" benchmark report "$work/experiment.json" --mode soon

# --- the validation study ---
preset='{"priorities": ["a3", "a2", "a1"], "disabled": [], "delays": {}}'
arm() {  # id label member...
    local id=$1 label=$2; shift 2
    local members="" presets=""
    for m in "$@"; do
        members="$members${members:+, }\"$m\""; presets="$presets${presets:+, }\"$m\": $preset"
    done
    printf '{"id": "%s", "label": "%s", "memberInstanceIDs": [%s], "leaderInstanceID": "%s", "presets": {%s},
             "presetEvidence": "Preset screen."}' "$id" "$label" "$members" "$(id 0)" "$presets"
}
printf '[%s, %s]' "$(arm current Current "$(id 0)" "$(id 1)" "$(id 2)" "$(id 3)" "$(id 4)")" \
    "$(arm gnut Gnut "$(id 0)" "$(id 1)" "$(id 2)" "$(id 3)" "$(id 5)")" >"$work/teams.json"
"$tool" study make --capture "$work/capture.json" --out "$work/study.json" --affinity force --phase above_half \
    --teams "$work/teams.json" --now "$now" >/dev/null
check "study make writes the study" grep -q '"format" : "velquarine_clan_boss_validation_study"' "$work/study.json"
"$tool" study protocol "$work/study.json" --now "$now" >"$work/protocol.json"
fingerprint() { sed -n "s/.*\"$1\" : \"\([0-9a-f]\{64\}\)\".*/\1/p" "$work/protocol.json"; }
check "no protocol issues" grep -q '"protocolIssues" : \[\]' "$work/protocol.json"
expect_output 1 "the protocol of an arm the study lacks" "Unknown study team." \
    "$tool" study protocol "$work/study.json" --team nobody --now "$now"
run() {  # id team block damage
    printf '{"id": "%s", "teamID": "%s", "blockID": "%s", "protocolSHA256": "%s", "recordedAt": %s,
             "outcome": "completed", "damage": %s, "bossTurns": 300, "failureReason": "",
             "evidence": "Results screen.", "confirmedFrozenSetup": true}' \
        "$1" "$2" "$3" "$(fingerprint "$2")" "$now" "$4" >"$work/run.json"
}
for block in 1 2; do
    run "c$block" current "b$block" $((40000000 + block)); "$tool" study record "$work/study.json" --run "$work/run.json" --now "$now" >/dev/null
    run "g$block" gnut "b$block" $((41000000 + 3 * block)); "$tool" study record "$work/study.json" --run "$work/run.json" --now "$now" >/dev/null
done
run c1 gnut b9 1
expect_output 1 "a repeated run id" \
    "A run ID and each team/block attempt must be unique. Retain failed attempts; use a new block for a repeat." \
    "$tool" study record "$work/study.json" --run "$work/run.json" --now "$now"
sed 's/"confirmedFrozenSetup": true/"confirmedFrozenSetup": false/' "$work/run.json" | sed 's/"c1"/"o1"/' >"$work/observed.json"
expect_output 0 "an unconfirmed result kept as an observation" "5 runs" \
    "$tool" study observe "$work/study.json" --run "$work/observed.json" --now "$now"
# Observations added at the same time each wait for the study's lock: none is lost.
for i in 1 2 3 4 5 6; do
    run "p$i" current "q$i" 1 && sed 's/"confirmedFrozenSetup": true/"confirmedFrozenSetup": false/' "$work/run.json" \
        >"$work/parallel$i.json"
done
for i in 1 2 3 4 5 6; do
    "$tool" study observe "$work/study.json" --run "$work/parallel$i.json" --now "$now" >"$work/parallel$i.out" &
done
wait
check "six observations at once all succeed" [ "$(cat "$work"/parallel?.out | grep -c ' runs$')" = 6 ]
check "and all six are kept" [ "$(grep -c '"id" : "p[1-6]"' "$work/study.json")" = 6 ]
check "the study's lock file stays beside it" [ -e "$work/.study.json.lock" ]
"$tool" study report "$work/study.json" --now "$now" >"$work/study_report.json"
check "the study report pairs both blocks" grep -q '"status" : "descriptive_results_only"' "$work/study_report.json"
check "the median paired difference" grep -q '"medianPairedDamageDifference" : 1000003' "$work/study_report.json"
check "the observation is excluded" grep -q '"reason" : "Exact frozen setup has not been confirmed."' "$work/study_report.json"
expect_output 1 "a Gnut study on a sample capture" \
    "Use a supported study with one complete frozen account, two unique arms and unique runs." \
    "$tool" study make --capture "$work/sample.json" --out "$work/sample_study.json" --affinity force \
    --phase above_half --gnut --now "$now"
expect_exit 2 "a study without arms" "$tool" study make --capture "$work/capture.json" --out "$work/s.json" \
    --affinity force --phase above_half
expect_exit 2 "an unknown boss phase" "$tool" study make --capture "$work/capture.json" --out "$work/s.json" \
    --affinity force --phase half --gnut

# --- the search reviews ---
"$tool" search-audit --capture "$work/small.json" --boss-affinity void --now "$now" >"$work/audit.json"
check "search-audit runs" [ $? = 0 ]
check "the audit's model" grep -q '"model" : "cb-build-fit-5"' "$work/audit.json"
check "generated mode" grep -q '"enumeration" : "generated_candidates_plus_returned_winner"' "$work/audit.json"
expect_output 1 "an exhaustive audit over its cap" \
    "Exhaustive audit exceeds 20,000 combinations; use a smaller roster, more locks or generated mode." \
    "$tool" search-audit --capture "$work/capture.json" --exhaustive --now "$now"
expect_output 1 "a lock the roster lacks" \
    "Audit needs distinct, complete captured builds and valid exact-copy locks/bonuses." \
    "$tool" search-audit --capture "$work/small.json" --locked raid-hero:1 --now "$now"
"$tool" ranking-stability --capture "$work/small.json" --copy-strikes --now "$now" >"$work/stability.json"
check "ranking-stability runs" [ $? = 0 ]
check "the baseline case first" grep -q '"id" : "baseline"' "$work/stability.json"
printf '[]' >"$work/no_cases.json"
expect_output 1 "an empty case list" \
    "Stability review needs complete distinct builds, valid copy locks/bonuses and 1–64 diagnostic cases." \
    "$tool" ranking-stability --capture "$work/small.json" --cases "$work/no_cases.json" --now "$now"
expect_exit 2 "an unknown difficulty" "$tool" ranking-stability --capture "$work/small.json" --difficulty hard
# The bonus at either end of its range, on every copy: the reviews agree with the search they check,
# and the team's nudge is the five bonuses summed.
rotation=$VQ_SOURCE_DIR/samples/rotation_capture.json
for limit in 1000000 -1000000; do
    bonuses=copy-1=$limit,copy-2=$limit,copy-3=$limit,copy-4=$limit,copy-5=$limit,copy-6=$limit
    for review in search-audit ranking-stability; do
        "$tool" "$review" --capture "$rotation" --bonuses "$bonuses" >"$work/$review.json" 2>"$work/bonus.err"
        check "$review with every bonus $limit runs" test $? = 0 -a ! -s "$work/bonus.err"
    done
    check "every bonus $limit nudges the production team by five of them" \
        grep -q "\"readinessNudge\" : $((5 * limit))," "$work/search-audit.json"
done

if [ "$failures" != 0 ]; then echo "$failures research CLI checks failed"; exit 1; fi
echo "research CLI checks passed"
