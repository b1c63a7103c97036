; The far-call side of the DOS platform, where compiled code meets interrupts.
;
; Compiled code assumes DS = ES = SS = CS, DF = 0 and a clear top half of ESP.  Every
; way into it from outside (a registered routine entered by INT or a far call) sets
; that up; every way out (a far call to another handler) puts DS and ES back after.
; In `bits 16` a call into compiled code must be `call dword` and a routine called
; from it returns with `o32 ret`; its arguments sit above a 4-byte return address.
; The routines here and dos_run_routine take their arguments on the stack
; (regparm(0)); compiled code otherwise takes its first three in EAX, EDX and ECX.
bits 16
cpu 386

extern dos_run_routine                  ; void dos_run_routine(uint32_t slot, regs* r)
extern dos_release_extended_memory      ; void dos_release_extended_memory()
extern __interrupt_stack_top

; The register record as platform/platform.h lays it out (dos/register_record.h
; checks the same offsets on the C++ side).
R_AX equ 0
R_BX equ 2
R_CX equ 4
R_DX equ 6
R_SI equ 8
R_DI equ 10
R_BP equ 12
R_DS equ 14
R_ES equ 16
R_CARRY equ 18
R_ZERO equ 19
REGS_BYTES equ 20

FLAG_CARRY equ 0x0001
FLAG_ZERO equ 0x0040
FLAG_INTERRUPT equ 0x0200

ROUTINE_SLOTS equ 8
ENTRY_BYTES equ 5

; The caller's frame on its own stack once the common entry has saved everything:
; segments, then PUSHAD's eight registers, the slot, and what INT pushed.
F_DS equ 6
F_ES equ 4
F_EDI equ 8
F_ESI equ 12
F_EBP equ 16
F_EBX equ 24
F_EDX equ 28
F_ECX equ 32
F_EAX equ 36
F_SLOT equ 40
F_FLAGS equ 46

section .bss
; Routine entries running now.  A first entry from a foreign stack starts at the top
; of the interrupt stack; a later one (a foreign handler we called out to, calling
; back) starts below where our stack stood when we called out.
nesting: resw 1
outside_sp: resw 1

section .text.dos_interrupt progbits alloc exec

; One entry per registered routine, ENTRY_BYTES apart: push the slot, go to the
; common entry.
global dos_routine_entries
dos_routine_entries:
%assign slot 0
%rep ROUTINE_SLOTS
        push byte slot
        jmp near common_entry
        times ENTRY_BYTES - ($ - (dos_routine_entries + slot * ENTRY_BYTES)) db 0
%assign slot slot + 1
%endrep

common_entry:
        pushad
        push ds
        push es
        push fs
        push gs
        cli
        cld
        mov ax, cs
        mov ds, ax
        mov es, ax
        mov dx, ss
        mov ebx, esp
        cmp dx, ax
        je .same_stack
        mov ecx, __interrupt_stack_top
        cmp word [nesting], 0
        je .switch
        movzx ecx, word [outside_sp]
        jmp .switch
.same_stack:
        movzx ecx, sp
.switch:
        mov ss, ax
        mov esp, ecx
        inc word [nesting]
        push dx                         ; the caller's SS
        push ebx                        ; and ESP
        mov fs, dx
        sub sp, REGS_BYTES
        movzx esi, sp

        mov ax, [fs:bx + F_EAX]
        mov [si + R_AX], ax
        mov ax, [fs:bx + F_EBX]
        mov [si + R_BX], ax
        mov ax, [fs:bx + F_ECX]
        mov [si + R_CX], ax
        mov ax, [fs:bx + F_EDX]
        mov [si + R_DX], ax
        mov ax, [fs:bx + F_ESI]
        mov [si + R_SI], ax
        mov ax, [fs:bx + F_EDI]
        mov [si + R_DI], ax
        mov ax, [fs:bx + F_EBP]
        mov [si + R_BP], ax
        mov ax, [fs:bx + F_DS]
        mov [si + R_DS], ax
        mov ax, [fs:bx + F_ES]
        mov [si + R_ES], ax
        mov ax, [fs:bx + F_FLAGS]
        test ax, FLAG_CARRY
        setnz byte [si + R_CARRY]
        test ax, FLAG_ZERO
        setnz byte [si + R_ZERO]
        movzx ecx, word [fs:bx + F_SLOT]
        ; Interrupts as the caller had them (INT turned them off).
        test ax, FLAG_INTERRUPT
        jz .call
        sti
.call:
        push esi
        push ecx
        call dword dos_run_routine
        add sp, 8
        cli
        cld

        movzx esi, sp
        mov bx, [si + REGS_BYTES]       ; the caller's SP
        mov fs, [si + REGS_BYTES + 4]   ; and SS
        mov ax, [si + R_AX]
        mov [fs:bx + F_EAX], ax
        mov ax, [si + R_BX]
        mov [fs:bx + F_EBX], ax
        mov ax, [si + R_CX]
        mov [fs:bx + F_ECX], ax
        mov ax, [si + R_DX]
        mov [fs:bx + F_EDX], ax
        mov ax, [si + R_SI]
        mov [fs:bx + F_ESI], ax
        mov ax, [si + R_DI]
        mov [fs:bx + F_EDI], ax
        mov ax, [si + R_BP]
        mov [fs:bx + F_EBP], ax
        mov ax, [si + R_DS]
        mov [fs:bx + F_DS], ax
        mov ax, [si + R_ES]
        mov [fs:bx + F_ES], ax
        mov ax, [fs:bx + F_FLAGS]
        and ax, ~(FLAG_CARRY | FLAG_ZERO)
        cmp byte [si + R_CARRY], 0
        je .no_carry
        or ax, FLAG_CARRY
