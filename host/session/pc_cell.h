// One cell of a terminal emulator's screen (libvterm) as one cell of the PC's text
// screen: the code page 437 byte of its character and the attribute byte of its
// colours and rendition, for copying a terminal's screen into text video memory.
#pragma once

#include <cstdint>

#include <vterm.h>

namespace host {

// What a character that code page 437 cannot show becomes.
const uint8_t GLYPH_STAND_IN = '?';

// The cell's character as a code page 437 byte: its own glyph where the PC has it,
// else a look-alike for common typographic marks (quotes, dashes), else
// GLYPH_STAND_IN.  Empty cells and the second half of a wide character are blank;
// combining characters are dropped.
uint8_t pc_glyph(const VTermScreenCell& cell);

// The cell's PC attribute byte: foreground in bits 0-3, background in bits 4-6, blink
// in bit 7.  In colour, terminal colours become the nearest of the PC's 16 (8 for the
// background), reverse swaps the two and bold makes the foreground bright.  With
// `monochrome` the attribute is one of the monochrome adapter's: normal, underline
// or reverse, with bold as intensity; colours are ignored.
uint8_t pc_attribute(const VTermScreenCell& cell, bool monochrome);

// The PC text cell word: glyph in the low byte, attribute in the high byte.
uint16_t pc_cell(const VTermScreenCell& cell, bool monochrome);

}  // namespace host
