; KEYFEED.COM: the DOS tests' keyboard and eyes.
;
;   KEYFEED script     stays resident under the program being tested and serves the
;                      key words of `script` through INT 16h, one per read (00h/10h);
;                      a check (01h/11h) finds no key, as the emulated PC's scripted
;                      keyboard arrives only when a program waits.  In the script, the
;                      word 0000h writes the screen to the next SCREENnn.BIN, FFFDh
;                      every page of the text memory to the next VIDEOnn.BIN, FFFFh
;                      the 64 KB segment of the code that called (the program being
;                      tested, directly or through its resident keyboard service) to
;                      the next MEMORYnn.BIN, and FFFEh adds the BIOS tick count (four
;                      bytes) to TICKS.BIN, for benchmarks: each before the next key
;                      is handed out.  Every other call, and every read once the
;                      script is used up, goes on to the BIOS.
;   KEYFEED /S name    writes the screen to `name` now and ends.
;
; A screen file holds the active page's 4,000 bytes of text (characters and
; attributes; 16 KB of B800h in the graphics modes 4-6), then the mode, the page and
; the page's cursor column and row.  A video file holds the 32 KB of B800h, the eight
; pages of the colour text modes (4 KB of B000h in mode 7).
bits 16
cpu 386
org 0x100

SCRIPT_MAX equ 2048                     ; bytes: 1,024 key words
MARK_SCREEN equ 0x0000
MARK_VIDEO equ 0xFFFD
MARK_MEMORY equ 0xFFFF
MARK_TICKS equ 0xFFFE

        jmp install

old_16: dd 0
caller_cs: dw 0
script_pos: dw script
script_end: dw script
screen_count: db 0
memory_count: db 0
screen_name: db "SCREEN00.BIN", 0
video_name: db "VIDEO00.BIN", 0
memory_name: db "MEMORY00.BIN", 0
ticks_name: db "TICKS.BIN", 0

keyboard:
        cmp ah, 0x00
        je .read
        cmp ah, 0x10
        je .read
        cmp ah, 0x01
        je .check
        cmp ah, 0x11
        je .check
.bios:
        jmp far [cs:old_16]
.check:
        push bp
        mov bp, sp
        or word [bp + 6], 0x0040        ; ZF in the flags IRET takes back
        pop bp
        iret
.read:
        push ds
        push si
        push cs
        pop ds
        mov si, sp
        mov si, [ss:si + 6]             ; the CS that INT (or pushf, call far) pushed
        mov [caller_cs], si
.next:
        mov si, [script_pos]
        cmp si, [script_end]
        jae .used_up
        mov ax, [si]
        add word [script_pos], 2
        cmp ax, MARK_SCREEN
        je .screen
        cmp ax, MARK_VIDEO
        je .video
        cmp ax, MARK_MEMORY
        je .memory
        cmp ax, MARK_TICKS
        je .ticks
        pop si
        pop ds
        iret
.screen:
        call dump_screen_numbered
        jmp .next
.video:
        call dump_video
        jmp .next
.memory:
        call dump_memory
        jmp .next
.ticks:
        call note_ticks
        jmp .next
.used_up:
        pop si
        pop ds
        mov ah, 0
        jmp .bios

; The next SCREENnn.BIN.
dump_screen_numbered:
        pusha
        mov si, screen_name + 6
        call count_name
        mov dx, screen_name
        call dump_screen
        popa
        ret

; Steps the two digits at SI (through 99) and the counter before them.
count_name:
        inc byte [si + 1]
        cmp byte [si + 1], '9'
        jbe .done
        mov byte [si + 1], '0'
        inc byte [si]
.done:
        ret

; Writes the screen to the file named at DS:DX.
dump_screen:
        pusha
        push es
        call create
        jc .out
        push bx                         ; the handle
        mov ax, 0x40
        mov es, ax
        mov al, [es:0x49]               ; the mode
        mov [tail + 0], al
        mov bl, [es:0x62]               ; the page
        mov [tail + 1], bl
        xor bh, bh
        shl bx, 1
        mov ax, [es:0x50 + bx]          ; its cursor: column low, row high
        mov [tail + 2], ax
        mov si, [es:0x4E]               ; where the page starts
        mov cx, 4000
        mov dx, 0xB800
        mov al, [tail]
        cmp al, 7
        jne .not_mono
        mov dx, 0xB000
