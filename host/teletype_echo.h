// BIOS teletype output copied to standard output as plain text.
//
// Programs write their sign-on and their loading errors through the BIOS teletype
// onto the emulated screen; while no full-screen display runs, the user would never
// see them, so each character also goes to standard output: line feeds end lines,
// carriage returns and bells are dropped, backspace stays a backspace, and every
// other byte is its code page 437 glyph in UTF-8.
#pragma once

#include <cstdint>
#include <cstdio>

namespace host {

// The plain-text form of one teletype byte on `out` (nothing for CR and BEL).
void write_teletype_byte(std::FILE* out, uint8_t byte);

}  // namespace host
