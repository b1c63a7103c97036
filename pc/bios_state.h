// BIOS and DOS state that a PC keeps outside its memory (the rest lives in the BIOS
// data area at 0040h).
#pragma once

#include <cstdint>

#include "pc/typed_key.h"

namespace pc {

// The key ring's slots are words of the BIOS data area; what was typed for each key
// is kept beside them, by slot (a word offset from the data area's start).
const uint16_t KEY_SLOTS = 128;

struct bios_state {
    uint32_t status_port_reads = 0;
    // The last thing the program did was read the status port and see retrace
    // (pc/ports.cpp).
    bool retrace_seen = false;
    uint8_t ctrl_break = 0;  // DOS Ctrl-Break checking (INT 21h 33h), off as DOS starts
    typed_key typed[KEY_SLOTS] = {};  // per ring slot: what was typed for its key
    // The key the BIOS last handed to the program running (no pop-up open), with what
    // was typed for it; `handed_out` until taken.
    typed_key last_handed_out = {};
    uint16_t last_handed_out_word = 0;
    bool handed_out = false;
};

}  // namespace pc
