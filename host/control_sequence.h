// A control sequence as the output guard hands it on: what a listener behind the
// guard reads of it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// One parameter: its number (when given) and whether a sub-parameter (after ':')
// follows it.
struct control_parameter {
    uint32_t value = 0;
    bool present = false;
    bool more = false;
};

struct control_sequence {
    enum kind_t : uint8_t {
        csi,     // ESC [ leader parameters markers final
        escape,  // ESC markers final
        shift,   // SO or SI (final)
    };
    kind_t kind;
    uint8_t final_byte;
    const char* leader;   // CSI leader bytes ("?", ">"), NUL-terminated
    const char* markers;  // intermediate bytes, NUL-terminated
    const control_parameter* parameters;
    size_t count;

    // The first parameter's number, 0 when not given.
    uint32_t first() const { return count > 0 && parameters[0].present ? parameters[0].value : 0; }
};

}  // namespace host
