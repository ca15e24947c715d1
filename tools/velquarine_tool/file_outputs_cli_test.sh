#!/usr/bin/env bash
# What --out does with what is already at the path: a new name or a regular file is replaced
# atomically; a link is followed to what it leads to; one of the tool's own descriptors
# (/dev/stdout, /dev/fd/N) is written into where it stands; a pipe or character device is
# written into and stays as it was; a FIFO that nobody reads, a folder or a device that refuses
# the bytes is refused with a sentence at once. Then standard output that does not take what a
# command prints: the command fails and says why. Each run has a time limit, so a command that
# blocks fails here rather than hanging.
set -u
tool=${VQ_TOOL:?}
work=$(mktemp -d)
trap 'exec 3>&- 2>/dev/null; rm -rf "$work"' EXIT
failures=0
source "$(dirname "$0")/cli_checks.sh"
cd "${VQ_SOURCE_DIR:?}" || exit 1

write_setup() {  # destination: a rotation setup written to it, within 20 s
    timeout 20 "$tool" rotation-setup make --capture samples/rotation_capture.json \
        --members copy-1,copy-2,copy-3,copy-4,copy-5 --leader copy-1 --boss-turns 6 --affinity void \
        --evidence "Recorded from a test battle." --now 1754000100 --out "$1"
}
expect_refusal() {  # description destination expected-sentence
    local got
    got=$(write_setup "$2" 2>&1)
    local code=$?
    if [ "$code" != 1 ] || [ "$got" != "$3" ]; then
        echo "FAIL: $1 (exit $code)"; echo "--- expected"; echo "$3"; echo "--- got"; echo "$got"
        failures=$((failures + 1))
    fi
}
same_bytes() { cmp -s "$1" "$2"; }

expect_exit 0 "a new name" write_setup "$work/setup.json"
size=$(stat -c %s "$work/setup.json")
# Written into a stream, the document ends its last line, as the tool's own printing does.
{ cat "$work/setup.json"; echo; } >"$work/setup.streamed"

# A device node: run as root, a private one (a regression would otherwise replace the machine's
# /dev/null or /dev/full); as anyone else the real one, which no run can replace.
device() {  # name major minor: the path of such a character device
    if [ "$(id -u)" != 0 ]; then
        echo "/dev/$1"
    elif mknod "$work/$1" c "$2" "$3" 2>/dev/null; then
        echo "$work/$1"
    fi
}
null=$(device null 1 3)
full=$(device full 1 7)
if [ -n "$null" ]; then
    expect_exit 0 "a character device is written into" write_setup "$null"
    check "the character device stays" [ -c "$null" ]
    expect_refusal "a device that takes no bytes" "$full" "The file \"$full\" could not be written: No space left on device."
    check "the full device stays" [ -c "$full" ]
else
    echo "SKIP: character devices: running as root where no device node can be made"
fi

# A FIFO with a reader gets the whole document and stays a FIFO. Opened for reading and writing,
# the descriptor is a reader from the start, so the command never finds the pipe unread.
mkfifo "$work/fifo"
exec 3<>"$work/fifo"
expect_exit 0 "a FIFO with a reader" write_setup "$work/fifo"
timeout 5 head -c "$size" <&3 >"$work/from-fifo"
check "the FIFO's reader gets the document" same_bytes "$work/from-fifo" "$work/setup.json"
exec 3>&-
check "the FIFO stays" [ -p "$work/fifo" ]
expect_refusal "a FIFO that nobody reads" "$work/fifo" "No program is reading the pipe \"$work/fifo\": nothing was written to it."
check "the unread FIFO stays" [ -p "$work/fifo" ]

# Standard output through a link to this process's descriptor (as /dev/stdout is): the document
# alone reaches it, a pipe or a file, and the tool's own line goes to standard error.
ln -s /proc/self/fd/1 "$work/stdout"
write_setup "$work/stdout" 2>"$work/stdout-said" | cat >"$work/from-stdout"
check "a link to standard output is written through, alone" same_bytes "$work/from-stdout" "$work/setup.streamed"
check "the tool's line goes to standard error" grep -q "written to $work/stdout" "$work/stdout-said"
check "the link to standard output stays" [ -L "$work/stdout" ]
echo "before" >"$work/redirected"
write_setup "$work/stdout" >"$work/redirected" 2>/dev/null
check "standard output redirected to a file holds the document alone" same_bytes "$work/redirected" "$work/setup.streamed"
check "the link to standard output still stays" [ -L "$work/stdout" ]

# The tool's own descriptors are written into where they stand, as `>&N` writes: the lines a
# script writes around the document keep their order, in a file and in a pipe, and a file open
# on another descriptor gets the document after what it holds.
around() {  # destination: the document between two lines of a shell group
    echo header
    write_setup "$1" 2>/dev/null
    echo footer
}
{ echo header; cat "$work/setup.streamed"; echo footer; } >"$work/framed"
for destination in /dev/stdout /dev/fd/1 /proc/self/fd/1 "$work/stdout"; do
    around "$destination" >"$work/around"
    check "--out $destination between two lines, into a file" same_bytes "$work/around" "$work/framed"
    around "$destination" | cat >"$work/around"
    check "--out $destination between two lines, into a pipe" same_bytes "$work/around" "$work/framed"
done
echo header >"$work/fd3"
{ write_setup /dev/fd/3 && echo footer >&3; } 3>>"$work/fd3" >/dev/null
check "--out /dev/fd/3 after what descriptor 3 holds" same_bytes "$work/fd3" "$work/framed"
expect_refusal "a descriptor that is not open" /dev/fd/9 \
    "The file \"/dev/fd/9\" could not be written: Bad file descriptor."
