#!/bin/sh
# A library may use only what it links: every symbol its objects leave to the linker
# is defined in the library itself, in one it links (directly or through others), or
# outside the project (the C and C++ libraries, GoogleTest, libvterm, ncurses).  A
# reference to another library of the project that it does not link is an arrow the
# target graph cannot see: it works only while every program that links this library
# happens to link that one too.
#
# The platform interface (kel_platform) has no archive of its own: in this build the
# emulated PC implements it, so the platform's functions (namespace kel) are kel_pc's
# definitions there.  A library that links kel_platform may use those; the rest of
# kel_pc (namespace pc) only by linking kel_pc.
#   library_symbols.sh <build dir>
set -eu
export LC_ALL=C
build=${1%/}
links="$build/library_links.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -f "$links" ] || { echo "library_symbols: no $links; configure the build first" >&2; exit 1; }

# The archives this build makes, by target name (libkel_common.a is kel_common).
: > "$work/archives"
for lib in $(find "$build" -name 'lib*.a' | sort); do
    rel=${lib#"$build"/}
    if [ -f "$build/build.ninja" ] &&
       ! awk -v rule="build $rel:" 'index($0, rule) == 1 { found = 1 } END { exit !found }' \
             "$build/build.ninja"; then
        continue  # left over from an older build
    fi
    name=$(basename "$lib" .a)
    name=${name#lib}
    awk -v n="$name" '$1 == n { found = 1 } END { exit !found }' "$links" && echo "$name $lib" >> "$work/archives"
done
[ -s "$work/archives" ] || { echo "library_symbols: no library of $links built under $build" >&2; exit 1; }

# Where each symbol is defined: "symbol library".  Weak definitions count (an inline
# function one library emits serves another that links it).
: > "$work/defs"
while read -r name lib; do
    nm -g --defined-only "$lib" 2>/dev/null |
        awk -v lib="$name" 'NF == 3 && $2 ~ /^[TDBRGSWVuiC]$/ {
                owner = lib
                if (lib == "kel_pc" && index($3, "_ZN3kel") == 1) owner = "kel_platform"
                print $3, owner }' >> "$work/defs"
done < "$work/archives"
sort -u "$work/defs" -o "$work/defs"

status=0
: > "$work/report"
while read -r name lib; do
    # The libraries `name` may use: itself and every target it links, through others.
    awk -v start="$name" '
        { for (i = 2; i <= NF; i++) edge[$1] = edge[$1] " " $i }
        END {
            todo[1] = start; n = 1; seen[start] = 1
            while (n > 0) {
                t = todo[n--]; print t
                k = split(edge[t], next_, " ")
                for (i = 1; i <= k; i++) if (!(next_[i] in seen)) { seen[next_[i]] = 1; todo[++n] = next_[i] }
            }
        }' "$links" | sort -u > "$work/reach"
    nm -g --undefined-only "$lib" 2>/dev/null | awk '$1 == "U" { print $2 }' | sort -u > "$work/undefined"
    # Symbols it leaves undefined that the project defines only in libraries it cannot reach.
    join "$work/undefined" "$work/defs" | awk -v reach="$work/reach" '
        BEGIN { while ((getline l < reach) > 0) ok[l] = 1 }
        { where[$1] = where[$1] (where[$1] == "" ? "" : ", ") $2; if ($2 in ok) fine[$1] = 1 }
        END { for (s in where) if (!(s in fine)) print s, where[s] }' | sort > "$work/stray"
    if [ -s "$work/stray" ]; then
        status=1
        while read -r symbol owners; do
            echo "  $name uses $(echo "$symbol" | c++filt), defined in $owners, which $name does not link" >> "$work/report"
        done < "$work/stray"
    fi
done < "$work/archives"

if [ $status -ne 0 ]; then
    echo "library_symbols: libraries using symbols of libraries they do not link (link them, or move the code):" >&2
    cat "$work/report" >&2
    exit 1
fi
echo "library_symbols: $(wc -l < "$work/archives") libraries, each using only what it links"