.no_carry:
        cmp byte [si + R_ZERO], 0
        je .no_zero
        or ax, FLAG_ZERO
.no_zero:
        mov [fs:bx + F_FLAGS], ax

        add sp, REGS_BYTES
        pop ebx
        pop dx
        dec word [nesting]
        mov ss, dx
        mov esp, ebx
        pop gs
        pop fs
        pop es
        pop ds
        popad
        add sp, 2                       ; the slot
        iret

; void dos_call_far(uint32_t routine, regs* r): the routine at segment (high half) :
; offset (low half) called as an interrupt handler (flags, then a far call), with the
; record's registers in and the results and flags out.
global dos_call_far
dos_call_far:
        push ebp
        push ebx
        push esi
        push edi
        push word [outside_sp]
        ; arguments: 4 return + 16 saved + 2 = 22 bytes up
        mov esi, [esp + 26]             ; r
        mov eax, [esp + 22]             ; routine
        push si                         ; the record, for the way back
        pushf                           ; the frame the routine's IRET takes
        push cs
        push word .back
        push eax                        ; its segment and offset, for RETF
        mov [outside_sp], sp
        mov ax, [si + R_AX]
        mov bx, [si + R_BX]
        mov cx, [si + R_CX]
        mov dx, [si + R_DX]
        mov di, [si + R_DI]
        mov bp, [si + R_BP]
        mov es, [si + R_ES]
        push word [si + R_DS]
        mov si, [si + R_SI]
        pop ds
        retf
.back:
        pushf
        push ds
        push bp
        push si
        push cs
        pop ds
        mov bp, sp
        mov si, [bp + 8]                ; the record
        mov [si + R_AX], ax
        mov [si + R_BX], bx
        mov [si + R_CX], cx
        mov [si + R_DX], dx
        mov [si + R_DI], di
        mov [si + R_ES], es
        pop word [si + R_SI]
        pop word [si + R_BP]
        pop word [si + R_DS]
        pop ax
        test ax, FLAG_CARRY
        setnz byte [si + R_CARRY]
        test ax, FLAG_ZERO
        setnz byte [si + R_ZERO]
        add sp, 2
        push cs
        pop es
        and esp, 0xFFFF
        cld
        pop word [outside_sp]
        pop edi
        pop esi
        pop ebx
        pop ebp
        o32 ret

; void kel::int86(uint8_t vector, regs& r), as compiled code calls it (the vector in AL,
; the record's address in EDX): the handler in the vector table called as INT calls it,
; with the record's registers in and the results and flags out, as dos_call_far does.
; It is here rather than compiled because the console calls it for every character.
; DOS gives back a program's own memory when it ends, but not its extended memory:
; that goes back here, before INT 21h function 4Ch.
PUSHAD_EAX equ 30                       ; in the frame below: outside_sp, then PUSHAD's
PUSHAD_EDX equ 22
global _ZN3kel5int86EhRNS_4regsE
_ZN3kel5int86EhRNS_4regsE:
        pushad
        push word [outside_sp]
        mov esi, edx
        cmp al, 0x21
        jne .vector
        cmp byte [si + R_AX + 1], 0x4C
        jne .vector
        call dword dos_release_extended_memory
        mov esi, [esp + PUSHAD_EDX]
        mov al, [esp + PUSHAD_EAX]
.vector:
        movzx bx, al
        shl bx, 2
        xor cx, cx
        mov fs, cx
        push si                         ; the record, for the way back
        pushf                           ; the frame the routine's IRET takes
        push cs
        push word .back
        push dword [fs:bx]              ; the vector: offset, then segment, for RETF
        mov [outside_sp], sp
        mov ax, [si + R_AX]
        mov bx, [si + R_BX]
        mov cx, [si + R_CX]
        mov dx, [si + R_DX]
        mov di, [si + R_DI]
        mov bp, [si + R_BP]
        mov es, [si + R_ES]
        push word [si + R_DS]
        mov si, [si + R_SI]
        pop ds
        retf
.back:
        pushf
        push ds
        push bp
        push si
        push cs
        pop ds
        mov bp, sp
        mov si, [bp + 8]                ; the record
        mov [si + R_AX], ax
        mov [si + R_BX], bx
        mov [si + R_CX], cx
        mov [si + R_DX], dx
        mov [si + R_DI], di
        mov [si + R_ES], es
        pop word [si + R_SI]
        pop word [si + R_BP]
        pop word [si + R_DS]
        pop ax
        test ax, FLAG_CARRY
        setnz byte [si + R_CARRY]
        test ax, FLAG_ZERO
        setnz byte [si + R_ZERO]
        add sp, 2
        push cs
        pop es
        and esp, 0xFFFF
        cld
        pop word [outside_sp]
        popad
        o32 ret

; void dos_switch_stack(uint32_t sp, void (*routine)(void*), void* context): runs
; routine(context) on this segment's stack from `sp` down, and comes back to the
; caller's stack.  The routine is compiled code: its argument goes in EAX.  The segment stays the same, so an interrupt in between finds a
; valid stack either way.
global dos_switch_stack
dos_switch_stack:
        push ebp
        mov ebp, esp
        push ebx
        mov eax, [ebp + 8]              ; sp
        mov ecx, [ebp + 12]             ; routine
        mov edx, [ebp + 16]             ; context
        mov ebx, esp
        movzx esp, ax
        push ebx
        mov eax, edx
        call ecx
        pop ebx
        mov esp, ebx
        pop ebx
        pop ebp
        o32 ret
