// The window onto an extended block: the bytes of a stretch of it, moved into the
// program's own segment, so that byte access reads them where compiled code reaches.
// One window serves the program (it reads one word area); it follows the reads.
#pragma once

#include <stdint.h>

#include "dos/extended_memory.h"

namespace dos {

const uint16_t WINDOW_BYTES = 256;

// The bytes are taken from the near heap with the first extended block, so a
// program without one does not pay for them.
struct huge_window {
    const extended_block* block = nullptr;  // whose bytes it holds, or none
    uint32_t start = 0;   // the block offset of bytes[0]
    uint16_t length = 0;  // bytes held, at least 8 once it holds any
    uint8_t* bytes = nullptr;
};

extern huge_window window;

// Moves the window onto the stretch of `block` around `pos` that the reads coming
// are likely to want; it then holds the 8 bytes from `pos` on.
void place_window(const extended_block& block, uint32_t pos);

// The window's bytes from `pos` on, `n` (1 to 8) of them, moving it there first when
// it does not hold them.  A position below its start wraps to a large offset.  The
// test is made where the bytes are read: this is the path of every read of the word
// area.
inline __attribute__((always_inline)) const uint8_t* window_at(const extended_block& block, uint32_t pos,
                                                               uint16_t n) {
    uint32_t d = pos - window.start;
    if (window.block != &block || d > uint32_t(window.length - n)) {
        place_window(block, pos);
        d = pos - window.start;
    }
    return window.bytes + d;
}

// What the window held of the block is no more what the block holds.
inline void forget_window() { window.block = nullptr; }

}  // namespace dos
