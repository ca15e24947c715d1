#!/usr/bin/env bash
# End-to-end checks of velquarine-tool: exit codes and the exact lines it prints.
set -u
tool=${VQ_TOOL:?}
failures=0
expect_exit() {  # expected-code description command...
    local want=$1 what=$2; shift 2
    "$@" >/tmp/vq_cli_out.$$ 2>&1
    local got=$?
    if [ "$got" != "$want" ]; then
        echo "FAIL: $what: exit $got, expected $want"; cat /tmp/vq_cli_out.$$; failures=$((failures + 1))
    fi
}
expect_output() {  # expected-code expected-text description command...
    # A result (exit 0) is read on standard output; a refusal's sentence on standard error, with
    # nothing on standard output.
    local want=$1 text=$2 what=$3; shift 3
    local out got result
    out=$("$@" 2>"$work/said")
    got=$?
    if [ "$want" != 0 ]; then
        result=$out
        out=$(cat "$work/said")
        [ -z "$result" ] || out="$out
(and on standard output) $result"
    fi
    if [ "$got" != "$want" ] || [ "$out" != "$text" ]; then
        echo "FAIL: $what: exit $got, expected $want"; echo "got:      $out"; echo "expected: $text"
        failures=$((failures + 1))
    fi
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expect_exit 2 "no command" "$tool"
expect_exit 2 "unknown command" "$tool" no-such-command

# check-capture
capture=${VQ_SOURCE_DIR:?}/RaidCore/testing/data/capture_small.json
now=1754000100
expect_output 0 "digest 39f2f244e1143b0204a603093d80698a8c5075b7cd1dc8a4f2e7905cf1261c6b
fingerprint 6f8ec7512440888d9fd8b4400853141eab435dc28df0afc627460eefdb94185d" \
    "valid capture" "$tool" check-capture "$capture" --now "$now"
expect_output 1 "The account capture has invalid identity or date information." \
    "capture dated more than 300 s ahead" "$tool" check-capture --now 1753999000 "$capture"
{ cat "$capture"; head -c $((4194304 - $(wc -c <"$capture"))) /dev/zero | tr '\0' ' '; } >"$work/limit.json"
expect_exit 0 "capture of exactly the limit" "$tool" check-capture "$work/limit.json" --now "$now"
printf ' ' >>"$work/limit.json"
expect_output 1 "The account capture is too large." "capture one byte over" \
    "$tool" check-capture "$work/limit.json" --now "$now"
printf '{"schemaVersion":1,' >"$work/truncated.json"
expect_exit 1 "unreadable capture" "$tool" check-capture "$work/truncated.json"
[ "$("$tool" check-capture "$work/truncated.json" 2>&1 >/dev/null | wc -l)" = 1 ] ||
    { echo "FAIL: a refusal is not one line"; failures=$((failures + 1)); }
expect_exit 1 "missing file" "$tool" check-capture "$work/absent.json"
expect_exit 2 "no file" "$tool" check-capture
expect_exit 2 "two files" "$tool" check-capture "$capture" "$capture"
expect_exit 2 "--now without a value" "$tool" check-capture "$capture" --now
expect_exit 2 "--now not a number" "$tool" check-capture "$capture" --now soon
expect_exit 2 "unknown option" "$tool" check-capture "$capture" --later
# equipped-stats
sample=$VQ_SOURCE_DIR/samples/account.json
expect_output 0 '{
  "raid-hero:1204" : {
    "accuracy" : 211,
    "attack" : 2810,
    "criticalDamage" : 183,
    "criticalRate" : 100,
    "defense" : 1507,
    "hp" : 41235,
    "resistance" : 62,
    "speed" : 221
  },
  "raid-hero:1377" : {
    "hp" : 30120.5,
    "speed" : 180
  }
}' "stats of a capture with and without stat inputs" "$tool" equipped-stats "$capture" --now "$now"
"$tool" equipped-stats "$sample" --now 1754000000 >"$work/sample_stats.json"
expect_exit 0 "stats of the sample capture" "$tool" equipped-stats "$sample" --now 1754000000
grep -q '^    "hp" : 54656,$' "$work/sample_stats.json" ||
    { echo "FAIL: the sample's second copy lost its recomputed HP"; failures=$((failures + 1)); }
