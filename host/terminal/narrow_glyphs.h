// Code page 437 glyphs for a terminal whose character set is not UTF-8 (LANG=C, no
// locale at all): frames, rules, arrows and blocks as the terminal's own line-drawing
// characters (ncurses' alternate character set), every other glyph as the nearest
// ASCII character.  No glyph becomes a blank that the PC does not show as one.
#pragma once

#include <cstdint>

namespace host {

// A terminal line-drawing character, by the name of its ncurses ACS_ constant.
enum class line_drawing : uint8_t {
    none,
    hline, vline, ulcorner, urcorner, llcorner, lrcorner, ltee, rtee, ttee, btee, plus,
    uarrow, darrow, larrow, rarrow, block, ckboard, diamond, bullet, degree, plminus,
    lequal, gequal, pi, sterling,
};

struct narrow_glyph {
    line_drawing line;  // none: `ascii` is the glyph
    char ascii;         // the glyph, or what stands in for `line` without one
};

narrow_glyph narrow_glyph_of(uint8_t cp437);

}  // namespace host
