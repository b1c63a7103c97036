// A control sequence a terminal sends to the program: ESC [ (or ESC O), then a
// leader, parameters and intermediate bytes, then the final byte.  Keys, mouse
// reports and the terminal's answers all come in this form; this is what each of them
// is made of.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

struct input_sequence {
    static constexpr size_t PARAMETERS_KEPT = 8;

    uint8_t leader = 0;          // '<', '=', '>' or '?' before the parameters; 0: none
    bool intermediates = false;  // bytes 20h-2Fh came before the final byte
    bool malformed = false;      // a leader after the first byte, or a parameter after an intermediate
    size_t count = 0;            // parameters given (";" separates them), all of them
    // The first PARAMETERS_KEPT parameters: each one's number (0 when empty) and the
    // number after its first ':' (0 when none), capped at MAX_VALUE.
    uint32_t value[PARAMETERS_KEPT] = {};
    uint32_t sub[PARAMETERS_KEPT] = {};
    uint8_t final_byte = 0;

    static constexpr uint32_t MAX_VALUE = 0x7FFFFFFF;

    // Parameter i's number, or `absent` when it was not given or is empty.
    uint32_t at(size_t i, uint32_t absent) const { return i < count && i < PARAMETERS_KEPT && value[i] ? value[i] : absent; }
};

// Reads the `length` bytes between the introducer and the final byte.
input_sequence parse_input_sequence(const char* body, size_t length, uint8_t final_byte);

}  // namespace host
