// The word "--" on the host's command line ends a program's own arguments: the words
// after it are the host's, the command a resident program runs over.  Freestanding.
#pragma once

namespace kel {

inline bool is_end_of_program_arguments(const char* word) { return word[0] == '-' && word[1] == '-' && word[2] == 0; }

}  // namespace kel
