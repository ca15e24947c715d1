# Shared by the install test and the package test (sourced).

vq_app_id=com.brimwellpath.velquarine
# Where the install test installs (through DESTDIR): neither /usr nor the configured prefix.
vq_install_test_prefix=/opt/velquarine-install-test

# What an installation holds, relative to its prefix, one path a line in sorted order: the two
# programs, the launch helper, the data files and the desktop files; no test or developer
# program.
vq_expected_installed_files() {
    local size
    {
        printf '%s\n' bin/velquarine bin/velquarine-tool libexec/velquarine/velquarine-launch-helper \
            share/velquarine/champions.json share/velquarine/clan_boss_formulas.json \
            share/velquarine/roster_scan_references.json \
            "share/applications/$vq_app_id.desktop" "share/metainfo/$vq_app_id.metainfo.xml" \
            "share/icons/hicolor/scalable/apps/$vq_app_id.svg"
        for size in 16 22 24 32 48 64 128 256 512; do
            echo "share/icons/hicolor/${size}x${size}/apps/$vq_app_id.png"
        done
    } | LC_ALL=C sort
}

# Free space in MiB on the file system holding FOLDER.
vq_free_mib() { df -Pm "$1" | awk 'NR == 2 { print $4 }'; }

# MiB the built programs take (an installation or a package stages them unstripped first).
vq_programs_mib() {
    du -cm "$@" | awk 'END { print $1 }'
}

vq_fail() {
    echo "FAIL: $*"
    exit 1
}

# Checks that could not run here are said at once and end the test with 77 once the rest passed.
vq_skipped=()
vq_skip_part() {
    echo "SKIP: $*"
    vq_skipped+=("$*")
}
vq_finish() {
    if [ ${#vq_skipped[@]} -gt 0 ]; then
        echo "skipped here: ${vq_skipped[*]}"
        exit 77
    fi
    echo "$1"
    exit 0
}
