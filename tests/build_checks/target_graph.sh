#!/bin/sh
# The project's targets must form layers: a library links only to libraries below it.
# CMake accepts a loop between static libraries without a word, so it is caught here.
#   target_graph.sh <source dir> <c++ compiler>
set -eu
source=$1
compiler=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! cmake -S "$source" -B "$work" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" -DKEL_BENCH=OFF \
        --graphviz="$work/targets.dot" > "$work/configure.log" 2>&1; then
    cat "$work/configure.log" >&2
    echo "target_graph: configuring $source failed" >&2
    exit 1
fi

# Nodes look like   "node3" [ label = "kel_common", shape = octagon ];
# and edges like    "node1" -> "node3" [ style = dotted ] // ...
# Imported targets (GTest::gtest), flags and library files are not the project's own;
# an executable's edge to itself is an artefact of the graph, not a dependency.
awk -F'"' '
    $3 ~ /label = $/ { label[$2] = $4; shape[$2] = $5; next }
    $3 == " -> "     { n++; from[n] = $2; to[n] = $4 }
    function own(id) {
        return (id in label) && label[id] !~ /::|^-|\// && shape[id] !~ /septagon/
    }
    END {
        for (i = 1; i <= n; i++)
            if (from[i] != to[i] && own(from[i]) && own(to[i]))
                print label[from[i]], label[to[i]]
    }' "$work/targets.dot" | sort -u > "$work/edges"

if [ ! -s "$work/edges" ]; then
    echo "target_graph: no links between the project's targets found in the graph cmake --graphviz wrote for $source" >&2
    exit 1
fi

if ! tsort "$work/edges" > /dev/null 2> "$work/tsort.log"; then
    loop=$(sed -n 's/^tsort: //p' "$work/tsort.log" | grep -v 'input contains a loop' | tr '\n' ' ' | sed 's/ $//')
    echo "target_graph: these targets link to each other in a loop: $loop" >&2
    echo "target_graph: the links among them (remove one to break the loop):" >&2
    for t in $loop; do
        awk -v t="$t" -v loop=" $loop " '$1 == t && index(loop, " " $2 " ") { print "  " $1 " -> " $2 }' \
            "$work/edges" >&2
    done
    exit 1
fi
echo "target_graph: $(wc -l < "$work/edges") links between the project's targets, no loop:"
sed 's/ / -> /' "$work/edges"
