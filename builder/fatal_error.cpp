#include "builder/fatal_error.h"

#include "builder/builder_state.h"
#include "builder/console_output.h"
#include "builder/exit_status.h"
#include "platform/dos_calls.h"
#include "platform/platform.h"

namespace kel {

void fatal_error(builder_state& state, const char* message) {
    print_err("\n\n%s\n", message);
    end_program(state, EXIT_NOTHING_WRITTEN);
}

void end_program(builder_state& state, uint8_t code) {
    // An output that is not complete must not replace what was there before.
    output_discard(state.dictionary_file);
    output_discard(state.text_file);
    stream_flush(std_out());
    stream_flush(std_err());
    end_program(code);
}

}  // namespace kel
