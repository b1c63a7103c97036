// kelbuild: the dictionary builder on the emulated PC, whose DOS end-program ends
// this process.
#include "builder/builder_main.h"
#include "host/terminal_host.h"
#include "kernel/platform.h"
#include "pc/machine.h"

int main(int argc, char** argv) {
    host::terminal_host host("kelbuild");
    pc::machine machine(host);
    pc::set_current(&machine);
    int code = kel::builder_main(argc, argv);
    kel::regs r;
    r.ax = uint16_t(0x4C00 | (code & 0xFF));
    kel::int86(0x21, r);
    return code;
}
