; FREEMEM.COM: the largest block of conventional memory DOS could give now, in
; paragraphs, as a decimal line on standard output (so a test redirects it to a file).
; A .COM program is given all the memory there is, so it first gives back everything
; past its own few paragraphs; what DOS then offers (INT 21h 48h with BX = FFFFh
; fails and says in BX) is the memory a program started next would find, less this
; program's own block.  The difference of two runs is what stayed resident between them.
;
;   FREEMEM X   the XMS driver's free extended memory in KB instead (function 08h,
;               DX), or nothing without a driver
bits 16
cpu 386
org 0x100

        mov si, 0x81
.skip:
        lodsb
        cmp al, ' '
        je .skip
        and al, 0xDF                    ; upper case
        cmp al, 'X'
        je .extended
        mov ah, 0x4A                    ; keep only this program
        mov bx, (end - $$ + 0x100 + 15) / 16
        int 0x21
        mov ah, 0x48
        mov bx, 0xFFFF
        int 0x21
        movzx eax, bx
        call print_decimal
        jmp .done

.extended:
        mov ax, 0x4300
        int 0x2F
        cmp al, 0x80
        jne .done
        mov ax, 0x4310
        int 0x2F
        mov [entry], bx
        mov [entry + 2], es
        mov ah, 0x08
        call far [entry]
        movzx eax, dx
        call print_decimal
.done:
        mov ax, 0x4C00
        int 0x21

entry: dd 0

%include "print_decimal.inc"

end:
