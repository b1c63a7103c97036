; READKEYS.COM: a DOS program that waits for keys, as the tests' program under a
; resident pop-up.  It reads with INT 16h function 00h and shows each key's character
; through the BIOS teletype (Return as CR LF) until ESC, which ends it.
;
;   READKEYS        in the text mode there is
;   READKEYS G      in CGA graphics mode 4 first, its memory filled with the bytes
;                   0, 1, ... 255 over and over (keys are read, not shown)
bits 16
cpu 386
org 0x100

        mov si, 0x81
.skip:
        lodsb
        cmp al, ' '
        je .skip
        and al, 0xDF                    ; upper case
        cmp al, 'G'
        jne .keys
        mov ax, 0x0004
        int 0x10
        mov byte [graphics], 1
        push es
        mov ax, 0xB800
        mov es, ax
        xor di, di
        mov cx, 0x4000
.fill:
        mov ax, di
        stosb
        loop .fill
        pop es
.keys:
        xor ah, ah
        int 0x16
        cmp al, 27
        je .done
        cmp byte [graphics], 0
        jne .keys
        cmp al, 13
        jne .show
        call teletype
        mov al, 10
.show:
        call teletype
        jmp .keys
.done:
        mov ax, 0x4C00
        int 0x21

teletype:
        push ax
        mov ah, 0x0F                    ; BH = the active page
        int 0x10
        pop ax
        mov ah, 0x0E
        xor bl, bl
        int 0x10
        ret

graphics: db 0
