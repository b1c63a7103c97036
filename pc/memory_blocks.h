// The program's memory blocks and their accounting in paragraphs.
#pragma once

#include <cstdint>

namespace pc {

struct memory_blocks {
    uint64_t bytes_in_use = 0;
};

}  // namespace pc
