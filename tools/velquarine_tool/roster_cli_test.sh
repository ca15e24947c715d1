#!/usr/bin/env bash
# End-to-end checks of velquarine-tool roster: imports into a store in a temporary folder, the
# listing, refusals that leave the store alone, and usage errors.
set -u
tool=${VQ_TOOL:?}
failures=0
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
expect_exit() {  # expected-code description command...
    local want=$1 what=$2; shift 2
    "$@" >/dev/null 2>&1
    local got=$?
    [ "$got" = "$want" ] || { echo "FAIL: $what: exit $got, expected $want"; failures=$((failures + 1)); }
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
store=$work/store
mkdir "$store"

capture=${VQ_SOURCE_DIR:?}/RaidCore/testing/data/capture_small.json
account=raid:5d41402abc4b2a76b9719d911017c592b7e2e4f5d1c0a9a3f1b2c3d4e5f60718
revision=0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0
now=1754000100

expect_output 0 "imported revision $revision of Kelvar ($account), now linked to this roster
new champions: 2 (geomancer, lady_mikage)
rows updated: 2
copies: 2 added, 0 returned, 0 gone" "first import" "$tool" roster import "$capture" --data-dir "$store" --now "$now"
expect_output 0 "The roster already holds revision $revision; nothing changed." "the same capture again" \
    "$tool" roster import "$capture" --data-dir "$store" --now "$now"

# A later capture of the same account without the geomancer.
sed -e "s/$revision/0F1E2D3C-4B5A-6978-8796-000000000002/" -e 's/1754000000.25/1754000050/' "$capture" |
    tr -d '\n' | sed 's/,[[:space:]]*{[^{}]*"instanceID"[[:space:]]*:[[:space:]]*"raid-hero:1377"[^{}]*\({[^{}]*}[^{}]*\)*}//' >"$work/later.json"
expect_output 0 "imported revision 0F1E2D3C-4B5A-6978-8796-000000000002 of Kelvar ($account)
new champions: 0
rows updated: 2
copies: 0 added, 0 returned, 1 gone" "a later capture" "$tool" roster import "$work/later.json" --data-dir "$store" --now "$now"
expect_output 1 "The computer has an older capture. Your newer roster was kept." "an older capture" \
    "$tool" roster import "$capture" --data-dir "$store" --now "$now"

expect_output 0 "last import: revision 0F1E2D3C-4B5A-6978-8796-000000000002 of Kelvar ($account), captured at 1754000050, imported at $now
2 champions
geomancer: rank 5, level 50, 0 of 1 copies present, rated not_rated
lady_mikage: rank 6, level 60, 1 of 1 copies present, rated unbuilt" "list" "$tool" roster list --data-dir "$store"
json=$("$tool" roster list --data-dir "$store" --json)
case $json in
    *'"isPresent" : false'*'"revision" : "0F1E2D3C-4B5A-6978-8796-000000000002"'*) ;;
    *) echo "FAIL: list --json lacks the record or the stored copies"; failures=$((failures + 1)) ;;
esac

sample=$VQ_SOURCE_DIR/samples/account.json
expect_output 1 "Review the sample account before importing test data." "a sample capture" \
    "$tool" roster import "$sample" --data-dir "$store" --now 1754000000
mkdir "$work/samples"
expect_exit 0 "a sample capture, allowed" "$tool" roster import "$sample" --data-dir "$work/samples" --allow-sample --now 1754000000

# A roster.store that is no store is reported and kept as it is.
mkdir "$work/notes"
printf 'my notes, not a database' >"$work/notes/roster.store"
cp "$work/notes/roster.store" "$work/notes.before"
expect_output 1 "The roster store could not be read. It was left as it is." "an unreadable store" \
    "$tool" roster list --data-dir "$work/notes"
# The sentence goes to standard error: `roster list --json > roster.json` gets no sentence for JSON.
expect_output 1 "The roster store could not be read. It was left as it is." "an unreadable store, as JSON" \
    "$tool" roster list --data-dir "$work/notes" --json
