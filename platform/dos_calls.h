// The DOS calls every program makes the same way: reading and setting an interrupt
// vector (INT 21h 35h and 25h) and ending the program (4Ch).  Freestanding.
#pragma once

#include <stdint.h>

#include "platform/pc_services.h"
#include "platform/platform.h"

namespace kel {

inline far_addr get_vector(uint8_t vector) {
    regs r;
    r.set_ah(DOS_GET_VECTOR);
    r.set_al(vector);
    int86(DOS_SERVICE, r);
    return far_addr{r.es, r.bx};
}

inline void set_vector(uint8_t vector, far_addr routine) {
    regs r;
    r.set_ah(DOS_SET_VECTOR);
    r.set_al(vector);
    r.ds = routine.seg;
    r.dx = routine.off;
    int86(DOS_SERVICE, r);
}

// Ends the program with exit code `code`.  End-program does not come back; should a
// handler return anyway, DOS is asked again rather than the program run on into code
// that expects it to be gone.
[[noreturn]] inline void end_program(uint8_t code) {
    for (;;) {
        regs r;
        r.set_ah(DOS_END_PROGRAM);
        r.set_al(code);
        int86(DOS_SERVICE, r);
    }
}

}  // namespace kel
