#include "builder/fatal_error.h"

#include "builder/builder_state.h"
#include "builder/console_output.h"
#include "builder/exit_status.h"
#include "platform/pc_services.h"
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
    regs r;
    r.set_ah(DOS_END_PROGRAM);
    r.set_al(code);
    int86(DOS_SERVICE, r);
    // DOS end-program does not come back; a machine without DOS must not run on.
    __builtin_trap();
}

}  // namespace kel
