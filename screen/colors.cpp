// The current attribute, its fields and the colour logic of the pop-ups.
#include "screen/colors.h"

#include "screen/screen_state.h"

namespace kel {

const bit_field attr_fields[ATTR_FIELD_COUNT] = {
    {2, 3},  // ATTR_FG: bits 2-0
    {3, 1},  // ATTR_INTENSITY: bit 3
    {6, 3},  // ATTR_BG: bits 6-4
    {7, 1},  // ATTR_BLINK: bit 7
};

namespace {

const uint8_t BIT7 = 0x80;

// At most this many further steps after a refused one: the foreground runs through
// 16 colour and intensity pairs, so every reachable attribute has been tried by then.
// It only matters on a monochrome display, where a step can land on the same colour
// again and a refused colour would otherwise be retried for ever.
const int STEP_LIMIT = 16;

uint8_t flag_bit(int16_t flag) { return flag != 0 ? 1 : 0; }

}  // namespace

uint16_t bits_get(uint16_t value, uint8_t top, uint8_t width) {
    if (width == 0) return 0;
    uint32_t shift = uint32_t(top) - width + 1;
    uint32_t ones = (uint32_t(1) << width) - 1;
    return uint16_t((uint32_t(value) >> shift) & ones);
}

uint16_t bits_set(uint16_t value, uint8_t top, uint8_t width, uint16_t x) {
    if (width == 0) return value;
    uint32_t shift = uint32_t(top) - width + 1;
    uint32_t mask = ((uint32_t(1) << width) - 1) << shift;
    return uint16_t((uint32_t(value) & ~mask) | ((uint32_t(x) << shift) & mask));
}

bool morvo_attrs(const screen_state& s) {
    return s.settings.machine_morvo != 0 && s.settings.bios_mode == 0 && s.colors.mono_attrs != 0;
}

uint8_t attr_field_get(const screen_state& s, uint8_t attr, attr_field field) {
    if (morvo_attrs(s)) {
        if (field == ATTR_FG) return (attr & BIT7) ? 0 : 7;
        if (field == ATTR_BG) return (attr & BIT7) ? 7 : 0;
    }
    const bit_field& f = attr_fields[field];
    return uint8_t(bits_get(attr, f.top, f.width));
}

uint8_t attr_field_set(const screen_state& s, uint8_t attr, attr_field field, uint8_t x) {
    if (morvo_attrs(s)) {
        // Reverse video: a black foreground or a non-black background sets bit 7.
        if (field == ATTR_FG) return x == 0 ? uint8_t(attr | BIT7) : uint8_t(attr & ~BIT7);
        if (field == ATTR_BG) return x != 0 ? uint8_t(attr | BIT7) : uint8_t(attr & ~BIT7);
    }
    const bit_field& f = attr_fields[field];
    return uint8_t(bits_set(attr, f.top, f.width, x));
}

uint8_t mono_color(const screen_state& s, uint8_t color) {
    if (s.colors.mono_attrs == 0) return color;
    return color <= 3 ? 0 : 7;
}

void set_fcolor(screen_state& s, uint8_t color) {
    color_state& c = s.colors;
    c._vidattr = attr_field_set(s, c._vidattr, ATTR_FG, mono_color(s, color));
    c._fcolor = attr_field_get(s, c._vidattr, ATTR_FG);
}

void set_bcolor(screen_state& s, uint8_t color) {
    color_state& c = s.colors;
    c._vidattr = attr_field_set(s, c._vidattr, ATTR_BG, mono_color(s, color));
    c._bcolor = attr_field_get(s, c._vidattr, ATTR_BG);
}

void set_intense(screen_state& s, int16_t flag) {
    color_state& c = s.colors;
    c._vidattr = attr_field_set(s, c._vidattr, ATTR_INTENSITY, flag_bit(flag));
    c._intense = attr_field_get(s, c._vidattr, ATTR_INTENSITY);
}

void set_blink(screen_state& s, int16_t flag) {
    s.colors._vidattr = attr_field_set(s, s.colors._vidattr, ATTR_BLINK, flag_bit(flag));
}

void apply_colors(screen_state& s, color_rec& rec) {
    set_fcolor(s, rec.fg);
    if (s.colors.mono_attrs != 0) rec.bg = s.colors._fcolor == 7 ? 0 : 7;
    set_bcolor(s, rec.bg);
    set_intense(s, rec.intensity != 0);
    set_blink(s, 0);
}

void use_main_colors(screen_state& s, popup_app* app) {
    if (app == nullptr) return;
    app->highlight_on = 0;
    apply_colors(s, app->main_colors);
}

void use_highlight_colors(screen_state& s, popup_app* app) {
    if (app == nullptr) return;
    app->highlight_on = 1;
    apply_colors(s, app->highlight_colors);
}

void prepare_app_colors(screen_state& s, popup_app* app) {
    if (app == nullptr) return;
    if (s.colors.mono_attrs != 0) {
        // Selecting the main record also clears highlight_on, so on a monochrome
        // display the pop-up always comes back in its main colours.
        use_main_colors(s, app);
        bool normal = s.colors._fcolor == 7;
        app->main_colors.fg = normal ? 7 : 0;
        app->main_colors.bg = normal ? 0 : 7;
        app->highlight_colors.fg = normal ? 0 : 7;
        app->highlight_colors.bg = normal ? 7 : 0;
    }
    if (app->highlight_on == 1)
        use_highlight_colors(s, app);
    else
        use_main_colors(s, app);
}

namespace {

uint8_t wrap_color(int16_t value) {
    while (value < 0) value = int16_t(value + 8);
    return uint8_t(value);
}

void step_once(screen_state& s, attr_field which, int16_t direction) {
    color_state& c = s.colors;
    if (which == ATTR_FG) {
        // Passing black moves to the other intensity, so the foreground runs through
        // all sixteen colour and intensity pairs.
        if (c._fcolor == 0) set_intense(s, c._intense == 0);
        set_fcolor(s, wrap_color(int16_t(c._fcolor + direction)));
    } else {
        set_bcolor(s, wrap_color(int16_t(c._bcolor + direction)));
    }
}

}  // namespace

void step_color(screen_state& s, attr_field which, int16_t direction, uint8_t other) {
    step_once(s, which, direction);
    for (int i = 0; i < STEP_LIMIT && samecolor(s, other) == 1; ++i) step_once(s, which, direction);
}

uint16_t samecolor(screen_state& s, uint8_t other) {
    const color_state& c = s.colors;
    uint8_t fc = attr_field_get(s, other, ATTR_FG);
    uint8_t bc = attr_field_get(s, other, ATTR_BG);
    if (c._fcolor == 0 && c._bcolor == 0) return 1;                // black on black
    if (c._fcolor == 0 && fc == 0 && bc == c._bcolor) return 1;    // both black on one ground
    if (c._bcolor == 0 && bc == 0 && fc == c._fcolor) return 1;    // both one colour on black
    if (c._fcolor == c._bcolor && c._intense == 0) return 1;       // invisible text
    if (other == c._vidattr) return 1;                             // looks like the other record
    return 0;
}

}  // namespace kel
