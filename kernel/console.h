// Console output and input of the installation and the test mode, and the fatal
// exit.  Output goes through the BIOS teletype, never through DOS, so it cannot be
// redirected.
#pragma once

#include <stdint.h>

namespace kel {

// Writes one character on the active display page; "\n" is written as CR LF.
void tty_char(char c);

// Writes a NUL-terminated text with tty_char.
void put_text(const char* text);

// Waits for a key through the current INT 16h vector and returns its key code.
int16_t read_key_code();

// put_text of the text, then ends the program with exit code 1.
[[noreturn]] void fatal_text(const char* text);

extern const char OUT_OF_MEMORY_TEXT[];

// fatal_text of OUT_OF_MEMORY_TEXT.
[[noreturn]] void out_of_memory_report();

}  // namespace kel