.not_mono:
        cmp al, 4
        jb .write
        cmp al, 6
        ja .write
        mov cx, 0x4000
        xor si, si
.write:
        pop bx
        push ds
        mov ds, dx
        mov dx, si
        mov ah, 0x40
        int 0x21
        pop ds
        mov dx, tail
        mov cx, 4
        mov ah, 0x40
        int 0x21
        call close
.out:
        pop es
        popa
        ret

; Writes every text page to the next VIDEOnn.BIN.
dump_video:
        pusha
        push es
        mov si, video_name + 5
        call count_name
        mov dx, video_name
        call create
        jc .out
        mov ax, 0x40
        mov es, ax
        mov dx, 0xB800
        mov cx, 0x8000
        cmp byte [es:0x49], 7
        jne .write
        mov dx, 0xB000
        mov cx, 0x1000
.write:
        push ds
        mov ds, dx
        xor dx, dx
        mov ah, 0x40
        int 0x21
        pop ds
        call close
.out:
        pop es
        popa
        ret

; Writes the 64 KB of the calling code's segment to the next MEMORYnn.BIN.
dump_memory:
        pusha
        push es
        mov si, memory_name + 6
        call count_name
        mov dx, memory_name
        call create
        jc .out
        mov dx, [caller_cs]
        push ds
        mov ds, dx
        xor dx, dx
        mov cx, 0x8000
        mov ah, 0x40
        int 0x21
        mov dx, 0x8000
        mov cx, 0x8000
        mov ah, 0x40
        int 0x21
        pop ds
        call close
.out:
        pop es
        popa
        ret

; Adds the tick count to the end of TICKS.BIN (created by the first mark).
note_ticks:
        pusha
        push es
        mov ax, 0x40
        mov es, ax
        mov eax, [es:0x6C]
        mov [tail], eax
        mov ax, 0x3D01                  ; open for writing
        mov dx, ticks_name
        int 0x21
        jnc .opened
        call create
        jc .out
        jmp .write
.opened:
        mov bx, ax
        mov ax, 0x4202                  ; to its end
        xor cx, cx
        xor dx, dx
        int 0x21
.write:
        mov dx, tail
        mov cx, 4
        mov ah, 0x40
        int 0x21
        call close
.out:
        pop es
        popa
        ret

; Creates the file named at DS:DX; BX = its handle, carry on failure.
create:
        mov ah, 0x3C
        xor cx, cx
        int 0x21
        mov bx, ax
        ret

close:
        mov ah, 0x3E
        int 0x21
        ret

tail: times 4 db 0

install:
        mov si, 0x81
.skip:
        lodsb
        cmp al, ' '
        je .skip
        cmp al, 13
        je .usage
        dec si
        cmp word [si], '/S'
        je .snapshot
        cmp word [si], '/s'
        je .snapshot
        call name_end
        mov ax, 0x3D00                  ; open the script for reading
        mov dx, si
        int 0x21
        jc .usage
        mov bx, ax
        mov ah, 0x3F
        mov cx, SCRIPT_MAX
        mov dx, script
        int 0x21
        jc .usage
        add ax, script
        mov [script_end], ax
        call close

        mov ah, 0x0F                    ; a clean screen in the mode there is
        int 0x10
        xor ah, ah
        int 0x10

        mov ax, 0x3516
        int 0x21
        mov [old_16], bx
        mov [old_16 + 2], es
        mov ax, 0x2516
        mov dx, keyboard
        int 0x21
        mov dx, (script - $$ + 0x100 + SCRIPT_MAX + 15) / 16  ; paragraphs from the PSP on
        mov ax, 0x3100
        int 0x21

.snapshot:
        add si, 2
.blank:
        lodsb
        cmp al, ' '
        je .blank
        dec si
        call name_end
        mov dx, si
        call dump_screen
        mov ax, 0x4C00
        int 0x21

.usage:
        mov dx, usage
        mov ah, 0x09
        int 0x21
        mov ax, 0x4C01
        int 0x21

; Ends the name at SI with a NUL where the command tail's word ends.
name_end:
        mov di, si
.scan:
        mov al, [di]
        cmp al, ' '
        jbe .end
        inc di
        jmp .scan
.end:
        mov byte [di], 0
        ret

usage: db "Usage: KEYFEED script | KEYFEED /S screen-file", 13, 10, "$"

; The script, read once at installation; the resident part ends after it.
script:
