#!/usr/bin/env bash
# End-to-end checks of "velquarine-tool clan-boss forecast" and "clan-boss shortlist" on a
# generated capture whose copies the formula table lists: the same seed gives the same bytes,
# a lineup named on the command line forecasts as the same lineup of an experiment file, the
# shortlist ranks its lineups and keeps a proven one first, and each refusal its sentence.
set -u
tool=${VQ_TOOL:?}
make_capture=${VQ_MAKE_CAPTURE:?}
now=1754000100
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
source "$(dirname "$0")/cli_checks.sh"

differs() { ! cmp -s "$1" "$2"; }
# The five ids of the last (or first) entry's memberIDs in a shortlist, joined with commas.
lineup_of() {  # file last|first
    local pick=tail; [ "$2" = first ] && pick=head
    grep -A5 '"memberIDs"' "$1" | grep -v memberIDs | grep -v '^--$' | $pick -5 | tr -d ' ",' | paste -sd, -
}

capture=$work/capture.json
"$make_capture" 40 --forecast >"$capture" || { echo "FAIL: no capture"; exit 1; }
members=raid-hero:100000,raid-hero:100001,raid-hero:100002,raid-hero:100003,raid-hero:100004
forecast() { "$tool" clan-boss forecast --capture "$capture" --members "$members" --now "$now" "$@"; }
shortlist() { "$tool" clan-boss shortlist --capture "$capture" --now "$now" "$@"; }

# --- the forecast of one lineup
forecast --samples 8 --seed 7 >"$work/a.json"
check "the forecast runs" [ $? = 0 ]
forecast --samples 8 --seed 7 >"$work/b.json"
check "the same seed gives the same bytes" cmp -s "$work/a.json" "$work/b.json"
forecast --samples 8 --seed 8 >"$work/c.json"
check "another seed gives another forecast" differs "$work/a.json" "$work/c.json"
check "the model version" grep -qx '  "modelVersion" : 5,' "$work/a.json"
check "eight fights" grep -qx '  "sampleCount" : 8,' "$work/a.json"
check "sorted keys" [ "$(sed -n 2p "$work/a.json")" = '  "affinity" : "magic",' ]

# The same lineup in an experiment whose setup recorded a battle: what it recorded is left out.
"$tool" rotation-setup make --capture "$capture" --members "$members" --leader raid-hero:100000 --boss-turns 6 \
    --affinity magic --stun-target raid-hero:100002 --evidence "a recorded battle" --out "$work/setup.json" \
    --now "$now" >/dev/null
"$tool" rotation-experiment make --capture "$capture" --setup "$work/setup.json" --out "$work/experiment.json" \
    --now "$now" >/dev/null
"$tool" clan-boss forecast --experiment "$work/experiment.json" --samples 8 --seed 7 --now "$now" >"$work/e.json"
check "an experiment's lineup forecasts as the same lineup named on the command line" \
    cmp -s "$work/a.json" "$work/e.json"

# --- the shortlist of the capture's lineups
shortlist --samples 2 --seed 3 >"$work/s.json"
check "the shortlist runs" [ $? = 0 ]
check "thirty lineups" [ "$(grep -c '"memberIDs"' "$work/s.json")" = 30 ]
check "every lineup forecast" [ "$(grep -c '"meanDamage"' "$work/s.json")" = 30 ]
check "no lineup proven" [ "$(grep -c '"proven" : true' "$work/s.json")" = 0 ]
means=$(grep '"meanDamage"' "$work/s.json" | tr -d ' ,' | cut -d: -f2)
check "ranked by mean damage" [ "$means" = "$(echo "$means" | sort -g -r)" ]

last=$(lineup_of "$work/s.json" last)
shortlist --samples 2 --seed 3 --proven "$last" >"$work/p.json"
check "the proven lineup comes first" \
    [ "$(grep -m1 '"proven"' "$work/p.json" | tr -d ' ,')" = '"proven":true' ]
check "the proven lineup is the one named" \
    [ "$(lineup_of "$work/p.json" first | tr , '\n' | sort)" = "$(echo "$last" | tr , '\n' | sort)" ]

# --- refusals (a sample count or an error fraction out of range is a usage error: velquarine_tool_cli)
expect_output 1 "four proven copies" "A proven lineup must identify five eligible copies in the capture." \
    shortlist --samples 2 --proven "${last%,*}"
expect_output 1 "four members" \
    "Rotation settings must name five exact copies and their original capture, with a selected leader." \
    "$tool" clan-boss forecast --capture "$capture" --members "${members%,*}" --now "$now" --samples 2
"$make_capture" 8 --forecast >"$work/eight.json"
expect_output 1 "a shortlist of a capture with two eligible copies" \
    "The shortlist needs five eligible copies (in the catalogue, with complete Clan Boss stats, not rated unbuilt); the capture has 2." \
    "$tool" clan-boss shortlist --capture "$work/eight.json" --now "$now" --samples 2
"$make_capture" 1000 --forecast >"$work/thousand.json" 2>"$work/thousand.err"
code=$?
check "a forecast capture past the capture limit is refused (exit $code)" [ "$code" = 1 ]
check "with its sentence" [ "$(cat "$work/thousand.err")" = \
    "make-research-capture: The account capture is too large. Ask for fewer copies." ]
"$make_capture" 12 >"$work/compact.json"
expect_output 1 "copies without Clan Boss inputs" "Clan Boss area inputs were not captured." \
    "$tool" clan-boss forecast --capture "$work/compact.json" --members "$members" --now "$now" --samples 2
mkdir "$work/empty"
expect_output 1 "no formula table" "The damage formula table is missing." \
    env VELQUARINE_RESOURCES="$work/empty" "$tool" clan-boss forecast --capture "$capture" --members "$members" \
    --now "$now" --catalogue "$VQ_SOURCE_DIR/RaidCore/resources/champions.json"

# --- usage errors
usage() {  # description command...
    local what=$1; shift
    "$@" >/dev/null 2>&1
    check "usage error: $what" [ $? = 2 ]
}
usage "a forecast without members" "$tool" clan-boss forecast --capture "$capture"
usage "both a capture and an experiment" "$tool" clan-boss forecast --capture "$capture" --members "$members" \
    --experiment "$work/experiment.json"
usage "members with an experiment" "$tool" clan-boss shortlist --experiment "$work/experiment.json" \
    --members "$members"
usage "a proven lineup for a forecast" forecast --proven "$members"
usage "a bad number" forecast --samples many
usage "no subcommand" "$tool" clan-boss

exit $((failures > 0))
