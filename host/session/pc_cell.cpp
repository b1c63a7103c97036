// A terminal screen cell as a PC text cell.
#include "host/session/pc_cell.h"

#include <utility>

#include "pc/cp437.h"

namespace host {

namespace {

// --- Glyphs -------------------------------------------------------------------------

// libvterm fills the cell after a wide character with this.
const uint32_t WIDE_CONTINUATION = uint32_t(-1);

// Marks the PC lacks, with the byte that reads the same.
struct stand_in {
    char32_t glyph;
    uint8_t byte;
};

const stand_in STAND_INS[] = {
    {U'\u2010', '-'},  {U'\u2011', '-'},  {U'\u2012', '-'},  {U'\u2013', '-'},
    {U'\u2014', '-'},  {U'\u2015', '-'},  {U'\u2212', '-'},  {U'\u2018', '\''},
    {U'\u2019', '\''}, {U'\u201A', '\''}, {U'\u2032', '\''}, {U'\u201C', '"'},
    {U'\u201D', '"'},  {U'\u201E', '"'},  {U'\u2033', '"'},
};

// --- Colours ------------------------------------------------------------------------

struct rgb {
    int32_t r, g, b;
};

// The PC's 16 colours, by colour number.
constexpr rgb PC_RGB[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// The ANSI colours black, red, green, yellow, blue, magenta, cyan, white as PC
// colours; the bright ANSI colours 8-15 are these + 8.
constexpr uint8_t ANSI_TO_PC[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The channel levels of xterm's 6x6x6 colour cube (colours 16-231).
constexpr int32_t CUBE_LEVELS[6] = {0, 95, 135, 175, 215, 255};

const uint8_t DEFAULT_FOREGROUND = 7;
const uint8_t DEFAULT_BACKGROUND = 0;
const uint8_t BRIGHT = 0x08;
const uint8_t BLINK = 0x80;

const uint8_t MONO_NORMAL = 0x07;
const uint8_t MONO_UNDERLINE = 0x01;
const uint8_t MONO_REVERSE = 0x70;

constexpr int64_t square(int64_t x) { return x * x; }

// Weight of the hue term against the lightness term (the latter is on squared
// channels, hence the 255 * 255).
constexpr int64_t HUE_WEIGHT = 10 * 255 * 255;

// How far apart two colours look.  Lightness is compared on the squares of the
// channels (near linear light), so that dark greys such as 303030 go to black rather
// than to dark grey; hue is compared on the channels themselves, so that dark
// saturated colours such as 5F0000 keep their hue rather than going black.
constexpr int64_t colour_distance(rgb a, rgb b) {
    int64_t lightness = 3 * square(a.r * a.r - b.r * b.r) + 4 * square(a.g * a.g - b.g * b.g) +
                        2 * square(a.b * a.b - b.b * b.b);
    int64_t hue = square((a.r - a.g) - (b.r - b.g)) + square((a.g - a.b) - (b.g - b.b)) +
                  square((a.b - a.r) - (b.b - b.r));
    return lightness + HUE_WEIGHT * hue;
}

// The nearest PC colour.  Orange FF8700 comes out brown (6), the PC's only orange,
// rather than light red, which is further off in hue.
constexpr uint8_t nearest_pc_colour(rgb c) {
    uint8_t best = 0;
    for (uint8_t i = 1; i < 16; ++i)
        if (colour_distance(c, PC_RGB[i]) < colour_distance(c, PC_RGB[best])) best = i;
    return best;
}

// An xterm colour 16-255: the colour cube, then the grey ramp.
constexpr rgb xterm_rgb(int32_t index) {
    if (index >= 232) {
        int32_t v = 8 + 10 * (index - 232);
        return {v, v, v};
    }
    int32_t i = index - 16;
    return {CUBE_LEVELS[i / 36], CUBE_LEVELS[i / 6 % 6], CUBE_LEVELS[i % 6]};
}

struct indexed_colours {
    uint8_t pc[256];
};

constexpr indexed_colours build_indexed_colours() {
    indexed_colours t{};
    for (int32_t i = 0; i < 16; ++i) t.pc[i] = uint8_t(ANSI_TO_PC[i % 8] | (i & 8));
    for (int32_t i = 16; i < 256; ++i) t.pc[i] = nearest_pc_colour(xterm_rgb(i));
    return t;
}

// The PC colour of every 256-colour palette index.
constexpr indexed_colours INDEXED = build_indexed_colours();

// A terminal colour as a PC colour 0-15.  The default flags come first: libvterm
// keeps an RGB value of its own next to them.
uint8_t pc_colour(const VTermColor& c) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&c)) return DEFAULT_FOREGROUND;
    if (VTERM_COLOR_IS_DEFAULT_BG(&c)) return DEFAULT_BACKGROUND;
    if (VTERM_COLOR_IS_INDEXED(&c)) return INDEXED.pc[c.indexed.idx];
    return nearest_pc_colour({c.rgb.red, c.rgb.green, c.rgb.blue});
}

}  // namespace

uint8_t pc_glyph(const VTermScreenCell& cell) {
    uint32_t c = cell.chars[0];
    if (c == 0 || c == WIDE_CONTINUATION) return ' ';
    uint8_t byte = 0;
    if (pc::cp437_from_unicode(char32_t(c), byte)) return byte;
    for (const stand_in& s : STAND_INS)
        if (s.glyph == c) return s.byte;
    return GLYPH_STAND_IN;
}

uint8_t pc_attribute(const VTermScreenCell& cell, bool monochrome) {
    uint8_t attr = 0;
    if (monochrome) {
        attr = MONO_NORMAL;
        if (cell.attrs.underline) attr = MONO_UNDERLINE;
        if (cell.attrs.reverse) attr = MONO_REVERSE;  // wins over underline
    } else {
        uint8_t fg = pc_colour(cell.fg);
        uint8_t bg = pc_colour(cell.bg);
        if (cell.attrs.reverse) std::swap(fg, bg);
        attr = uint8_t((bg & 0x07) << 4 | fg);
    }
    if (cell.attrs.bold) attr |= BRIGHT;
    if (cell.attrs.blink) attr |= BLINK;
    return attr;
}

uint16_t pc_cell(const VTermScreenCell& cell, bool monochrome) {
    return uint16_t(pc_attribute(cell, monochrome) << 8 | pc_glyph(cell));
}

}  // namespace host
