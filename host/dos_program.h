// A DOS program run by this process: an emulated PC whose host is this process and
// its terminal, the program's main with the process's arguments (see
// program_words.h), and DOS end-program with the exit code it returns.
#pragma once

#include "host/program_words.h"

namespace host {

typedef int (*dos_main)(int argc, const char* const* argv);

// Never returns: the program ends the process through DOS, or, asked for its help or
// version, the process ends with them printed.
[[noreturn]] void run_dos_program(const program_card& card, dos_main program, int argc, char** argv);

}  // namespace host
