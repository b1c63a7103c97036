/* KELDICT.COM: one 64 KB segment, loaded by DOS at offset 100h after the PSP.
 *
 *   100h ........ code, read-only data, constructors, data   (the file)
 *   ............. bss                                        (cleared by the startup)
 *   ............. near heap: memory blocks and packed texts
 *   ............. interrupt stack (registered routines entered from a foreign stack)
 *   ...... FFF0h  main stack (the program's own; a pop-up runs on it once resident)
 *
 * The top 16 bytes stay unused so that compiled code addressing arguments above ESP
 * never reaches past the segment's end. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(start)

MAIN_STACK_BYTES = 2560;
INTERRUPT_STACK_BYTES = 768;
/* The most the near heap is ever asked for, and the build fails below it: the help
 * and dictionary windows with their saves and the window into extended memory, 5,044
 * bytes with their headers, and the command line's words, at most 166 (127
 * characters, 31 NULs and the program's name); the memory test fills it so. */
NEAR_HEAP_BYTES = 5216;

SECTIONS
{
    . = 0x100;
    __image_start = .;
    .text : {
        KEEP(*(.startup))
        *(.text .text.*)
    }
    __code_end = .;
    .rodata : { *(.rodata .rodata.*) }
    __rodata_end = .;
    .init_array : {
        __init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
        KEEP(*(.init_array))
        __init_array_end = .;
    }
    .data : { *(.data .data.*) }
    __image_end = .;
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*)
        *(COMMON)
        __bss_end = .;
    }
    __heap_start = ALIGN(__bss_end, 16);

    __main_stack_top = 0xFFF0;
    __main_stack_bottom = __main_stack_top - MAIN_STACK_BYTES;
    __interrupt_stack_top = __main_stack_bottom;
    __interrupt_stack_bottom = __interrupt_stack_top - INTERRUPT_STACK_BYTES;
    __heap_end = __interrupt_stack_bottom;

    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) }
}

ASSERT(__heap_end >= __heap_start + NEAR_HEAP_BYTES,
       "KELDICT.COM: the program, its stacks and its near heap do not fit in 64 KB")