expect_output 1 "The account capture is too large." "stats of a capture one byte over" \
    "$tool" equipped-stats "$work/limit.json" --now "$now"
expect_output 1 "The account capture has invalid identity or date information." \
    "stats of a capture dated ahead" "$tool" equipped-stats "$sample" --now 1753989000
sed '17s/"hp" : 30124.3749955066,/"hp" : 30124.375,/' "$sample" >"$work/mismatch.json"
expect_output 1 "Calculated totals do not match the captured stat inputs." \
    "stats of a copy whose totals differ from its inputs" "$tool" equipped-stats "$work/mismatch.json" --now 1754000000
sed '337s/"maximumLevel" : 60,/"maximumLevel" : 50,/' "$sample" >"$work/progression.json"
expect_output 1 "Invalid champion progression or equipment slots." \
    "stats of a copy the calculator refuses" "$tool" equipped-stats "$work/progression.json" --now 1754000000
expect_exit 2 "stats without a file" "$tool" equipped-stats
expect_exit 2 "stats with --now not a number" "$tool" equipped-stats "$sample" --now later
expect_exit 2 "stats with an unknown option" "$tool" equipped-stats "$sample" --pretty
# recommend
roster=$VQ_SOURCE_DIR/RaidCore/testing/data/capture_roster.json
recommend() { "$tool" recommend --now 1754000000 "$@"; }
check() {  # description condition...
    local what=$1; shift
    "$@" || { echo "FAIL: $what"; failures=$((failures + 1)); }
}
lines() { grep -cE -- "$1" "$2"; }
recommend --capture "$sample" --content dragon >"$work/small.txt"
check "recommend for the sample capture" [ $? = 0 ]
check "three copies are one team" grep -qE '^Team 1 \(score -?[0-9]+\.[0-9]\)$' "$work/small.txt"
check "too small a roster is advised" grep -qx '  Add more champions from the Roster tab to build a full team' "$work/small.txt"
recommend --capture "$roster" --content dragon --locked kael#copy1 >"$work/dragon.txt"
check "three Dragon teams from the roster capture" [ "$(lines '^Team [0-9]+ ' "$work/dragon.txt")" = 3 ]
check "a locked copy in every team" [ "$(lines '\(kael#copy1\)' "$work/dragon.txt")" = 3 ]
recommend --capture "$roster" --content arena_offense --teams 2 >"$work/arena.txt"
check "two arena teams of four in turn order" [ "$(lines '^    [0-9]\. ' "$work/arena.txt")" = 8 ]
recommend --capture "$roster" --content ice_golem --json >"$work/golem.json"
check "the JSON result holds three teams of five" [ "$(lines '"isLeader"' "$work/golem.json")" = 15 ]
check "the JSON result names its content" grep -qx '  "content" : "ice_golem",' "$work/golem.json"
recommend --capture "$roster" --content arena_defense --locked kael,galek,elhain,warmaiden,athel >"$work/locks.txt"
check "too many locks" grep -q '^  More champions are locked than this content allows' "$work/locks.txt"
printf '{"goal":"balanced","stage":0,"rotation":"","heads":[],"fullAuto":true,"presets":{},"unbuiltIDs":[]}' \
    >"$work/stage0.json"
recommend --capture "$roster" --content dragon --encounter "$work/stage0.json" >"$work/stage0.txt"
check "an encounter at stage 0 gives no team" grep -qx 'No team to recommend.' "$work/stage0.txt"
check "and says why" grep -q '^  Check the encounter stage' "$work/stage0.txt"
printf '{"goal":"balanced"' >"$work/broken.json"
expect_exit 1 "an unreadable encounter file" recommend --capture "$roster" --content dragon --encounter "$work/broken.json"
expect_output 1 "The account capture has invalid identity or date information." \
    "recommend from a capture dated ahead" "$tool" recommend --capture "$sample" --content dragon --now 1753989000
expect_exit 2 "recommend without a content" recommend --capture "$roster"
expect_exit 2 "recommend without a capture" recommend --content dragon
expect_exit 2 "recommend for no such content" recommend --capture "$roster" --content dungeon
expect_exit 2 "recommend zero teams" recommend --capture "$roster" --content dragon --teams 0
expect_exit 2 "lock a champion not captured" recommend --capture "$roster" --content dragon --locked arbiter
expect_exit 2 "an opponent not in the catalogue" recommend --capture "$roster" --content arena_offense --opponents nobody
expect_exit 2 "recommend with an unknown option" recommend --capture "$roster" --content dragon --fast
rm -f /tmp/vq_cli_out.$$
# Every refused value of a numeric option, past its field's type ("abc" is refused so too, never
# brought to the nearest number the field holds) or outside the option's range, is a usage error
# that names the option and repeats the value given, before anything is read or run.
big=99999999999999999999999
setup=(rotation-setup make --capture "$VQ_SOURCE_DIR/samples/rotation_capture.json" --members a,b,c,d,e --leader a
       --affinity void --evidence "A test." --out "$work/setup.json")
forecast=(clan-boss forecast --capture "$VQ_SOURCE_DIR/samples/forecast_capture.json" --members a,b,c,d,e)
while IFS='|' read -r first option value; do
    case "$first" in
        setup) args=("${setup[@]}") ;;
        forecast) args=("${forecast[@]}") ;;
        shortlist) args=(clan-boss shortlist --capture "$VQ_SOURCE_DIR/samples/forecast_capture.json") ;;
        recommend) args=(recommend --capture "$sample" --content dragon) ;;
        audit) args=(search-audit --capture "$sample") ;;
        compare) args=(rotation compare-presets "$work/none.json") ;;
        serve) args=(sync-serve) ;;
        check) args=(check-capture "$sample") ;;
        stats) args=(equipped-stats "$sample") ;;
        roster) args=(roster import "$sample" --data-dir "$work/clock-store") ;;
        stability) args=(ranking-stability --capture "$sample") ;;
        unread-audit) args=(search-audit --capture "$work/none.json") ;;
        unread-stability) args=(ranking-stability --capture "$work/none.json") ;;
        timed-setup) args=("${setup[@]}" --boss-turns 6) ;;
        experiment) args=(rotation-experiment make --capture "$sample" --setup "$work/setup.json" --out "$work/written.json") ;;
        benchmark) args=(benchmark make --capture "$sample" --observation "$work/none.json" --out "$work/written.json") ;;
        report) args=(benchmark report "$work/none.json") ;;
        study) args=(study make --capture "$sample" --out "$work/written.json" --affinity force --phase above_half --gnut) ;;
        record) args=(study record "$work/none.json" --run "$work/none.json") ;;
    esac
    "$tool" "${args[@]}" "$option" "$value" >"$work/big.out" 2>"$work/big.err"
    code=$?
    said=$(head -n 1 "$work/big.err")
    if [ "$code" != 2 ] || [[ "$said" != *"$option"*"\"${value#*=}\""* ]] ||
       [ -s "$work/big.out" ]; then
        echo "FAIL: $option $value: exit $code, expected a usage error naming it"; cat "$work/big.out" "$work/big.err"
        failures=$((failures + 1))
    fi
