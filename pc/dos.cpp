// Power-on of the DOS side and the INT 21h dispatcher.  The services that pass
// buffers or names (streams, directory search, memory blocks) are typed platform
// calls; the register-level ones are here and in pc/dos_process.cpp.
#include "pc/dos_devices.h"
#include "pc/dos_process.h"
#include "pc/machine_state.h"
#include "pc/xms_driver.h"
#include "platform/pc_services.h"

namespace pc {

namespace {

const uint16_t DOS_ERROR_INVALID_FUNCTION = 1;

}  // namespace

void int21_handler(kel::regs& r, void* context) {
    machine& m = *static_cast<machine*>(context);
    count_call(m, kel::DOS_SERVICE, r.ah());
    switch (r.ah()) {
    case kel::DOS_SET_VECTOR: dos_set_vector(m, r); break;
    case kel::DOS_GET_VERSION: dos_get_version(m, r); break;
    case kel::DOS_KEEP_PROCESS: dos_keep_process(m, r);
    case kel::DOS_CTRL_BREAK: dos_ctrl_break(m, r); break;
    case kel::DOS_GET_VECTOR: dos_get_vector(m, r); break;
    case kel::DOS_RESIZE_BLOCK: dos_resize_block(m, r); break;
    case kel::DOS_END_PROGRAM: dos_end_program(m, r);
    default:
        r.carry = true;
        r.ax = DOS_ERROR_INVALID_FUNCTION;
        break;
    }
}

// The critical-error handler DOS installs for a program that has none: ignore.
void int24_handler(kel::regs& r, void* context) {
    count_call(*static_cast<machine*>(context), kel::CRITICAL_ERROR_VECTOR, r.ah());
    r.set_al(0);
}

void install_dos(machine& m) {
    install_service(m, kel::DOS_SERVICE, int21_handler);
    install_service(m, kel::CRITICAL_ERROR_VECTOR, int24_handler);
    install_device_headers(m);
    install_xms_driver(m);
}

}  // namespace pc
