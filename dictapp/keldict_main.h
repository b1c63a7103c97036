// The start-up of keldict: the command tail split into words, the dictionary in the
// application table, and installation.
#pragma once

#include <stdint.h>

#include "dictapp/dict_app.h"
#include "resident/kernel_state.h"

namespace kel {

// Runs the program with its arguments (those after a "--" word are not part of the
// command tail: they name a program for the host to run).  Returns the exit code
// after test mode; every other way ends the program or keeps it resident.
int keldict_main(int argc, const char* const* argv);

// The same on state the caller owns (two kernels on one machine in a test), with the
// identifier the kernel answers to the installation query.
int keldict_start(kernel_state& k, dict_app& dictionary, int argc, const char* const* argv,
                  uint16_t kernel_id);

}  // namespace kel
