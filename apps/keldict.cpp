// keldict: the pop-up dictionary on the emulated PC, whose screen and keyboard are this
// terminal.
#include "dictapp/keldict_main.h"
#include "host/terminal_host.h"
#include "kernel/platform.h"
#include "pc/machine.h"

int main(int argc, char** argv) {
    host::terminal_host host("keldict");
    pc::machine machine(host);
    pc::set_current(&machine);
    int code = kel::keldict_main(argc, argv);
    kel::regs r;
    r.ax = uint16_t(0x4C00 | (code & 0xFF));
    kel::int86(0x21, r);
    return code;
}
