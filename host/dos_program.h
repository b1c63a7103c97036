// A DOS program run by this process: an emulated PC whose host is this process and
// its terminal, the program's main with the process's arguments, and DOS
// end-program with the exit code it returns.
#pragma once

namespace host {

typedef int (*dos_main)(int argc, const char* const* argv);

// Never returns: the program ends the process through DOS.
[[noreturn]] void run_dos_program(const char* name, dos_main program, int argc, char** argv);

}  // namespace host
