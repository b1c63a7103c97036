// A powered-on emulated PC (with its test host) made current for the length of a
// test, and a short way to raise an interrupt with a few registers.
#pragma once

#include "pc/machine.h"
#include "platform/platform.h"
#include "tests/support/test_host.h"

namespace pc {

using powered_pc = test_pc;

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
