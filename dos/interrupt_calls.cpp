// Interrupts on real DOS: int86 and call_far go out through dos/interrupt_entry.asm's
// far call; registered routines come in through its entry stubs, one per slot.
#include "dos/register_record.h"
#include "dos/segment_layout.h"
#include "platform/platform.h"

// The assembly takes and passes its arguments on the stack, whatever the build's
// register convention for compiled code.
#define ON_STACK __attribute__((regparm(0)))
extern "C" {
ON_STACK void dos_call_far(uint32_t routine, kel::regs* r);
ON_STACK void dos_switch_stack(uint32_t sp, void (*routine)(void*), void* context);
extern char dos_routine_entries[];
ON_STACK void dos_run_routine(uint32_t slot, kel::regs* r);
}

namespace {

const uint16_t ROUTINE_SLOTS = 8;  // as many entry stubs as the assembly has
const uint16_t ENTRY_BYTES = 5;

struct registered_routine {
    kel::interrupt_routine routine;
    void* context;
};

registered_routine routines[ROUTINE_SLOTS];
uint16_t routine_count = 0;

uint16_t stack_pointer() {
    uint32_t esp;
    asm volatile("movl %%esp, %0" : "=r"(esp));
    return uint16_t(esp);
}

}  // namespace

void dos_run_routine(uint32_t slot, kel::regs* r) { routines[slot].routine(*r, routines[slot].context); }

namespace kel {

// int86 is dos/interrupt_entry.asm's, for speed: every character of the console
// goes through it.

void call_far(far_addr routine, regs& r) { dos_call_far(uint32_t(routine.seg) << 16 | routine.off, &r); }

// Null (0:0) once the slots are used up, which no vector may be set to.
far_addr register_routine(interrupt_routine routine, void* context) {
    if (routine_count == ROUTINE_SLOTS) return far_addr{};
    routines[routine_count] = registered_routine{routine, context};
    uint16_t entry = uint16_t(dos::near_offset(dos_routine_entries) + routine_count * ENTRY_BYTES);
    ++routine_count;
    return far_addr{dos::code_segment(), entry};
}

// The program's stack as it stays resident: keep-process never returns, so main's
// frames are gone by the time a pop-up runs and the stack starts again at its top.
program_segments current_program_segments() {
    uint16_t cs = dos::code_segment();
    return program_segments{cs, cs, cs, dos::near_offset(__main_stack_top)};
}

// Every stack here is in the one segment, so only SP moves.  A call made while the
// main stack is in use already (test mode, or a pop-up calling back) stays on it.
void call_on_program_stack(const program_segments& program, void (*routine)(void*), void* context) {
    uint16_t sp = stack_pointer();
    if (sp >= dos::near_offset(__main_stack_bottom) && sp <= dos::near_offset(__main_stack_top)) {
        routine(context);
        return;
    }
    dos_switch_stack(program.sp, routine, context);
}

// A PC's screen has all 25 rows; nobody is told.
void bottom_row_in_use(bool) {}

// The program's screen is the PC's, which the caller reads itself.
int16_t host_text_before_cursor(uint8_t*, int16_t) { return NO_HOST_SCREEN; }

}  // namespace kel