expect_output 1 "The file \"$work/absent.json\" could not be opened." "a capture file that is not there" \
    "$tool" roster import "$work/absent.json" --data-dir "$store" --now "$now"
expect_exit 1 "an unreadable store, importing" "$tool" roster import "$capture" --data-dir "$work/notes" --now "$now"
cmp -s "$work/notes/roster.store" "$work/notes.before" ||
    { echo "FAIL: the unreadable store was changed"; failures=$((failures + 1)); }
expect_exit 1 "a missing folder" "$tool" roster list --data-dir "$work/absent"

# A refused import changes nothing: a store stays byte for byte as it was, and a folder without a
# store is left without one (no empty store made for the refusal).
sed 's/"lady_mikage"/"no_such_champion"/' "$capture" >"$work/unknown.json"
cp "$store/roster.store" "$work/store.before"
while IFS='|' read -r what file clock; do
    mkdir "$work/refused"
    expect_exit 1 "$what, into a folder without a store" "$tool" roster import "$file" --data-dir "$work/refused" --now "$clock"
    [ -z "$(ls -A "$work/refused")" ] || { echo "FAIL: $what left files:" "$(ls -A "$work/refused")"; failures=$((failures + 1)); }
    rm -rf "$work/refused"
    expect_exit 1 "$what, into a store" "$tool" roster import "$file" --data-dir "$store" --now "$clock"
    cmp -s "$store/roster.store" "$work/store.before" || { echo "FAIL: $what changed the store"; failures=$((failures + 1)); }
done <<EOF_REFUSALS
a sample capture|$sample|1754000000
a capture dated ahead|$capture|1753990000
an unknown champion|$work/unknown.json|$now
EOF_REFUSALS
# Listing only reads: a folder without a store lists an empty roster and stays empty.
mkdir "$work/empty"
expect_output 0 "last import: none, the roster is not linked to an account
0 champions" "a folder without a store" "$tool" roster list --data-dir "$work/empty"
[ -z "$(ls -A "$work/empty")" ] || { echo "FAIL: listing made files"; failures=$((failures + 1)); }

# A store or data folder of another user is opened by no command, as a real folder, through a
# link or as the application folder; it is left as it is. Handing a folder to another user
# (nobody, 65534) takes root.
if [ "$(id -u)" = 0 ]; then
    others="The roster store or its folder belongs to another user. Velquarine opens only a roster store of the user running it."
    foreign=$work/foreign
    mkdir "$foreign"
    "$tool" roster import "$capture" --data-dir "$foreign" --now "$now" >/dev/null
    chown -R 65534:65534 "$foreign"
    cp "$foreign/roster.store" "$work/foreign.before"
    expect_output 1 "$others" "another user's folder, listing" "$tool" roster list --data-dir "$foreign"
    expect_output 1 "$others" "another user's folder, importing" \
        "$tool" roster import "$work/later.json" --data-dir "$foreign" --now "$now"
    ln -s "$foreign" "$work/link"
    expect_output 1 "$others" "a link to another user's folder, listing" "$tool" roster list --data-dir "$work/link"
    # As the application folder: by a link, or as a real folder.
    mkdir -p "$work/home-link/.local/share" "$work/home-real/.local/share/Velquarine Revarezuv"
    ln -s "$foreign" "$work/home-link/.local/share/Velquarine Revarezuv"
    expect_output 1 "$others" "the application folder a link to another user's, listing" \
        env -u XDG_DATA_HOME HOME="$work/home-link" "$tool" roster list
    expect_exit 1 "the application folder a link to another user's, importing" \
        env -u XDG_DATA_HOME HOME="$work/home-link" "$tool" roster import "$capture" --now "$now"
    chown 65534:65534 "$work/home-real/.local/share/Velquarine Revarezuv"
    expect_output 1 "The application folder belongs to another user: $work/home-real/.local/share/Velquarine Revarezuv" \
        "the application folder another user's, importing" \
        env -u XDG_DATA_HOME HOME="$work/home-real" "$tool" roster import "$capture" --now "$now"
    expect_output 1 "$others" "the application folder another user's, listing" \
        env -u XDG_DATA_HOME HOME="$work/home-real" "$tool" roster list
    [ -z "$(ls -A "$work/home-real/.local/share/Velquarine Revarezuv")" ] ||
        { echo "FAIL: another user's application folder was written"; failures=$((failures + 1)); }
    # The user's own folder holding another user's store.
    mine=$work/mine
    mkdir "$mine"
    "$tool" roster import "$capture" --data-dir "$mine" --now "$now" >/dev/null
    chown 65534:65534 "$mine/roster.store"
    expect_output 1 "$others" "another user's store in the user's folder" "$tool" roster list --data-dir "$mine"
    cmp -s "$foreign/roster.store" "$work/foreign.before" ||
        { echo "FAIL: another user's store was changed"; failures=$((failures + 1)); }
