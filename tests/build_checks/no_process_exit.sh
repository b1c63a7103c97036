#!/bin/sh
# The emulated PC must not end the host process itself: when a DOS program ends, pc/
# hands that to the host interface, which decides (a test goes on, a real run exits).
#   no_process_exit.sh <build dir>
set -eu
build=${1%/}
libs=$(find "$build" -name libkel_pc.a)
if [ -z "$libs" ]; then
    echo "no_process_exit: no libkel_pc.a under $build; build kel_pc first" >&2
    exit 1
fi
status=0
for lib in $libs; do
    # nm -A prints "archive:member: U symbol" for every reference left to the linker.
    calls=$(nm -A -u "$lib" |
        awk '$NF ~ /^(exit|_exit|_Exit|quick_exit|abort)$/ {
                 member = $1; sub(/:$/, "", member); sub(/.*:/, "", member)
                 print "  " member " calls " $NF }')
    if [ -n "$calls" ]; then
        echo "no_process_exit: ${lib#"$build"/} ends the host process itself; leave that to the host interface:" >&2
        echo "$calls" >&2
        status=1
    fi
done
[ $status -ne 0 ] || echo "no_process_exit: libkel_pc.a calls none of exit, _exit, _Exit, quick_exit, abort"
exit $status
