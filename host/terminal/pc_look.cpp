#include "host/terminal/pc_look.h"

#include "pc/cp437.h"
#include "platform/cursor_shapes.h"

namespace host {

namespace {

// Scan lines of a character cell, which the cursor shape is measured in.
const int COLOR_CELL_LINES = 8;
const int MONO_CELL_LINES = 14;

// The monochrome adapter: attributes with neither foreground nor background bits are
// invisible, 70h (with intensity and blink bits) is reverse video, foreground 1 is
// underlined; intensity is bold and bit 7 blink.
pc_look mono_look(uint8_t ch, uint8_t attr) {
    pc_look l{pc::cp437_to_unicode(ch), 0, 7, 0};
    if ((attr & 0x77) == 0) {
        l.glyph = U' ';
        return l;
    }
    if ((attr & 0x77) == 0x70)
        l.flags |= pc_look::REVERSE;
    else if ((attr & 0x07) == 1)
        l.flags |= pc_look::UNDERLINE;
    if (attr & 0x08) l.flags |= pc_look::BOLD;
    if (attr & 0x80) l.flags |= pc_look::BLINK;
    return l;
}

// A colour attribute on a terminal without colours: a coloured background becomes
// reverse video, a foreground the colour of its background stays invisible.
pc_look colorless_look(uint8_t ch, uint8_t attr) {
    pc_look l{pc::cp437_to_unicode(ch), 0, 7, 0};
    uint8_t fg = attr & 0x0F;
    uint8_t bg = (attr >> 4) & 0x07;
    if (bg != 0) l.flags |= pc_look::REVERSE;
    if (fg & 0x08) l.flags |= pc_look::BOLD;
    if (attr & 0x80) l.flags |= pc_look::BLINK;
    if (fg == bg) l.glyph = U' ';
    return l;
}

// A colour attribute in colours; with only 8 foreground colours, bright is bold.
pc_look color_look(uint8_t ch, uint8_t attr, bool bright_colors) {
    pc_look l{pc::cp437_to_unicode(ch), 0, uint8_t(attr & 0x0F), uint8_t((attr >> 4) & 0x07)};
    if (attr & 0x80) l.flags |= pc_look::BLINK;
    if (!bright_colors && (l.fg & 0x08)) {
        l.flags |= pc_look::BOLD;
        l.fg &= 0x07;
    }
    return l;
}

}  // namespace

pc_look look_of(uint8_t ch, uint8_t attr, bool mono, bool colors, bool bright_colors) {
    if (mono) return mono_look(ch, attr);
    return colors ? color_look(ch, attr, bright_colors) : colorless_look(ch, attr);
}

int cursor_visibility(uint16_t shape, bool mono) {
    int start = (shape >> 8) & 0x1F;
    int end = shape & 0x1F;
    if ((shape & kel::CURSOR_HIDDEN_BIT) || start > end) return 0;
    int cell_lines = mono ? MONO_CELL_LINES : COLOR_CELL_LINES;
    return (end - start + 1) * 2 >= cell_lines ? 2 : 1;
}

uint8_t ansi_colour(uint8_t pc_colour) {
    static const uint8_t ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return ANSI[pc_colour & 7];
}

}  // namespace host
