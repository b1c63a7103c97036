; FREEMEM.COM: the largest block of conventional memory DOS could give now, in
; paragraphs, as a decimal line on standard output (so a test redirects it to a file).
; A .COM program is given all the memory there is, so it first gives back everything
; past its own few paragraphs; what DOS then offers (INT 21h 48h with BX = FFFFh
; fails and says in BX) is the memory a program started next would find, less this
; program's own block.  The difference of two runs is what stayed resident between them.
bits 16
cpu 386
org 0x100

        mov ah, 0x4A                    ; keep only this program
        mov bx, (end - $$ + 0x100 + 15) / 16
        int 0x21
        mov ah, 0x48
        mov bx, 0xFFFF
        int 0x21
        movzx eax, bx
        call print_decimal
        mov ax, 0x4C00
        int 0x21

%include "print_decimal.inc"

end:
