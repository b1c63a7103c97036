// INT 12h, the BIOS memory-size service: kilobytes of conventional memory, as the
// BIOS data area holds them.
#include "pc/bios_video.h"
#include "pc/machine_state.h"
#include "platform/pc_services.h"

namespace pc {

void int12_handler(kel::regs& r, void* context) {
    machine& m = *static_cast<machine*>(context);
    count_call(m, kel::MEMORY_SIZE_SERVICE, 0);
    r.ax = bda_word(m, BDA_MEMORY_KB);
}

}  // namespace pc
