// INT 21h services of the running program.  End-program and keep-process never
// return: the machine's host decides what comes next (the real terminal ends the
// process or goes on with the next program; a test sees the exit and can go on as the
// next program).
#include "pc/dos_process.h"

#include "pc/dos_streams.h"
#include "pc/machine_state.h"
#include "pc/memory_blocks.h"

namespace pc {

namespace {

const uint16_t DOS_ERROR_INSUFFICIENT_MEMORY = 8;
const uint16_t DOS_ERROR_INVALID_BLOCK = 9;

// Keep-process never keeps less than the program segment prefix.
const uint16_t KEEP_PARAGRAPHS_MIN = 6;

// DOS writes out what it holds for the program's files when the program goes.
void finish_output(machine& m) { flush_all_streams(m); }

}  // namespace

void dos_get_version(machine& m, kel::regs& r) {
    r.set_al(m.settings().dos_major);
    r.set_ah(m.settings().dos_minor);
    r.bx = 0;
    r.cx = 0;
}

void dos_end_program(machine& m, kel::regs& r) {
    finish_output(m);
    release_extended_memory(m);
    // The host does not come back; should one return anyway, it is asked again
    // rather than let the program run on.
    for (;;) m.the_host().end_program(m, r.al());
}

void dos_keep_process(machine& m, kel::regs& r) {
    uint16_t paragraphs = r.dx < KEEP_PARAGRAPHS_MIN ? KEEP_PARAGRAPHS_MIN : r.dx;
    finish_output(m);
    keep_extended_memory(m);
    for (;;) m.the_host().keep_process(m, r.al(), paragraphs);
}

void dos_resize_block(machine& m, kel::regs& r) {
    // Only the program's own block exists; it may grow up to the top of conventional
    // memory.  A refusal says how large the block could be.
    if (r.es != FIXED_PSP_SEG) {
        r.carry = true;
        r.ax = DOS_ERROR_INVALID_BLOCK;
        return;
    }
    uint32_t top = memory_top_segment(m);
    uint32_t room = top > FIXED_PSP_SEG ? top - FIXED_PSP_SEG : 0;
    if (room > 0xFFFF) room = 0xFFFF;  // more than one block can say
    if (r.bx > room) {
        r.carry = true;
        r.ax = DOS_ERROR_INSUFFICIENT_MEMORY;
        r.bx = uint16_t(room);
        return;
    }
    r.carry = false;
}

void dos_get_vector(machine& m, kel::regs& r) {
    kel::far_addr a = get_vector(m, r.al());
    r.es = a.seg;
    r.bx = a.off;
}

void dos_set_vector(machine& m, kel::regs& r) { set_vector(m, r.al(), kel::far_addr{r.ds, r.dx}); }

void dos_ctrl_break(machine& m, kel::regs& r) {
    switch (r.al()) {
    case 0: r.set_dl(m.st().bios.ctrl_break); break;
    case 1: m.st().bios.ctrl_break = r.dl() & 1; break;  // as DOS keeps it: bit 0 only
    default: r.set_al(0xFF); break;  // the other sub-functions are not offered
    }
}

}  // namespace pc
