#!/bin/sh
# No global symbol may be defined in two of the project's libraries: a program would get
# whichever copy the linker meets first, and the two copies drift apart unnoticed.
#   duplicate_symbols.sh <build dir>
set -eu
build=${1%/}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

find "$build" -name 'libkel_*.a' | sort > "$work/found"
if [ ! -s "$work/found" ]; then
    echo "duplicate_symbols: no libkel_*.a under $build; build the project first" >&2
    exit 1
fi

# A library the build no longer makes (its target was renamed or removed) is left over
# from an older build; its symbols would show up as false clashes.
: > "$work/libs"
while IFS= read -r lib; do
    rel=${lib#"$build"/}
    if [ -f "$build/build.ninja" ] &&
       ! awk -v rule="build $rel:" 'index($0, rule) == 1 { found = 1 } END { exit !found }' \
             "$build/build.ninja"; then
        echo "duplicate_symbols: skipping $rel, which this build no longer makes"
        continue
    fi
    echo "$rel" >> "$work/libs"
done < "$work/found"

# Strong definitions only: inline functions and template instances are weak (W, V, u).
: > "$work/defs"
while IFS= read -r rel; do
    nm -g --defined-only "$build/$rel" 2>/dev/null |
        awk -v lib="$rel" 'NF == 3 && $2 ~ /^[TDBRGS]$/ { print $3, lib }' |
        sort -u >> "$work/defs"
done < "$work/libs"

sort "$work/defs" | awk '
    $1 == symbol { libs = libs " and " $2; count++; next }
    { if (count > 1) print symbol "  in " libs; symbol = $1; libs = $2; count = 1 }
    END { if (count > 1) print symbol "  in " libs }' | c++filt > "$work/clashes"

if [ -s "$work/clashes" ]; then
    echo "duplicate_symbols: symbols defined in more than one library (keep the one in the lower layer):" >&2
    sed 's/^/  /' "$work/clashes" >&2
    exit 1
fi
echo "duplicate_symbols: $(wc -l < "$work/libs") libraries, $(cut -d' ' -f1 "$work/defs" | sort -u | wc -l) global definitions, each in one library only"
