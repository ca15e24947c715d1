#!/usr/bin/env bash
# The package test: `cpack -G DEB` of the tree CTest built (no build of its own), then
# - the package holds exactly what an installation holds, under /usr, and depends on the
#   Qt libraries the programs link (dpkg-shlibdeps ran);
# - on a fresh Debian 12 made with mmdebstrap, apt installs it with the dependencies it
#   resolves, the installed velquarine-tool imports a roster and velquarine starts on a
#   private X server, shows its window and quits on Ctrl+Q.
# Without dpkg-dev, root, mmdebstrap, Xvfb and xdotool, room on disk or a reachable Debian
# archive, the parts that need them are skipped with a message (exit 77 once the rest passed).
#
# Usage: package_test.sh BUILD_DIR SOURCE_DIR    (VQ_CPACK names cpack)
set -u
build=$1 source=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=install_lib.sh
source "$here/install_lib.sh"

for tool in dpkg-deb dpkg-shlibdeps; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed (Debian package dpkg-dev; scripts/setup installs it)"
        exit 77
    fi
done
work=$(mktemp -d)
debian=$work/debian12
cleanup() {
    # Nothing mounted may be left inside the root before it is removed.
    if [ -n "${debian_proc:-}" ]; then umount "$debian/proc" 2>/dev/null; fi
    rm -rf --one-file-system "$work"
}
trap cleanup EXIT

programs_mib=$(vq_programs_mib "$build/VelquarineRevarezuv/app/velquarine" "$build/tools/velquarine-tool")
needed=$((2 * programs_mib + 800))
if [ "$(vq_free_mib "$work")" -lt "$needed" ]; then
    echo "SKIP: the package and a Debian 12 root need about $needed MiB and $(vq_free_mib "$work") MiB are free under $work"
    exit 77
fi

"${VQ_CPACK:-cpack}" -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
    vq_fail "cpack -G DEB failed: $(tail -n 30 "$work/cpack.log")"
rm -rf "$work/package/_CPack_Packages"
deb=$(ls "$work"/package/velquarine_*.deb 2>/dev/null)
[ -f "$deb" ] || vq_fail "cpack made no velquarine_*.deb: $(ls "$work/package")"
echo "package: $(basename "$deb") ($(du -m "$deb" | cut -f1) MiB)"

packaged=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./usr/\(.*[^/]\)$|\1|p' | LC_ALL=C sort)
if [ "$packaged" != "$(vq_expected_installed_files)" ]; then
    diff <(vq_expected_installed_files) <(echo "$packaged")
    vq_fail "the package holds other files than an installation under /usr (- missing, + extra)"
fi
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6svg6 libsqlite3-0 libsecret-1-0; do
    grep -q "\b$library\b" <<<"$depends" || vq_fail "the package does not depend on $library: $depends"
done
echo "package: its files and dependencies ($depends)"

# A fresh Debian 12: the package installed by apt, as a player would, then started.
if [ "$(id -u)" != 0 ]; then
    vq_skip_part "installing on a fresh Debian 12 needs root"
elif ! command -v mmdebstrap >/dev/null 2>&1; then
    vq_skip_part "installing on a fresh Debian 12 needs mmdebstrap (scripts/setup installs it)"
elif ! command -v Xvfb >/dev/null 2>&1 || ! command -v xdotool >/dev/null 2>&1; then
    vq_skip_part "starting the installed program needs Xvfb and xdotool"
else
    # Apt installs the package on the finished base system, with the dependencies it resolves.
    # When not even the base system could be made, the Debian archive is out of reach here.
    name=$(basename "$deb")
    if ! mmdebstrap --variant=apt --mode=root --customize-hook="touch '$work/base-ready'" \
        --customize-hook="copy-in '$deb' /tmp" \
        --customize-hook="chroot \"\$1\" apt-get install -y -q --no-install-recommends /tmp/$name >'$work/apt.log' 2>&1" \
        bookworm "$debian" >"$work/mmdebstrap.log" 2>&1; then
        [ -e "$work/base-ready" ] && vq_fail "apt could not install the package on a fresh Debian 12: $(tail -n 30 "$work/apt.log")"
        vq_skip_part "no Debian 12 root could be made here: $(tail -n 3 "$work/mmdebstrap.log" | tr '\n' ' ')"
    else
        echo "Debian 12: apt installed $name and $(grep -c '^Setting up' "$work/apt.log") packages"
        mount -t proc proc "$debian/proc" && debian_proc=1 || vq_fail "cannot mount /proc in the Debian 12 root"
        bash "$here/start_in_root.sh" "$debian" "$source" || vq_fail "the packaged program on a fresh Debian 12"
    fi
fi
vq_finish "the package installs on a fresh Debian 12 and starts"
