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
    uint16_t length = 0;  // bytes held
    uint8_t* bytes = nullptr;
};

extern huge_window window;

// The offset in window.bytes of `pos`, whose `n` bytes (1 to 8) it then holds.  A
// window holds at least 8 bytes; a position below its start wraps to a large d.
inline uint16_t window_at(const extended_block& block, uint32_t pos, uint16_t n) {
    const uint32_t d = pos - window.start;
    if (window.block != &block || d > uint32_t(window.length - n)) {
        void place_window(const extended_block& block, uint32_t pos);
        place_window(block, pos);
        return uint16_t(pos - window.start);
    }
    return uint16_t(d);
}

// What the window held of the block is no more what the block holds.
inline void forget_window() { window.block = nullptr; }

}  // namespace dos
