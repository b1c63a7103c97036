// Code page 437, the character set of the PC's text screen: the Unicode glyph of
// every byte, the control range (01h-1Fh, 7Fh) included, so no byte of the screen
// ever needs to reach a terminal raw.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

// The glyph of a byte.  00h and FFh show as a blank, as on the PC.
char32_t cp437_to_unicode(uint8_t byte);

// Writes the UTF-8 form of a byte's glyph to `out` (room for 4 bytes, no terminator)
// and returns its length, 1 to 3.
size_t cp437_utf8(uint8_t byte, char out[4]);

// The byte whose glyph is `c`, if code page 437 has it.  A space is 20h and U+00A0
// is FFh; a blank at 00h is never the answer.
bool cp437_from_unicode(char32_t c, uint8_t& byte);

}  // namespace pc
