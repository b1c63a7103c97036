// The emulated PC's extended memory driver: INT 2Fh 43h finds it, and its far entry
// allocates, frees and moves extended memory blocks, as HIMEM.SYS does.  The blocks
// are host memory; the emulated PC reaches their bytes directly (as a 386 program
// could outside real mode), a program running on it through the move function.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"

namespace pc {

class machine;

struct extended_block {
    uint16_t handle = 0;
    uint32_t kb = 0;
    std::unique_ptr<uint8_t[]> bytes;  // kb * 1024, zeroed
};

struct xms_state {
    kel::far_addr entry;
    std::vector<extended_block> blocks;
    uint16_t next_handle = 1;
};

// Sets INT 2Fh and the entry up at power-on (with no extended memory, INT 2Fh
// answers nothing).
void install_xms_driver(machine& m);

// The host bytes of an allocated block, null for a handle that names none.
uint8_t* extended_block_bytes(machine& m, uint16_t handle);

}  // namespace pc
