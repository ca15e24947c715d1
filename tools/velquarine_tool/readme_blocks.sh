# The ```sh blocks of the README sections whose "## " title matches a pattern, each into a
# file of its own (01.sh, 02.sh, ...) in README order. Sourced by the tests that run the
# README's commands as written.
# Usage: readme_blocks README SECTION_PATTERN OUT_FOLDER
readme_blocks() {
    mkdir -p "$3"
    awk -v sections="$2" -v out="$3" '
        /^## / { inside = ($0 ~ sections) }
        inside && /^```sh$/ { n++; file = sprintf("%s/%02d.sh", out, n); block = 1; next }
        block && /^```$/ { block = 0; close(file); next }
        block { print > file }
    ' "$1"
}
