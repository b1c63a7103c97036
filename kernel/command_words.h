// The words of the program's command line.
#pragma once

#include <stdint.h>

namespace kel {

const int MAX_COMMAND_WORDS = 32;

struct command_words {
    int16_t count = 0;                       // word 0 is the program name's place
    char* words[MAX_COMMAND_WORDS] = {};    // NUL-terminated, upper-cased in place
};

}  // namespace kel
