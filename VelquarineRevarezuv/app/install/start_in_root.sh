#!/usr/bin/env bash
# Starts the velquarine installed in a Debian root (the package test's) as the smoke test starts
# the built one, with the smoke test's own helpers: a private X server, private XDG folders, a
# roster imported by the root's velquarine-tool, the window up, then Ctrl+Q and a clean exit.
# The helpers use one path for the test's files inside and outside the root: the files lie in
# ROOT/vq-shared, and inside the root the same path leads there through a symbolic link.
#
# Usage (as root, with /proc mounted in ROOT): start_in_root.sh ROOT SOURCE_DIR
set -u
debian_root=$1 source=$2
shared=$debian_root/vq-shared
mkdir -p "$shared/source/RaidCore/testing/data" "$debian_root$(dirname "$shared")"
ln -s /vq-shared "$debian_root$shared"
cp -r "$source/VelquarineRevarezuv/app/smoke" "$shared/smoke"
cp "$source/RaidCore/testing/data/capture_small.json" "$shared/source/RaidCore/testing/data/"
for program in velquarine velquarine-tool; do
    printf '#!/bin/sh\nexec chroot "%s" /usr/bin/%s "$@"\n' "$debian_root" "$program" >"$shared/$program"
    chmod +x "$shared/$program"
done

smoke_dir=$shared/smoke
# shellcheck source=../smoke/smoke_lib.sh
source "$smoke_dir/smoke_lib.sh"
export VQ_APP=$shared/velquarine VQ_TOOL=$shared/velquarine-tool VQ_SOURCE_DIR=$shared/source TMPDIR=$shared
smoke_require_tools || exit 77
smoke_setup
smoke_start_app
smoke_quit
smoke_finish
