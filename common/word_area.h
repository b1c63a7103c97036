// The dictionary's word area as held in memory: two NULs, the stored records each
// with its NUL, and one more NUL (an empty word) after the last.  It may exceed 64 KB,
// so words are named by 32-bit position and every byte is read through one accessor.
#pragma once

#include <stdint.h>

#include "platform/platform.h"

namespace kel {

// No word.  No area is this large, so it is never a real position.
const uint32_t NO_WORD = 0xFFFFFFFFu;

struct word_area {
    huge_block block;
    uint32_t size = 0;  // bytes of the block that belong to the area
};

// The byte at `pos`; positions outside the area read as NUL, so a walk over a damaged
// area stops at its edges instead of leaving it.
inline uint8_t area_byte(const word_area& area, uint32_t pos) {
    return pos < area.size ? huge_get(area.block, pos) : uint8_t(0);
}

}  // namespace kel
