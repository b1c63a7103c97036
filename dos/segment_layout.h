// Where things lie in KELDICT.COM's one segment, as dos/keldict.ld places them, and
// the near offset of a pointer into it.
#pragma once

#include <stdint.h>

extern "C" {
extern char __heap_start[], __heap_end[];
extern char __interrupt_stack_bottom[], __interrupt_stack_top[];
extern char __main_stack_bottom[], __main_stack_top[];
}

namespace dos {

// Compiled code runs with DS = ES = SS = CS, so a pointer is an offset in CS.
inline uint16_t near_offset(const void* p) { return uint16_t(reinterpret_cast<uintptr_t>(p)); }

inline uint16_t code_segment() {
    uint16_t cs;
    asm volatile("movw %%cs, %0" : "=r"(cs));
    return cs;
}

// A .COM program's PSP is at the start of its segment.
const uint16_t SEGMENT_PARAGRAPHS = 0x1000;

}  // namespace dos
