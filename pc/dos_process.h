// The register-level DOS services of the program itself: version, ending, keeping,
// its memory block, vectors and Ctrl-Break checking (INT 21h).
#pragma once

#include "pc/machine.h"
#include "platform/platform.h"

namespace pc {

void dos_get_version(machine& m, kel::regs& r);       // 30h
[[noreturn]] void dos_end_program(machine& m, kel::regs& r);   // 4Ch
[[noreturn]] void dos_keep_process(machine& m, kel::regs& r);  // 31h
void dos_resize_block(machine& m, kel::regs& r);      // 4Ah
void dos_get_vector(machine& m, kel::regs& r);        // 35h
void dos_set_vector(machine& m, kel::regs& r);        // 25h
void dos_ctrl_break(machine& m, kel::regs& r);        // 33h

}  // namespace pc
