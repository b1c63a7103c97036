// screen_demo: the screen layer's demonstration on the emulated PC, shown in this
// terminal and given back as it was when it ends.
#include <cstdio>

#include "demo/screen_demo.h"
#include "host/terminal_host.h"
#include "pc/machine.h"

int main() {
    host::terminal_host host("screen_demo");
    pc::machine machine(host);
    pc::set_current(&machine);
    const char* problem = host.start_full_screen(machine);
    if (!problem) problem = demo::run_screen_demo();
    host.stop_full_screen();
    if (problem) std::fprintf(stderr, "screen_demo: %s\n", problem);
    return problem ? 1 : 0;
}
