// What a cell of the program's screen looks like on the PC: the code page 437 glyph of
// its character, and the colour and monochrome attributes of the pen libvterm drew it
// with.  Worked out as each cell is drawn, so that copying the screen into the PC's
// text memory only copies bytes.
#pragma once

#include <cstdint>

#include <vterm.h>

#include "host/session/pc_cell.h"

namespace host {

// The glyph of a character `width` columns wide (0: a blank).
inline uint8_t look_alike_glyph(uint32_t ch, int width) {
    if (ch >= 0x20 && ch < 0x7F) return uint8_t(ch);  // code page 437 has ASCII's printable characters
    VTermScreenCell drawn{};
    drawn.chars[0] = ch;
    drawn.width = char(width);
    return pc_glyph(drawn);
}

// libvterm's pen, as its setpenattr calls leave it, and the attributes it gives a cell
// on the PC, worked out again only when asked after a change (a program sets the pen
// far more often than it draws a cell with a new one).
class pen_look_alike {
public:
    // Follows one of libvterm's pen changes; attributes the PC cannot show are passed
    // over.  (A reset of the pen makes one call for each attribute.)
    void set(VTermAttr attr, const VTermValue& value) {
        VTermScreenCell& p = pen_;
        switch (attr) {
        case VTERM_ATTR_BOLD: p.attrs.bold = value.boolean ? 1 : 0; break;
        case VTERM_ATTR_UNDERLINE: p.attrs.underline = unsigned(value.number) & 3; break;
        case VTERM_ATTR_ITALIC: p.attrs.italic = value.boolean ? 1 : 0; break;
        case VTERM_ATTR_BLINK: p.attrs.blink = value.boolean ? 1 : 0; break;
        case VTERM_ATTR_REVERSE: p.attrs.reverse = value.boolean ? 1 : 0; break;
        case VTERM_ATTR_STRIKE: p.attrs.strike = value.boolean ? 1 : 0; break;
        case VTERM_ATTR_FOREGROUND: p.fg = value.color; break;
        case VTERM_ATTR_BACKGROUND: p.bg = value.color; break;
        default: return;
        }
        stale_ = true;
    }
    uint8_t color() {
        refresh();
        return color_;
    }
    uint8_t mono() {
        refresh();
        return mono_;
    }

private:
    void refresh() {
        if (stale_) work_out();
    }
    void work_out();

    VTermScreenCell pen_{};
    uint8_t color_ = 0x07;
    uint8_t mono_ = 0x07;
    bool stale_ = false;
};

}  // namespace host
