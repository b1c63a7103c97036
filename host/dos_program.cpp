#include "host/dos_program.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "host/resident_kernels.h"
#include "host/terminal_host.h"
#include "pc/machine.h"
#include "platform/pc_services.h"
#include "platform/platform.h"
#include "platform/program_arguments.h"

namespace host {

namespace {

// The words after the end of the program's own arguments: the command to run under
// the program should it stay resident.
std::vector<std::string> session_command(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (kel::is_end_of_program_arguments(argv[i])) return std::vector<std::string>(argv + i + 1, argv + argc);
    return {};
}

}  // namespace

void run_dos_program(const char* name, dos_main program, int argc, char** argv) {
    terminal_host host(name);
    host.set_session_command(session_command(argc, argv));
    pc::machine_settings settings;
    settings.resident_kernel_ids = parse_kernel_ids(std::getenv(RESIDENT_KERNELS_VARIABLE));
    pc::machine machine(host, settings);
    pc::set_current(&machine);
    int code = program(argc, argv);
    // End-program does not come back; the host ends the process.
    for (;;) {
        kel::regs r;
        r.set_ah(kel::DOS_END_PROGRAM);
        r.set_al(uint8_t(code & 0xFF));
        kel::int86(kel::DOS_SERVICE, r);
    }
}

}  // namespace host