expect_refusal "a descriptor open for reading only" /dev/fd/0 \
    "The file \"/dev/fd/0\" could not be written: Bad file descriptor." </dev/null
# A folder that is merely named like the descriptors' holds links like any other.
mkdir -p "$work/not-proc/fd"
echo "kept" >"$work/fd-target"
ln -s "$work/fd-target" "$work/not-proc/fd/1"
expect_exit 0 "a link named 1 in a folder named fd" write_setup "$work/not-proc/fd/1"
check "is followed to its file" same_bytes "$work/fd-target" "$work/setup.json"
check "and stays a link" [ -L "$work/not-proc/fd/1" ]

# A link is followed: the file it leads to gets the document, and a link to a name that holds
# nothing yet makes the file there. Both links stay.
echo "kept" >"$work/target"
ln -s "$work/target" "$work/link"
ln -s link "$work/link-to-link"
expect_exit 0 "a link to a regular file" write_setup "$work/link-to-link"
check "the link stays" [ -L "$work/link" ]
check "the link to the link stays" [ -L "$work/link-to-link" ]
check "the linked file holds the document" same_bytes "$work/target" "$work/setup.json"
ln -s "$work/new-target.json" "$work/dangling"
expect_exit 0 "a link to a new name" write_setup "$work/dangling"
check "the link to a new name stays" [ -L "$work/dangling" ]
check "the new file holds the document" same_bytes "$work/new-target.json" "$work/setup.json"
ln -s loop-b "$work/loop-a"
ln -s loop-a "$work/loop-b"
expect_refusal "a loop of links" "$work/loop-a" \
    "The file \"$work/loop-a\" could not be written: Too many levels of symbolic links."

# Failures name the path given, never the temporary file beside it.
expect_refusal "an empty path" "" "The output path is empty: name a file to write to."
echo "plain" >"$work/plain"
expect_refusal "a folder that is a file" "$work/plain/out.json" \
    "The file \"$work/plain/out.json\" could not be written: Not a directory."
if [ "$(id -u)" != 0 ]; then
    mkdir "$work/locked" && chmod 0500 "$work/locked"
    expect_refusal "a folder the user cannot write" "$work/locked/out.json" \
        "The file \"$work/locked/out.json\" could not be written: Permission denied."
    chmod 0700 "$work/locked"
else
    echo "SKIP: a folder the user cannot write: root writes every folder"
fi

echo "old" >"$work/existing.json"
expect_exit 0 "a regular file" write_setup "$work/existing.json"
check "a regular file is replaced" same_bytes "$work/existing.json" "$work/setup.json"

mkdir "$work/folder"
expect_refusal "a folder" "$work/folder" \
    "The path \"$work/folder\" is not a file, a pipe or a character device: nothing was written to it."
check "the folder stays empty" [ -z "$(ls -A "$work/folder")" ]

# Standard output that does not take what a command prints: full, or closed. The command fails
# with the reason on standard error, whatever it prints, a few lines or a document sent through
# --out /dev/stdout; a refusal that prints nothing stays the refusal alone. sync-serve, whose
# connection code is its result, stops at once instead of serving; the helper programs the README
# runs check what they print the same way.
expect_output_failure() {  # description expected-sentence command... (standard output is set by the caller)
    local what=$1 want=$2; shift 2
    "$@" 2>"$work/said"
    local code=$?
    if [ "$code" != 1 ] || [ "$(cat "$work/said")" != "$want" ]; then
        echo "FAIL: $what (exit $code)"; echo "--- expected"; echo "$want"; echo "--- got"; cat "$work/said"
        failures=$((failures + 1))
    fi
}
if [ -c /dev/full ]; then
    full_sentence="The output could not be written: No space left on device."
    expect_output_failure "a few lines to a full disk" "$full_sentence" \
        "$tool" check-capture RaidCore/testing/data/capture_small.json --now 1754000100 >/dev/full
    expect_output_failure "a long listing to a full disk" "$full_sentence" "$tool" find >/dev/full
    expect_output_failure "the usage to a full disk" "$full_sentence" "$tool" --help >/dev/full
    expect_output_failure "a command's usage to a full disk" "$full_sentence" "$tool" study record -h >/dev/full
    expect_output_failure "sync-serve's connection code to a full disk" "$full_sentence" \
        timeout 20 "$tool" sync-serve --port 0 >/dev/full
    expect_output_failure "a generated capture to a full disk" "$full_sentence" "${VQ_MAKE_CAPTURE:?}" 20 >/dev/full
    expect_output_failure "the catalogue's report to a full disk" "$full_sentence" "${VQ_VALIDATE_DATASET:?}" >/dev/full
    expect_output_failure "a document through --out /dev/stdout to a full disk" \
        "The file \"/dev/stdout\" could not be written: No space left on device." write_setup /dev/stdout >/dev/full
    expect_output_failure "a refusal that prints nothing" "The file \"$work/absent.json\" could not be opened." \
        "$tool" check-capture "$work/absent.json" >/dev/full
else
    echo "SKIP: standard output on a full disk: no /dev/full"
fi
expect_output_failure "a few lines to a closed standard output" "The output could not be written: Bad file descriptor." \
    "$tool" check-capture RaidCore/testing/data/capture_small.json --now 1754000100 >&-
expect_output_failure "the document to a closed standard output" \
    "The file \"/dev/stdout\" could not be written: Bad file descriptor." write_setup /dev/stdout >&-
expect_output_failure "a generated capture to a closed standard output" \
    "The output could not be written: Bad file descriptor." "${VQ_MAKE_CAPTURE:?}" 20 >&-

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "file outputs: all checks passed"
