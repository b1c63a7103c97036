// The two ways a builder run ends before its last stage is done.
#pragma once

#include <stdint.h>

namespace kel {

struct builder_state;

// Writes "\n\n%s\n" with the message to standard error and ends the program with
// exit code 1.  Never returns.
[[noreturn]] void fatal_error(builder_state& state, const char* message);

// Removes unfinished outputs and ends the program through DOS with `code`.
[[noreturn]] void end_program(builder_state& state, uint8_t code);

}  // namespace kel
