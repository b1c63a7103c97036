// How a PC text cell looks on a terminal: its glyph, the renditions that stand for
// its attribute, and its colours as PC colour numbers, for colour, monochrome and
// colourless terminals alike.
#pragma once

#include <cstdint>

namespace host {

struct pc_look {
    enum flag : uint8_t { BOLD = 1, UNDERLINE = 2, REVERSE = 4, BLINK = 8 };
    char32_t glyph;
    uint8_t flags;
    uint8_t fg;  // PC colour 0-15 (0-7 without bright colours)
    uint8_t bg;  // PC colour 0-7
};

// The look of glyph `ch` with attribute `attr`: in mode 7 (`mono`) as the monochrome
// adapter shows it; in colour with the terminal's colours (`colors`), bright ones
// as bold when it has only 8 (`bright_colors` false); without colours in reverse
// video and bold.
pc_look look_of(uint8_t ch, uint8_t attr, bool mono, bool colors, bool bright_colors);

// The ANSI colour number (0-7: black, red, green, yellow, blue, magenta, cyan, white)
// of PC colour 0-7 (black, blue, green, cyan, red, magenta, brown, white): the two
// orders differ in the blue and red bits.
uint8_t ansi_colour(uint8_t pc_colour);

// How visible the BIOS cursor `shape` is: 0 hidden (bit 5 hides it, or it starts
// below its end), 1 a normal cursor for a thin shape, 2 a very visible one for a
// shape filling at least half the cell.
int cursor_visibility(uint16_t shape, bool mono);

}  // namespace host
