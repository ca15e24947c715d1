#!/usr/bin/env bash
# The real-window smoke test on the installed programs: the installation the install test left
# in STAGE_DIR, without VELQUARINE_RESOURCES, the build tree's fake game and generators beside
# it. The window's class is checked against the installed desktop entry where xprop is present;
# without it that part is skipped (exit 77 once the steps passed).
#
# Usage: installed_smoke.sh BUILD_DIR SOURCE_DIR STAGE_DIR    (VQ_START_FAKE_RAID as the smoke test)
set -u
build=$1 source=$2 stage=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=install_lib.sh
source "$here/install_lib.sh"

root=$stage$vq_install_test_prefix
[ -x "$root/bin/velquarine" ] || vq_fail "no installation in $root (velquarine_installed makes it)"
smoke_env=(VQ_APP="$root/bin/velquarine" VQ_TOOL="$root/bin/velquarine-tool" VQ_SOURCE_DIR="$source"
    VQ_MAKE_CAPTURE="$build/tools/make-research-capture" VQ_MAKE_SCREENSHOTS="$build/tools/make-roster-screenshots")
if command -v xprop >/dev/null 2>&1; then
    smoke_env+=(VQ_DESKTOP_ENTRY="$root/share/applications/$vq_app_id.desktop")
else
    vq_skip_part "xprop is not installed (Debian package x11-utils), so the window's class went unchecked"
fi
env -u VELQUARINE_RESOURCES "${smoke_env[@]}" bash "$source/VelquarineRevarezuv/app/smoke/smoke_test.sh"
case $? in
0) ;;
77) exit 77 ;;
*) vq_fail "the smoke test of the installed program" ;;
esac
vq_finish "the installed Velquarine passed the smoke test"
