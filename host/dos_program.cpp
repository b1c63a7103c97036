#include "host/dos_program.h"

#include "host/terminal_host.h"
#include "kernel/platform.h"
#include "pc/machine.h"

namespace host {

void run_dos_program(const char* name, dos_main program, int argc, char** argv) {
    terminal_host host(name);
    pc::machine machine(host);
    pc::set_current(&machine);
    int code = program(argc, argv);
    // End-program does not come back; the host ends the process.
    for (;;) {
        kel::regs r;
        r.ax = uint16_t(0x4C00 | (code & 0xFF));
        kel::int86(0x21, r);
    }
}

}  // namespace host
