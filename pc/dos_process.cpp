// INT 21h services of the running program.  End-program and keep-process never
// return: on the host they end the process (or hand it to the session); in tests they
// throw, so the test sees the exit and can go on as the next program.
#include "pc/dos_process.h"

#include <cstdlib>

#include "pc/machine_state.h"

namespace pc {

namespace {

const uint16_t DOS_ERROR_INSUFFICIENT_MEMORY = 8;
const uint16_t DOS_ERROR_INVALID_BLOCK = 9;

void finish_output(machine&) {
    // TODO(pc): flush the program's open streams here once the stream layer offers it.
}

}  // namespace

void dos_get_version(machine& m, kel::regs& r) {
    r.set_al(m.settings().dos_major);
    r.set_ah(m.settings().dos_minor);
    r.bx = 0;
    r.cx = 0;
}

void dos_end_program(machine& m, kel::regs& r) {
    finish_output(m);
    if (m.settings().host_process) std::exit(r.al());
    throw program_end{r.al()};
}

void dos_keep_process(machine& m, kel::regs& r) {
    if (!m.settings().host_process) throw program_kept{r.al(), r.dx};
    finish_output(m);
    if (m.on_keep) m.on_keep(r.dx);
    std::exit(r.al());
}

void dos_resize_block(machine&, kel::regs& r) {
    // Only the program's own block exists; it may grow up to the top of 640 KB.
    if (r.es != FIXED_PSP_SEG) {
        r.carry = true;
        r.ax = DOS_ERROR_INVALID_BLOCK;
        return;
    }
    if (uint32_t(FIXED_PSP_SEG) + r.bx > CONVENTIONAL_TOP_SEG) {
        r.carry = true;
        r.ax = DOS_ERROR_INSUFFICIENT_MEMORY;
        r.bx = uint16_t(CONVENTIONAL_TOP_SEG - FIXED_PSP_SEG);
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
    case 1: m.st().bios.ctrl_break = r.dl() ? 1 : 0; break;
    default: r.set_al(0xFF); break;  // the other sub-functions are not offered
    }
}

}  // namespace pc
