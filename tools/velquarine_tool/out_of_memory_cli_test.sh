#!/usr/bin/env bash
# Running out of memory ends a command with a sentence and exit 1, never "std::bad_alloc": the
# tool runs a fight of 1500 turns, each joined by the whole team, with every member's state in
# each of its 9000 events (about 30 MB in a release build), its data held to 8 MB by the kernel
# (prlimit --data). AddressSanitizer ends a program whose allocation fails instead of letting
# it throw, so a sanitized build skips this test.
set -u
tool=${VQ_TOOL:?}
if [ "${VQ_SANITIZED:-0}" = 1 ]; then
    echo "skipped: under AddressSanitizer a failed allocation aborts the program instead of throwing std::bad_alloc"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
source "$(dirname "$0")/cli_checks.sh"

members=""
for i in 1 2 3 4 5; do
    members="$members${members:+,}{\"instanceID\":\"copy-$i\",\"name\":\"M$i\",\"speed\":2000,\"attack\":1000,"
    members="$members\"criticalDamage\":50,\"actions\":[{\"id\":\"a1\",\"name\":\"Strike\",\"cooldown\":0,"
    members="$members\"effects\":[{\"operation\":\"allyAttack\",\"target\":\"allAllies\",\"amount\":0,"
    members="$members\"includesCasterInAllyAttack\":true}]}],"
    members="$members\"preset\":{\"priorities\":[],\"disabled\":[],\"delays\":{}},\"initialStatuses\":[],"
    members="$members\"cleanseHighestAttackAtStart\":false}"
done
printf '{"members":[%s],"bossTurns":200,"bossSpeed":1,"affinity":"void","spiritSlowTargetIDs":[],"procs":[],
         "holdOpeningExtensionsForShields":false,"warnings":[]}' "$members" >"$work/long.json"
"$tool" rotation simulate "$work/long.json" >/dev/null
check "the fight runs with memory to spare" [ $? = 0 ]
prlimit --data=$((8 * 1024 * 1024)) "$tool" rotation simulate "$work/long.json" >"$work/out" 2>"$work/err"
code=$?
check "out of memory is a refusal (exit $code)" [ "$code" = 1 ]
check "with a sentence" [ "$(tail -1 "$work/err")" = "There is not enough memory to finish this command." ]

if [ "$failures" != 0 ]; then echo "$failures out-of-memory check(s) failed"; exit 1; fi
echo "out-of-memory checks passed"
