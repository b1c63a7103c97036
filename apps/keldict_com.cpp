// KELDICT.COM: the pop-up dictionary as a real DOS program.  The state lives in the
// bss, not in main's frame: keep-process resets the stack main runs on.
#include "dictapp/dict_app.h"
#include "dictapp/keldict_main.h"
#include "platform/platform.h"
#include "resident/installation.h"
#include "resident/kernel_state.h"

namespace {

const uint16_t COMMAND_TAIL = 0x80;  // in the PSP: a length byte, the text, CR
const uint16_t COMMAND_TAIL_MAX = 127;
const char CR = 13;

kel::kernel_state kernel;
kel::dict_app dictionary;
char tail[COMMAND_TAIL_MAX + 1];

}  // namespace

// Called by dos/startup.asm (a freestanding build gives main no C name).
extern "C" int dos_main() {
    uint16_t length = kel::peek_byte(kel::psp_segment(), COMMAND_TAIL);
    uint16_t n = 0;
    while (n < length && n < COMMAND_TAIL_MAX) {
        char c = char(kel::peek_byte(kel::psp_segment(), uint16_t(COMMAND_TAIL + 1 + n)));
        if (c == CR) break;
        tail[n++] = c;
    }
    tail[n] = 0;
    const char* argv[] = {"KELDICT", tail};
    return kel::keldict_start(kernel, dictionary, 2, argv, kel::KERNEL_ID);
}
