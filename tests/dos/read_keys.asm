; READKEYS.COM: a DOS program that waits for keys, as the tests' program under a
; resident pop-up.  It reads with INT 16h function 00h (10h with E) and shows each
; key's character through the BIOS teletype (Return as CR LF, Backspace erasing the
; character before the cursor) until ESC, which ends it.
;
;   READKEYS        in the text mode there is
;   READKEYS G      in CGA graphics mode 4 first, its memory filled with the bytes
;                   0, 1, ... 255 over and over (keys are read, not shown)
;   READKEYS P      on page 1 of the text mode there is: all eight pages filled first,
;                   each cell with a letter and a colour of its page's own
;   READKEYS E      with the enhanced functions, as AT-class programs read: it waits
;                   with 10h, and after each key looks with 11h for keys already
;                   waiting and takes them with 10h.  Those are shown in capitals, so
;                   a screen tells which keys the look found; a key 10h gives that is
;                   not the one 11h showed is shown as '!'.
bits 16
cpu 386
org 0x100

        mov si, 0x81
.skip:
        lodsb
        cmp al, ' '
        je .skip
        and al, 0xDF                    ; upper case
        cmp al, 'E'
        jne .others
        mov byte [enhanced], 1
        mov byte [read_function], 0x10
        jmp .keys
.others:
        cmp al, 'P'
        je .paged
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
        jmp .keys
.paged:
        push es
        mov ax, 0xB800
        mov es, ax
        xor di, di
.cell:
        mov ax, di                      ; the cell's character: a letter by cell and page
        shr ax, 1
        mov bx, di
        shr bx, 12                      ; the page
        add ax, bx
        xor dx, dx
        mov cx, 26
        div cx
        mov al, dl
        add al, 'a'
        mov ah, bl                      ; the page's colour
        shl ah, 4
        or ah, 0x07
        stosw
        cmp di, 0x8000
        jb .cell
        pop es
        mov ax, 0x0501
        int 0x10
.keys:
        mov ah, [read_function]
        int 0x16
        cmp al, 27
        je .done
        cmp byte [graphics], 0
        jne .keys
        call show
        cmp byte [enhanced], 0
        je .keys
.waiting:
        mov ah, 0x11
        int 0x16
        jz .keys                        ; none: wait again
        mov bx, ax
        mov ah, 0x10
        int 0x16
        cmp ax, bx
        je .same
        mov al, '!'
.same:
        cmp al, 27
        je .done
        cmp al, 'a'
        jb .shown
        cmp al, 'z'
        ja .shown
        sub al, 'a' - 'A'
.shown:
        call show
        jmp .waiting
.done:
        mov ax, 0x4C00
        int 0x21

; Shows the character in AL, Return as CR LF, Backspace as BS, space, BS (the
; character before the cursor erased, as DOS's line input shows it).
show:
        cmp al, 8
        jne .return
        call teletype
        mov al, ' '
        call teletype
        mov al, 8
        jmp .one
.return:
        cmp al, 13
        jne .one
        call teletype
        mov al, 10
.one:
        call teletype
        ret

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
enhanced: db 0
read_function: db 0x00
