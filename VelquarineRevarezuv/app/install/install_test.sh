#!/usr/bin/env bash
# The install test: `cmake --install` of the built tree into a staging folder through
# DESTDIR (as a package build does), then what a player gets from it:
# - exactly the programs, the launch helper, the data files and the desktop files;
# - a desktop entry and metainfo that desktop-file-validate and appstreamcli accept;
# - installed programs that find their data where they lie, without VELQUARINE_RESOURCES.
# The installation stays in STAGE_DIR for the real-window smoke test, which runs its steps on
# the installed programs (installed_smoke.sh): the screens are walked once, as installed.
# A checker missing here (desktop-file-validate, appstreamcli) skips its part: the test then
# ends with 77 once the rest has passed.
#
# Usage: install_test.sh BUILD_DIR SOURCE_DIR STAGE_DIR    (VQ_CMAKE names cmake)
set -u
build=$1 source=$2 stage=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=install_lib.sh
source "$here/install_lib.sh"

rm -rf "$stage" && mkdir -p "$stage" || vq_fail "cannot make the staging folder $stage"
# Each program is copied whole before it is stripped.
needed=$(($(vq_programs_mib "$build/VelquarineRevarezuv/app/velquarine" "$build/tools/velquarine-tool") + 100))
if [ "$(vq_free_mib "$stage")" -lt "$needed" ]; then
    echo "SKIP: the installation needs about $needed MiB and $(vq_free_mib "$stage") MiB are free under $stage"
    exit 77
fi

root=$stage$vq_install_test_prefix
DESTDIR=$stage "${VQ_CMAKE:-cmake}" --install "$build" --prefix "$vq_install_test_prefix" --strip >"$stage/install.log" 2>&1 ||
    vq_fail "cmake --install failed: $(tail -n 20 "$stage/install.log")"

installed=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
if [ "$installed" != "$(vq_expected_installed_files)" ]; then
    diff <(vq_expected_installed_files) <(echo "$installed")
    vq_fail "the installation holds other files than the programs, their helper, data and desktop files (- missing, + extra)"
fi
[ -x "$root/libexec/velquarine/velquarine-launch-helper" ] || vq_fail "the launch helper is not executable"
echo "installed: $(echo "$installed" | wc -l) files under $vq_install_test_prefix"

entry=$root/share/applications/$vq_app_id.desktop
if command -v desktop-file-validate >/dev/null 2>&1; then
    # Hints (such as two main categories, as Game;Utility; has) are advice, not faults.
    desktop-file-validate "$entry" | grep -v ': hint: ' | grep . && vq_fail "desktop-file-validate found faults in $entry"
    echo "desktop-file-validate: the desktop entry is valid"
else
    vq_skip_part "desktop-file-validate is not installed (Debian package desktop-file-utils; scripts/setup installs it)"
fi
if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate --no-net "$root/share/metainfo/$vq_app_id.metainfo.xml" >"$stage/appstream.log" 2>&1 ||
        vq_fail "appstreamcli validate: $(cat "$stage/appstream.log")"
    echo "appstreamcli: the metainfo is valid"
else
    vq_skip_part "appstreamcli is not installed (Debian package appstream; scripts/setup installs it)"
fi
for key in "Type=Application" "Categories=Game;Utility;" "Exec=velquarine" "Icon=$vq_app_id"; do
    grep -qx "$key" "$entry" || vq_fail "the desktop entry lacks $key"
done
grep -q "<launchable type=\"desktop-id\">$vq_app_id.desktop</launchable>" "$root/share/metainfo/$vq_app_id.metainfo.xml" ||
    vq_fail "the metainfo does not launch the desktop entry $vq_app_id.desktop"

# The installed tool reads the catalogue from share/velquarine: with nothing beside it and no
# override, a name search finds the champion.
found=$(env -u VELQUARINE_RESOURCES "$root/bin/velquarine-tool" find --name kael 2>&1)
[ "$(printf 'kael\tKael')" = "$found" ] || vq_fail "the installed velquarine-tool did not find its catalogue: $found"
echo "velquarine-tool: finds its catalogue in $vq_install_test_prefix/share/velquarine"
vq_finish "the installed Velquarine is whole in $stage$vq_install_test_prefix"
