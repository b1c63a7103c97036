// BIOS and DOS state that a PC keeps outside its memory (the rest lives in the BIOS
// data area at 0040h).
#pragma once

#include <cstdint>

namespace pc {

struct bios_state {
    uint32_t status_port_reads = 0;
    // The last thing the program did was read the status port and see retrace
    // (pc/ports.cpp).
    bool retrace_seen = false;
    uint8_t ctrl_break = 0;  // DOS Ctrl-Break checking (INT 21h 33h), off as DOS starts
};

}  // namespace pc
