#!/usr/bin/env bash
# What --out does with what is already at the path: a new name or a regular file is replaced
# atomically; a link is followed to what it leads to; a pipe or character device is written into
# and stays as it was; a FIFO that nobody reads, a folder or a device that refuses the bytes is
# refused with a sentence at once. Each run has a time limit, so a command that blocks fails here rather than hanging.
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
    expect_refusal "a device that takes no bytes" "$full" "The file \"$full\" could not be written."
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
check "a link to standard output is written through, alone" same_bytes "$work/from-stdout" "$work/setup.json"
check "the tool's line goes to standard error" grep -q "written to $work/stdout" "$work/stdout-said"
check "the link to standard output stays" [ -L "$work/stdout" ]
echo "before" >"$work/redirected"
write_setup "$work/stdout" >"$work/redirected" 2>/dev/null
check "standard output redirected to a file holds the document alone" same_bytes "$work/redirected" "$work/setup.json"
check "the link to standard output still stays" [ -L "$work/stdout" ]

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

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "file outputs: all checks passed"
