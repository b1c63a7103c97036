; KELDICT.COM's start-up: DOS has loaded the file at CS:0100h with DS = ES = SS = CS
; (the PSP).  Compiled code needs the whole 64 KB segment, its own stack with the top
; half of ESP clear, a cleared bss and its static constructors run before main.
bits 16
cpu 386

extern dos_main                         ; the program: extern "C" int dos_main()
extern dos_release_extended_memory      ; gives back what DOS does not, on the way out
extern __bss_start, __bss_end
extern __main_stack_top, __interrupt_stack_bottom
extern __init_array_start, __init_array_end

; The pattern the stacks are filled with, so that the deepest byte ever written can
; be found in a memory dump afterwards.
STACK_FILL equ 0xA5

section .startup progbits alloc exec
global start
start:
        cld
        ; The segment must be ours up to its end: DOS gives a .COM program all the
        ; memory there is, and the word at PSP:2 is where that memory ends.
        mov ax, [2]
        mov bx, cs
        sub ax, bx
        cmp ax, 0x1000
        jb .no_memory

        cli
        mov esp, __main_stack_top       ; 32-bit load: the top half is zero
        sti

        mov di, __bss_start
        mov cx, __bss_end
        sub cx, di
        xor al, al
        rep stosb

        mov di, __interrupt_stack_bottom
        mov cx, __main_stack_top
        sub cx, di
        sub cx, 16                      ; what a hardware interrupt may have pushed meanwhile
        mov al, STACK_FILL
        rep stosb

        mov si, __init_array_start
.constructors:
        cmp si, __init_array_end
        jae .run
        push si
        mov eax, [si]
        call eax
        pop si
        add si, 4
        jmp .constructors

.run:
        call dword dos_main
        push ax
        call dword dos_release_extended_memory
        pop ax
        mov ah, 0x4C                    ; end the program with its result
        int 0x21

.no_memory:
        mov dx, no_memory_text
        mov ah, 0x09
        int 0x21
        mov ax, 0x4C01
        int 0x21

no_memory_text: db 13, 10, "Out of memory - Can't load program", 13, 10, "$"
