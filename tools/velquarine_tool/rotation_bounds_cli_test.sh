#!/usr/bin/env bash
# Hostile but valid rotation inputs end quickly and within their memory: a 4 KB team whose
# "a1" joins ten attacks of the whole team behind a slow boss stops at the run's work bound,
# members carrying many long statuses stop at the size bound of the events, and a 3 MB member
# name is refused at the input check. Each run must end within 5 s of
# processor time and 200 MB of heap: under AddressSanitizer as its allocator counts the heap
# (its shadow left out), otherwise as the kernel counts the process's data (prlimit --data).
set -u
tool=${VQ_TOOL:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
source "$(dirname "$0")/cli_checks.sh"

limit_mb=200
if [ "${VQ_SANITIZED:-0}" = 1 ]; then
    within_memory() { ASAN_OPTIONS="${ASAN_OPTIONS:-}:mmap_limit_mb=$limit_mb" "$@"; }
else
    within_memory() { prlimit --data=$((limit_mb * 1024 * 1024)) "$@"; }
fi
# Runs the tool within the memory limit; the output goes to $work/out, what it says to
# $work/err, and the milliseconds of processor time it took, user and system, to $work/took.
# Processor time rather than time on the clock: the machine that runs the tests is shared, and
# a busy neighbour is no fault of the run.
bounded_run() {
    local TIMEFORMAT='%3U %3S'
    { time within_memory "$tool" "$@" >"$work/out" 2>"$work/err"; } 2>"$work/time"
    local code=$?
    local user system
    read -r user system < <(tail -1 "$work/time")
    echo $((10#${user/./} + 10#${system/./})) >"$work/took"
    return $code
}
within_five_seconds() { [ "$(cat "$work/took")" -le 5000 ]; }

member() {  # index name a1-effects
    printf '{"instanceID":"copy-%s","name":"%s","speed":2000,"attack":1000,"criticalDamage":50,' "$1" "$2"
    printf '"actions":[{"id":"a1","name":"Strike","cooldown":0,"effects":[%s]}],' "$3"
    printf '"preset":{"priorities":[],"disabled":[],"delays":{}},"initialStatuses":[],"cleanseHighestAttackAtStart":false}'
}
team() {  # the members' JSON, joined by commas
    printf '{"members":[%s],"bossTurns":200,"bossSpeed":1,"affinity":"void","stunTargetID":"copy-1",' "$1"
    printf '"spiritSlowTargetIDs":[],"procs":[],"holdOpeningExtensionsForShields":false,"warnings":[]}'
}

# --- ten joined attacks of the whole team in every turn
join='{"operation":"allyAttack","target":"allAllies","amount":0}'
joins=$join; for _ in 2 3 4 5 6 7 8 9 10; do joins="$joins,$join"; done
members=""; for i in 1 2 3 4 5; do members="$members${members:+,}$(member "$i" "M$i" "$joins")"; done
team "$members" >"$work/joins.json"
check "the joined-attack input is about 4 KB" [ "$(wc -c <"$work/joins.json")" -lt 4608 ]
bounded_run rotation simulate "$work/joins.json"
code=$?
check "the joined-attack run ends with its report (exit $code)" [ "$code" = 0 ]
check "within 5 s (took $(cat "$work/took") ms)" within_five_seconds
check "its warning says why it stopped" \
    grep -q '"Simulation stopped at its bounded work limit (10000 events or 64 MiB of events) before the requested horizon."' \
    "$work/out"
check "no more than the bound's events and one turn's" [ "$(grep -c '"index" :' "$work/out")" -le 10100 ]
check "the report is whole JSON" grep -qx '}' "$work/out"

# --- members carrying twenty statuses with sources at their 256-byte bound, joined by the whole
# team every turn: each event copies them all, so the size bound of the events stops the run
sources=$(head -c 253 /dev/zero | tr '\0' s)
statuses=""
for k in $(seq 100 119); do
    statuses="$statuses${statuses:+,}{\"kind\":\"increaseDefense\",\"remaining\":1000,\"amount\":1,\"source\":\"$k$sources\"}"
done
join_all='{"operation":"allyAttack","target":"allAllies","amount":0,"includesCasterInAllyAttack":true}'
members=""; for i in 1 2 3 4 5; do members="$members${members:+,}$(member "$i" "M$i" "$join_all")"; done
team "${members//\"initialStatuses\":[]/\"initialStatuses\":[$statuses]}" >"$work/statuses.json"
bounded_run rotation simulate "$work/statuses.json"
code=$?
check "the run of long-sourced statuses ends with its report (exit $code)" [ "$code" = 0 ]
check "within 5 s (took $(cat "$work/took") ms)" within_five_seconds
check "its warning says why it stopped" grep -q '"Simulation stopped at its bounded work limit' "$work/out"
check "its report stays within the size bound and the input" [ "$(wc -c <"$work/out")" -lt $((65 * 1024 * 1024)) ]

# --- a member name of 3 MB
members="$(member 1 "$(head -c 3000000 /dev/zero | tr '\0' n)" '')"
for i in 2 3 4 5; do members="$members,$(member "$i" "M$i" '')"; done
team "$members" >"$work/name.json"
bounded_run rotation simulate "$work/name.json"
code=$?
check "the long name is refused (exit $code)" [ "$code" = 1 ]
check "within 5 s (took $(cat "$work/took") ms)" within_five_seconds
check "with the name sentence" [ "$(cat "$work/err")" = "Each rotation member and skill needs a bounded name." ]

if [ "$failures" != 0 ]; then echo "$failures bound check(s) failed"; exit 1; fi
echo "rotation bound checks passed"
