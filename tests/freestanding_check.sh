#!/bin/sh
# The resident program's sources (common, kernel, screen, resident, popup, dictapp) must compile without the
# hosted C++ library, exceptions or RTTI, so that they can also be built for DOS.
#   freestanding_check.sh <c++ compiler> <source root>
set -eu
compiler=$1
root=$2
status=0
for source in "$root"/common/*.cpp "$root"/kernel/*.cpp "$root"/screen/*.cpp "$root"/resident/*.cpp \
        "$root"/popup/*.cpp "$root"/dictapp/*.cpp; do
    if ! "$compiler" -std=c++20 -fsyntax-only -ffreestanding -fno-exceptions -fno-rtti \
            -nostdinc++ -Wall -Wextra -Werror -I"$root" "$source"; then
        echo "not freestanding: $source" >&2
        status=1
    fi
done
exit $status
