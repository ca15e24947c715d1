#!/usr/bin/env bash
# End-to-end checks of the rotation research commands: rotation-setup make, rotation-experiment
# make and rotation compare-presets on the reviewed-team sample capture.
set -u
tool=${VQ_TOOL:?}
capture=${VQ_SOURCE_DIR:?}/samples/rotation_capture.json
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
source "$(dirname "$0")/cli_checks.sh"

members=copy-1,copy-2,copy-3,copy-4,copy-5
setup() {
    "$tool" rotation-setup make --capture "$capture" --leader copy-1 --boss-turns 6 --affinity void \
        --stun-target copy-3 --intercept-target copy-3 --evidence "Recorded from a test battle." "$@"
}

expect_exit 0 "a setup is made" setup --members "$members" --out "$work/setup.json"
check "the setup file" grep -q '"format" : "velquarine_clan_boss_rotation"' "$work/setup.json"
check "no temporary file is left" [ "$(ls -A "$work" | grep -c tmp)" = 0 ]
expect_exit 2 "the leader is required" "$tool" rotation-setup make --capture "$capture" --members "$members" \
    --boss-turns 6 --affinity void --evidence x --out "$work/x.json"
expect_exit 2 "an unknown affinity" setup --members "$members" --affinity water --out "$work/x.json"
expect_exit 2 "an unknown option" setup --members "$members" --out "$work/x.json" --colour blue
expect_exit 1 "a capture from the future" setup --members "$members" --out "$work/x.json" --now 1000000000
check "the refusal sentence" grep -qx "The account capture has invalid identity or date information." "$work/out"
check "nothing written on a refusal" [ ! -e "$work/x.json" ]

printf '{"copy-9": {"priorities": [], "disabled": [], "delays": {}}}' >"$work/presets.json"
expect_exit 0 "a setup with a stray preset is made" setup --members "$members" --presets "$work/presets.json" \
    --out "$work/stray.json"
expect_exit 1 "and refused when the experiment is made" "$tool" rotation-experiment make --capture "$capture" \
    --setup "$work/stray.json" --out "$work/x.json"
check "with its sentence" grep -qx "Rotation settings must name five exact copies and their original capture, with a selected leader." "$work/out"

# A horizon edited into a setup file past what a rotation runs is refused when the experiment is
# made, not at its first run.
for turns in -1 0 201; do
    sed "s/\"bossTurns\" : 6,/\"bossTurns\" : $turns,/" "$work/setup.json" >"$work/turns.json"
    expect_exit 1 "a setup of $turns boss turns, made into an experiment" "$tool" rotation-experiment make \
        --capture "$capture" --setup "$work/turns.json" --out "$work/x.json"
    check "with its sentence" grep -qx "Invalid rotation team, horizon or encounter settings." "$work/out"
    check "and nothing written" [ ! -e "$work/x.json" ]
done

expect_exit 0 "an experiment is made" "$tool" rotation-experiment make --capture "$capture" --setup "$work/setup.json" \
    --out "$work/experiment.json"
check "the experiment file" grep -q '^{"format":"velquarine_clan_boss_rotation_experiment","schemaVersion":1,' "$work/experiment.json"

"$tool" rotation compare-presets "$work/experiment.json" --boss-attacks 3 >"$work/comparison.json"
check "the comparison runs" [ $? = 0 ]
check "over three boss attacks" grep -qx '  "bossAttacks" : 3,' "$work/comparison.json"
check "Default Auto is compared" grep -q '"label" : "Default Auto"' "$work/comparison.json"
check "the capture's fingerprint" grep -q "\"snapshotSHA256\" : \"$(grep -o '"snapshotSHA256" : "[0-9a-f]*"' "$work/setup.json" | cut -d'"' -f4)\"" "$work/comparison.json"
check "coverage gaps reach the assumptions" grep -q "Wixwell's Counterattack buff is tracked. The reactive attack is outside timing coverage." "$work/comparison.json"
expect_exit 2 "the horizon is required" "$tool" rotation compare-presets "$work/experiment.json"
printf '{"format":"velquarine_clan_boss_rotation","schemaVersion":1,"snapshot":{},"setup":{}}' >"$work/foreign.json"
expect_exit 1 "a file that is no experiment" "$tool" rotation compare-presets "$work/foreign.json" --boss-attacks 3

if [ "$failures" != 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "all rotation research checks passed"