else
    echo "SKIP: the checks of another user's store need root to hand a folder to another user"
fi

# Names from a capture are printed, never obeyed by the terminal: an account name holding an
# escape sequence and a line break shows them written out, on the line they belong to, in the
# import's report and the listing; the store and the JSON listing keep the name as it is.
evil='Evil\u001b[31mRED\u001b[0m\nimported revision FAKE'
shown='Evil\x1b[31mRED\x1b[0m\nimported revision FAKE'
sed "s/\"accountName\": \"Kelvar\"/\"accountName\": \"${evil//\\/\\\\}\"/" "$capture" >"$work/evil.json"
mkdir "$work/evil"
expect_exit 0 "a capture with control characters in its name passes the check" "$tool" check-capture "$work/evil.json" --now "$now"
expect_output 0 "imported revision $revision of $shown ($account), now linked to this roster
new champions: 2 (geomancer, lady_mikage)
rows updated: 2
copies: 2 added, 0 returned, 0 gone" "an import of a name with control characters" \
    "$tool" roster import "$work/evil.json" --data-dir "$work/evil" --now "$now"
expect_output 0 "last import: revision $revision of $shown ($account), captured at 1754000000.25, imported at $now
2 champions
geomancer: rank 5, level 50, 1 of 1 copies present, rated not_rated
lady_mikage: rank 6, level 60, 1 of 1 copies present, rated unbuilt" "the listing of a name with control characters" \
    "$tool" roster list --data-dir "$work/evil"
case $("$tool" roster list --data-dir "$work/evil" --json) in
    *"\"accountName\" : \"$evil\""*) ;;
    *) echo "FAIL: the JSON listing does not keep the stored name"; failures=$((failures + 1)) ;;
esac

# A clock no stored date can hold is a usage error naming --now and the value, read before the
# capture or the store: a store stays as it was, a folder without one is left without one.
mkdir "$work/clock"
cp "$store/roster.store" "$work/store.before"
for clock in 1e308 99999999999999999999999 253402300800 -1 nan inf 6x ""; do
    for folder in "$store" "$work/clock"; do
        expect_output 2 "velquarine-tool roster: --now takes seconds since 1970 from 0 to 253402300799, not \"$clock\"
usage: $("$tool" roster --help | sed 's/^usage: //')" "import at --now \"$clock\"" \
            "$tool" roster import "$capture" --data-dir "$folder" --now "$clock"
    done
done
cmp -s "$store/roster.store" "$work/store.before" || { echo "FAIL: a refused clock changed the store"; failures=$((failures + 1)); }
[ -z "$(ls -A "$work/clock")" ] || { echo "FAIL: a refused clock left files:" "$(ls -A "$work/clock")"; failures=$((failures + 1)); }
# The last second of the year 9999 is a date the store holds.
expect_exit 0 "import at the latest clock" "$tool" roster import "$capture" --data-dir "$work/clock" --now 253402300799

expect_exit 2 "no roster command" "$tool" roster
expect_exit 2 "unknown roster command" "$tool" roster forget
expect_exit 2 "import without a file" "$tool" roster import --data-dir "$store"
expect_exit 2 "list takes no clock" "$tool" roster list --data-dir "$store" --now 5
expect_exit 2 "--data-dir without a value" "$tool" roster list --data-dir

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "roster CLI: all checks passed"
