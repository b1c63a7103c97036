#!/bin/sh
# library_symbols.sh on a small build of its own: a library that calls into the
# emulated PC's own code without linking kel_pc is caught, one that calls only the
# platform's functions is not, and linking kel_pc makes the first right.
#   library_symbols_test.sh <source dir> <c++ compiler>
set -eu
source=$1
compiler=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/build" "$work/src"
cat > "$work/src/pc.cpp" <<'CODE'
namespace kel { int platform_call() { return 1; } }
namespace pc { int own_call() { return 2; } }
CODE
cat > "$work/src/common.cpp" <<'CODE'
namespace kel { int platform_call(); }
namespace pc { int own_call(); }
int uses_both() { return kel::platform_call() + pc::own_call(); }
CODE
cat > "$work/src/screen.cpp" <<'CODE'
namespace kel { int platform_call(); }
int uses_the_platform() { return kel::platform_call(); }
CODE
for name in pc common screen; do
    "$compiler" -c "$work/src/$name.cpp" -o "$work/src/$name.o"
    ar rcs "$work/build/libkel_$name.a" "$work/src/$name.o"
done

printf 'kel_platform \nkel_pc kel_platform\nkel_common kel_platform\nkel_screen kel_platform\n' > "$work/build/library_links.txt"
if sh "$source/tests/build_checks/library_symbols.sh" "$work/build" > "$work/out" 2>&1; then
    echo "library_symbols_test: a library using pc::own_call without linking kel_pc passed:" >&2
    cat "$work/out" >&2
    exit 1
fi
if ! grep -q 'kel_common uses pc::own_call(), defined in kel_pc, which kel_common does not link' "$work/out" ||
   grep -q 'kel_screen' "$work/out" || grep -q 'platform_call' "$work/out"; then
    echo "library_symbols_test: the report names the wrong uses:" >&2
    cat "$work/out" >&2
    exit 1
fi

printf 'kel_platform \nkel_pc kel_platform\nkel_common kel_pc\nkel_screen kel_platform\n' > "$work/build/library_links.txt"
if ! sh "$source/tests/build_checks/library_symbols.sh" "$work/build" > "$work/out" 2>&1; then
    echo "library_symbols_test: a library that links kel_pc was refused its symbols:" >&2
    cat "$work/out" >&2
    exit 1
fi
echo "library_symbols_test: the stray use is caught and named, the platform's functions and a linked library pass"
