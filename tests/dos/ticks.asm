; TICKS.COM: the BIOS tick count (0040:006Ch, 18.2 a second, from midnight) as a
; decimal line on standard output, so that a script can time what runs between two
; calls in the emulated machine's own time.
bits 16
cpu 386
org 0x100

        push ds
        mov ax, 0x40
        mov ds, ax
        mov eax, [0x6C]
        pop ds
        call print_decimal
        mov ax, 0x4C00
        int 0x21

%include "print_decimal.inc"
