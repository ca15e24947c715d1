#!/usr/bin/env bash
# Runs the command examples of the README's Clan Boss sections as they are written: every
# ```sh block of those sections, in README order, in one shell, from a fresh folder that holds
# the repository's samples (the examples read samples/... and write into the current folder),
# with the built tool first on PATH. Each block must succeed.
set -u
tool=${VQ_TOOL:?}
source_dir=${VQ_SOURCE_DIR:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/readme_blocks.sh"
readme_blocks "$source_dir/README.md" '^## Clan Boss (rotation model|rotation research|outcome forecast|research reports)$' \
    "$work/blocks"

blocks=("$work"/blocks/*.sh)
# The four sections hold at least these many examples; fewer means the README moved on.
if [ "${#blocks[@]}" -lt 7 ]; then
    echo "FAIL: found ${#blocks[@]} example blocks in the Clan Boss sections of README.md"
    exit 1
fi

mkdir "$work/run"
ln -s "$source_dir/samples" "$work/run/samples"
export PATH="$(dirname "$tool"):$PATH"
failures=0
{
    cd "$work/run" || exit 1
    for block in "${blocks[@]}"; do
        if ! bash -e -o pipefail "$block" >"$work/out" 2>&1; then
            echo "FAIL: this README example did not run:"
            sed 's/^/    /' "$block"
            echo "--- its output (the end)"
            tail -5 "$work/out"
            failures=$((failures + 1))
        fi
    done
}
if [ "$failures" != 0 ]; then echo "$failures of ${#blocks[@]} README example blocks failed"; exit 1; fi
echo "all ${#blocks[@]} README example blocks of the Clan Boss sections ran"
