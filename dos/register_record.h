// The register record as the assembly side of the DOS platform reads and writes it
// (dos/interrupt_entry.asm names the same offsets).  Checked here, so that a change to
// platform/platform.h's record fails the build instead of corrupting registers.
#pragma once

#include <stddef.h>

#include "platform/platform.h"

namespace dos {

static_assert(offsetof(kel::regs, ax) == 0);
static_assert(offsetof(kel::regs, bx) == 2);
static_assert(offsetof(kel::regs, cx) == 4);
static_assert(offsetof(kel::regs, dx) == 6);
static_assert(offsetof(kel::regs, si) == 8);
static_assert(offsetof(kel::regs, di) == 10);
static_assert(offsetof(kel::regs, bp) == 12);
static_assert(offsetof(kel::regs, ds) == 14);
static_assert(offsetof(kel::regs, es) == 16);
static_assert(offsetof(kel::regs, carry) == 18 && sizeof(bool) == 1);
static_assert(offsetof(kel::regs, zero) == 19);
static_assert(sizeof(kel::regs) == 20);

}  // namespace dos
