// Colours and attributes: the current attribute every output primitive uses, its
// fields, the monochrome mapping, the two colour records of each pop-up and the colour
// logic of the screen-control menu.  Nothing here touches a screen cell.
#pragma once

#include <stdint.h>

#include "screen/popup_records.h"

namespace kel {

struct screen_state;

// ---------------------------------------------------------------- attribute fields

// Field numbers, in the order of the field table.
enum attr_field : uint8_t { ATTR_FG = 0, ATTR_INTENSITY = 1, ATTR_BG = 2, ATTR_BLINK = 3 };

const int ATTR_FIELD_COUNT = 4;

// One field of the attribute byte: its top bit and its width in bits.
struct bit_field {
    uint8_t top;
    uint8_t width;
};

extern const bit_field attr_fields[ATTR_FIELD_COUNT];

// The field of `value` that ends at bit `top` and is `width` bits wide (0 for width 0).
uint16_t bits_get(uint16_t value, uint8_t top, uint8_t width);
// `value` with that field replaced by the low bits of x (unchanged for width 0).
uint16_t bits_set(uint16_t value, uint8_t top, uint8_t width, uint16_t x);

// The Morvo 2000 driven directly on its monochrome display carries foreground and
// background in bit 7 alone.
bool morvo_attrs(const screen_state& s);

uint8_t attr_field_get(const screen_state& s, uint8_t attr, attr_field field);
uint8_t attr_field_set(const screen_state& s, uint8_t attr, attr_field field, uint8_t x);

// ---------------------------------------------------------------- current attribute

// With mono_attrs: 0 for colours 0-3, 7 for the others; otherwise the colour itself.
uint8_t mono_color(const screen_state& s, uint8_t color);

void set_fcolor(screen_state& s, uint8_t color);
void set_bcolor(screen_state& s, uint8_t color);
void set_intense(screen_state& s, int16_t flag);
void set_blink(screen_state& s, int16_t flag);

// ---------------------------------------------------------------- colour records

// Makes a record the current colours; on a monochrome display its background is
// rewritten from its foreground.
void apply_colors(screen_state& s, color_rec& rec);

// Select the application's main or highlight record (nothing without one: null).
void use_main_colors(screen_state& s, popup_app* app);
void use_highlight_colors(screen_state& s, popup_app* app);

// Called when a pop-up opens or regains the screen: on a monochrome display the main
// record is selected and the two records become normal and reverse video; then the
// selected record is applied again.  `app` is the pop-up in front (null: none).
void prepare_app_colors(screen_state& s, popup_app* app);

// ---------------------------------------------------------------- colour menu logic

// One step of the foreground (ATTR_FG) or background (ATTR_BG) by direction +1 or -1,
// repeated while samecolor refuses the result against `other`.
void step_color(screen_state& s, attr_field which, int16_t direction, uint8_t other);

// 1 when the current attribute would be unreadable or look like `other`.
uint16_t samecolor(screen_state& s, uint8_t other);

}  // namespace kel
