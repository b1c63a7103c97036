// The builder's four answers: from the joined command line or from console prompts.
#pragma once

#include <stdint.h>

namespace kel {

struct builder_state;

// Joins the arguments after the program name with blanks, trims the result and sets
// line mode and the line cursor.
void join_command_line(builder_state& state, int argc, const char* const* argv);

// Fills `answer` (ANSWER_SIZE bytes) with the next answer: the next comma-separated
// field of the command line, or else a console line read after printing `prompt`.
// The answer is upper-cased (a-z) and trimmed of blanks; longer answers are cut.
void read_field(builder_state& state, const char* prompt, char* answer);

}  // namespace kel
