#!/usr/bin/env bash
# The real-window smoke test: the real velquarine on a private X server (Xvfb) with private
# XDG folders and a roster imported by velquarine-tool, driven by xdotool through every step
# registered in steps/*.sh (in file-name order) on a 1366 × 768 screen, then quit from the
# keyboard and started once more on a 2560 × 1440 screen at scale 2 (scaled_screen.sh). Every
# window it waits for must lie inside the screen. It fails on a
# crash, a sanitizer report, a screen that does not appear or a window that stops answering,
# and skips (exit 77) when Xvfb or xdotool is missing. The step that needs a window manager runs
# openbox for its time; without openbox that step is skipped, and the test ends skipped once the
# rest passed. SMOKE_DISPLAY names the display number to take instead of the first free one.
#
# Environment: VQ_APP and VQ_TOOL (the built programs), VQ_SOURCE_DIR (the repository), and
# VQ_START_FAKE_RAID (start-fake-raid, for live reading of a fake game while the steps run).
# Adding a screen's main path: see steps/README.md.
set -u
smoke_dir=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=smoke_lib.sh
source "$smoke_dir/smoke_lib.sh"
# shellcheck source=scaled_screen.sh
source "$smoke_dir/scaled_screen.sh"

smoke_require_tools || exit 77
smoke_setup
for step_file in "$smoke_dir"/steps/*.sh; do
    # shellcheck disable=SC1090
    source "$step_file"
done
smoke_start_app
smoke_run_steps
smoke_quit
smoke_scaled_start
smoke_finish
