#!/usr/bin/env bash
# The layer include check on small trees: a clean tree passes; an upward include, a test
# reaching up past testing/, and a folder without a layer each fail and are named.
set -u
check=${1:?usage: layer_includes_test.sh LAYER_INCLUDES_SH}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
layers=(low=low mid=mid,low top=top,mid,low)

make_tree() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree/low" "$work/tree/mid" "$work/tree/top" "$work/tree/testing"
    printf '#pragma once\n' >"$work/tree/low/a.hpp"
    printf '#include "low/a.hpp"\n#include <vector>\n' >"$work/tree/mid/b.cpp"
    printf '#include "mid/b.hpp"\n#include "low/a.hpp"\n#include "top/c.hpp"\n' >"$work/tree/top/c.cpp"
    printf '#include "low/a.hpp"\n#include "testing/fixtures.hpp"\n' >"$work/tree/low/a_test.cpp"
    printf '#include "top/c.hpp"\n' >"$work/tree/testing/fixtures.hpp"
}

expect() {  # want-exit want-text description
    local out got
    out=$(bash "$check" "$work/tree" "${layers[@]}" 2>&1)
    got=$?
    if [ "$got" != "$1" ] || ! grep -qF -- "$2" <<<"$out"; then
        echo "FAIL: $3: exit $got, expected $1 with \"$2\""
        echo "$out"
        failures=$((failures + 1))
    fi
}

make_tree
expect 0 "every include looks down" "downward includes and fixtures in tests"

make_tree
printf '#include "mid/b.hpp"\n' >>"$work/tree/low/a.hpp"
expect 1 'low/a.hpp includes "mid/b.hpp"' "a header reaching one layer up"

make_tree
printf '  #  include "top/c.hpp"  // spaced\n' >"$work/tree/mid/d.cpp"
expect 1 'mid/d.cpp includes "top/c.hpp"' "a spaced include directive"

make_tree
printf '#include "testing/fixtures.hpp"\n' >"$work/tree/mid/b.cpp"
expect 1 'mid/b.cpp includes "testing/fixtures.hpp"' "fixtures outside a test"

make_tree
mkdir "$work/tree/stray" && printf '#include "low/a.hpp"\n' >"$work/tree/stray/s.cpp"
expect 1 "RaidCore/stray is in no layer" "a folder without a layer"

exit $((failures > 0))