done <<EOF_CASES
setup|--boss-turns|$big
setup|--boss-turns|-$big
setup|--boss-turns|-1
setup|--boss-turns|0
setup|--boss-turns|201
setup|--boss-turns|9223372036854775807
setup|--boss-turns|6x
compare|--boss-attacks|$big
compare|--boss-attacks|13
compare|--boss-attacks|2
forecast|--samples|$big
forecast|--samples|513
forecast|--samples|0
shortlist|--samples|513
forecast|--error|5
forecast|--error|-0.5
shortlist|--error|2
forecast|--seed|$big
forecast|--seed|-1
forecast|--error|1e999
recommend|--teams|$big
recommend|--teams|101
audit|--bonuses|raid-hero:1=1e999
audit|--bonuses|raid-hero:1=1e308
audit|--bonuses|raid-hero:1=-1e308
audit|--bonuses|raid-hero:1=1000000.5
stability|--bonuses|raid-hero:1=1e23
stability|--bonuses|raid-hero:1=-1000001
stability|--bonuses|raid-hero:1=nan
unread-audit|--bonuses|copy-1=1e23
unread-stability|--bonuses|copy-1=abc
check|--now|1e999
check|--now|$big
check|--now|1e308
stats|--now|253402300800
roster|--now|1e308
forecast|--now|-1
shortlist|--now|1e308
recommend|--now|1e308
audit|--now|1e308
stability|--now|nan
timed-setup|--now|1e308
experiment|--now|1e308
compare|--now|1e308
benchmark|--now|1e308
report|--now|1e308
study|--now|1e308
record|--now|1e308
serve|--port|$big
serve|--port|65536
serve|--port|+5
serve|--port|0x10
serve|--port|
EOF_CASES
[ -e "$work/setup.json" ] && { echo "FAIL: a setup was written with an oversized number"; failures=$((failures + 1)); }
[ -e "$work/written.json" ] && { echo "FAIL: a file was written at a clock no date holds"; failures=$((failures + 1)); }
[ -e "$work/clock-store" ] && { echo "FAIL: a store was made at a clock no date holds"; failures=$((failures + 1)); }

# --help and -h after every command and subcommand the program's own usage names, alone or after
# other arguments: that command's usage on standard output, exit 0 and nothing else done (no file
# made in the working or data folder, no game looked for, no port opened, no store made).
help_home=$work/help-home
mkdir "$help_home"
expect_help() {  # usage-line arguments...
    local want="usage: velquarine-tool $1"; shift
    (cd "$help_home" && HOME=$help_home XDG_DATA_HOME=$help_home timeout 10 "$tool" "$@" >"$work/help.out" 2>"$work/help.err")
    local code=$?
    if [ "$code" != 0 ] || [ "$(cat "$work/help.out")" != "$want" ] || [ -s "$work/help.err" ] ||
       [ -n "$(ls -A "$help_home")" ]; then
        echo "FAIL: $*: exit $code, expected the usage alone"; cat "$work/help.out" "$work/help.err"; ls -A "$help_home"
        failures=$((failures + 1))
    fi
}
usages=$("$tool" --help | sed -n 's/^  velquarine-tool //p')
[ "$(wc -l <<<"$usages")" -ge 20 ] || { echo "FAIL: the usage lists no commands"; failures=$((failures + 1)); }
while IFS= read -r usage; do
    name=${usage%% *}
    # Each alternative that opens with the command's name and a word names a subcommand ("study
    # make …", "| study record|observe STUDY …"); "check-capture FILE" or "find [--name …]" none.
    subcommands=$(grep -oE "(^|\| )$name [a-z][a-z|-]*( |$)" <<<"$usage" | sed -E 's/^\| //' | awk '{print $2}' | tr '|' '\n')
    for flag in --help -h; do
        expect_help "$usage" "$name" "$flag"
        for sub in $subcommands; do expect_help "$usage" "$name" "$sub" "$flag"; done
    done
done <<<"$usages"
usage_of() { grep "^$1 " <<<"$usages"; }
expect_help "$(usage_of roster)" roster import "$sample" --data-dir "$help_home/store" --help
expect_help "$(usage_of sync-serve)" sync-serve --port 0 -h
expect_help "$(usage_of recommend)" recommend --capture "$sample" --content dragon --teams --help
expect_help "$(usage_of scan-roster)" scan-roster "$work/absent.png" -h

[ "$failures" = 0 ] && echo "velquarine-tool: all checks passed"
exit "$failures"
