// Extended memory on real DOS, through the XMS driver (HIMEM.SYS, DOSBox's own): a
// block is a handle and its size, and its bytes come and go by the driver's move.
#pragma once

#include <stdint.h>

namespace dos {

struct extended_block {
    uint16_t handle = 0;
    uint32_t bytes = 0;  // what the driver gave: whole KB, so always even
};

// A block of at least `bytes`; false without a driver or room.
bool allocate_extended(uint32_t bytes, extended_block& block);

// Moves between the block from `offset` on and program memory.  The driver moves
// only even lengths; the caller keeps the bytes within the block.
void read_extended(const extended_block& block, uint32_t offset, void* to, uint16_t n);
void write_extended(const extended_block& block, uint32_t offset, const void* from, uint16_t n);

// Gives every block back to the driver (DOS does not, when a program ends).
void release_extended_memory();

}  // namespace dos
