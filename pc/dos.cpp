// Power-on of the DOS side and the INT 21h dispatcher.  The services that pass
// buffers or names (streams, directory search, memory blocks) are typed platform
// calls; the register-level ones are here and in pc/dos_process.cpp.
#include "pc/dos_devices.h"
#include "pc/dos_process.h"
#include "pc/machine_state.h"

namespace pc {

namespace {

const uint16_t DOS_ERROR_INVALID_FUNCTION = 1;

}  // namespace

void int21_handler(kel::regs& r, void* context) {
    machine& m = *static_cast<machine*>(context);
    count_call(m, 0x21, r.ah());
    switch (r.ah()) {
    case 0x25: dos_set_vector(m, r); break;
    case 0x30: dos_get_version(m, r); break;
    case 0x31: dos_keep_process(m, r);
    case 0x33: dos_ctrl_break(m, r); break;
    case 0x35: dos_get_vector(m, r); break;
    case 0x4A: dos_resize_block(m, r); break;
    case 0x4C: dos_end_program(m, r);
    default:
        r.carry = true;
        r.ax = DOS_ERROR_INVALID_FUNCTION;
        break;
    }
}

// The critical-error handler DOS installs for a program that has none: ignore.
void int24_handler(kel::regs& r, void* context) {
    count_call(*static_cast<machine*>(context), 0x24, r.ah());
    r.set_al(0);
}

void install_dos(machine& m) {
    install_service(m, 0x21, int21_handler);
    install_service(m, 0x24, int24_handler);
    install_device_headers(m);
}

}  // namespace pc
