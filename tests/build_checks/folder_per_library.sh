#!/bin/sh
# Each folder of the programs' layers is one library: every source it holds is
# compiled into the same target.  Read from the build's compile commands.
#   folder_per_library.sh <source dir> <build dir>
set -eu
source=$1
build=$2
commands="$build/compile_commands.json"
[ -f "$commands" ] || { echo "folder_per_library: no $commands" >&2; exit 1; }

# "command": "... -o <folder>/CMakeFiles/<target>.dir/x.cpp.o -c ..."  then
# "file": "<source>/<folder>/x.cpp", the folder perhaps nested (host/session)
pairs=$(awk -v root="$source/" '
    /"command":/ { target = ""
                   if (match($0, / -o [^ ]*CMakeFiles\/[^\/ ]*\.dir\//)) {
                       t = substr($0, RSTART, RLENGTH); sub(/.*CMakeFiles\//, "", t); sub(/\.dir\/$/, "", t)
                       target = t
                   } }
    /"file":/    { f = $0; sub(/.*"file": *"/, "", f); sub(/".*/, "", f)
                   if (target != "" && index(f, root) == 1) {
                       rel = substr(f, length(root) + 1)
                       if (sub(/\/[^\/]*$/, "", rel)) print rel, target
                   } }' "$commands" | sort -u)

status=0
for folder in platform common kernel screen resident popup dictapp builder pc host host/terminal host/session host/display demo; do
    targets=$(printf '%s\n' "$pairs" | awk -v d="$folder" '$1 == d { print $2 }')
    count=$(printf '%s\n' "$targets" | grep -c . || true)
    if [ "$count" -gt 1 ]; then
        echo "folder_per_library: $folder/ is compiled into $(echo $targets | tr ' ' ',')" >&2
        status=1
    fi
done
[ -n "$pairs" ] || { echo "folder_per_library: no sources found in $commands" >&2; exit 1; }
exit $status
