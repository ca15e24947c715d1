#!/usr/bin/env bash
# What --out does with what is already at the path: a new name, a regular file or a link to one
# is replaced atomically; a pipe or character device is written into and stays as it was; a
# FIFO that nobody reads, a folder or a device that refuses the bytes is refused with a sentence
# at once. Each run has a time limit, so a command that blocks fails here rather than hanging.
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

# Standard output through a link to this process's descriptor (as /dev/stdout is): a pipe here.
ln -s /proc/self/fd/1 "$work/stdout"
write_setup "$work/stdout" | head -c "$size" >"$work/from-stdout"
check "a link to standard output is written through" same_bytes "$work/from-stdout" "$work/setup.json"
check "the link to standard output stays" [ -L "$work/stdout" ]

# A link to a regular file is replaced, as ever; the file it led to is left alone.
echo "kept" >"$work/target"
ln -s "$work/target" "$work/link"
expect_exit 0 "a link to a regular file" write_setup "$work/link"
check "the link is replaced by the document" [ ! -L "$work/link" ]
check "the link's document is whole" same_bytes "$work/link" "$work/setup.json"
check "the linked file is untouched" [ "$(cat "$work/target")" = kept ]

echo "old" >"$work/existing.json"
expect_exit 0 "a regular file" write_setup "$work/existing.json"
check "a regular file is replaced" same_bytes "$work/existing.json" "$work/setup.json"

mkdir "$work/folder"
expect_refusal "a folder" "$work/folder" \
    "The path \"$work/folder\" is not a file, a pipe or a character device: nothing was written to it."
check "the folder stays empty" [ -z "$(ls -A "$work/folder")" ]

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "file outputs: all checks passed"
