#!/usr/bin/env bash
# Fails when a RaidCore file includes a header from a folder that is not under its own layer.
# usage: layer_includes.sh RAIDCORE_DIR FOLDER=SEEN,SEEN... ...
# Each FOLDER=... names a layer and the folders it may include from, its own among them (the
# table RaidCore/CMakeLists.txt builds). Tests may include the shared fixtures in testing/ too;
# testing/ itself sits above every layer. A file in a folder that is in no layer fails as well,
# so that a new folder gets its place in the order.
set -u
root=${1:?usage: layer_includes.sh RAIDCORE_DIR FOLDER=SEEN,... ...}
shift
declare -A sees=()
for entry in "$@"; do
    sees[${entry%%=*}]=" $(tr ',' ' ' <<<"${entry#*=}") "
done
failures=0
refuse() {
    echo "$1"
    failures=$((failures + 1))
}
files=()
while IFS= read -r -d '' file; do
    relative=${file#"$root"/}
    folder=${relative%%/*}
    case $folder in testing | resources) continue ;; esac
    if [ -z "${sees[$folder]+set}" ]; then
        refuse "$relative: RaidCore/$folder is in no layer; give it its place in RaidCore/CMakeLists.txt"
        continue
    fi
    files+=("$file")
done < <(find "$root" -mindepth 2 -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) -print0 | sort -z)

# One grep over every file: "path:included" for each include naming a folder.
while IFS= read -r line; do
    relative=${line%%:*}
    relative=${relative#"$root"/}
    included=${line#*:}
    included=${included#*\"}
    included=${included%%\"*}
    folder=${relative%%/*}
    target=${included%%/*}
    [ -n "${sees[$target]+set}" ] || [ "$target" = testing ] || continue   # not a RaidCore folder
    allowed=${sees[$folder]}
    case $relative in *_test.cpp) allowed+="testing " ;; esac
    case $allowed in
        *" $target "*) ;;
        *) refuse "$relative includes \"$included\": RaidCore/$folder may include only from:$allowed" ;;
    esac
done < <([ ${#files[@]} -eq 0 ] || grep -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/[^"]*"' "${files[@]}")
if [ "$failures" -gt 0 ]; then
    echo "$failures include(s) against the layer order"
    exit 1
fi
echo "every include looks down"
