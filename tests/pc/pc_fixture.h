// A powered-on emulated PC made current for the length of a test, and a short way to
// raise an interrupt with a few registers.
#pragma once

#include "kernel/platform.h"
#include "pc/machine.h"

namespace pc {

struct powered_pc {
    machine m;
    explicit powered_pc(const machine_settings& s = {}) : m(s) { set_current(&m); }
    ~powered_pc() { set_current(nullptr); }
};

inline kel::regs call_int(uint8_t vector, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    kel::regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    kel::int86(vector, r);
    return r;
}

}  // namespace pc
