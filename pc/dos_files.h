// DOS file services state: the transfer area, the directory search in progress and
// the open streams.
#pragma once

#include <cstdint>

namespace pc {

struct dos_files {
    uint8_t* transfer_area = nullptr;
};

}  // namespace pc
