#!/bin/sh
# Prints KELDICT.COM's size map from its link and fails when the file, the bss, the
# stacks and the near heap it needs do not fit its one 64 KB segment.
#   size_map.sh <linked ELF> <KELDICT.COM> [layout file to write]
set -eu
elf=$1
com=$2
symbols=$(nm "$elf")
at() { printf '%d' "0x$(printf '%s\n' "$symbols" | awk -v s="$1" '$3 == s { print $1; exit }')"; }
num() { printf '%8d' "$1"; }

image_start=$(at __image_start)
code_end=$(at __code_end)
rodata_end=$(at __rodata_end)
image_end=$(at __image_end)
bss_start=$(at __bss_start)
bss_end=$(at __bss_end)
heap_start=$(at __heap_start)
heap_end=$(at __heap_end)
heap_needed=$(at NEAR_HEAP_BYTES)
interrupt_stack=$(at INTERRUPT_STACK_BYTES)
main_stack=$(at MAIN_STACK_BYTES)
stack_top=$(at __main_stack_top)
file=$(wc -c < "$com")

code=$((code_end - image_start))
rodata=$((rodata_end - code_end))
data=$((image_end - rodata_end))
bss=$((bss_end - bss_start))
heap=$((heap_end - heap_start))
free=$((heap - heap_needed))

echo "KELDICT.COM: $(num "$file") bytes"
echo "  code             $(num $code)"
echo "  read-only data   $(num $rodata)"
echo "  data             $(num $data)"
echo "  bss              $(num $bss)"
echo "  near heap        $(num $heap)  (needs $(num "$heap_needed"))"
echo "  interrupt stack  $(num "$interrupt_stack")"
echo "  main stack       $(num "$main_stack")"
echo "  PSP and top      $(num $((image_start + 65536 - stack_top)))"
echo "  free             $(num $free)  of 65,536"

if [ "$file" -ne $((image_end - image_start)) ]; then
    echo "KELDICT.COM: the file is $file bytes, the link says $((image_end - image_start))" >&2
    exit 1
fi
if [ $free -lt 0 ]; then
    echo "KELDICT.COM: the program, its stacks and its near heap do not fit in 64 KB" >&2
    exit 1
fi

# Where the stacks and the heap lie, for tests that read a memory dump of the program.
if [ $# -ge 3 ]; then
    {
        echo "interrupt_stack_bottom $(at __interrupt_stack_bottom)"
        echo "interrupt_stack_top $(at __interrupt_stack_top)"
        echo "main_stack_bottom $(at __main_stack_bottom)"
        echo "main_stack_top $(at __main_stack_top)"
        echo "heap_start $heap_start"
        echo "heap_end $heap_end"
        echo "heap_needed $heap_needed"
        echo "heap_state $(at dos_heap)"
    } > "$3"
fi
