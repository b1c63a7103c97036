// The cursor cache and the update brackets that let a compound drawing run without
// moving the hardware cursor.
#pragma once

#include <stdint.h>

#include "screen/screen_state.h"

namespace kel {

struct screen_pos {
    int16_t row;
    int16_t col;
};

// Reads the BIOS cursor of the display page into the cache.
screen_pos get_cursor(screen_state& s);
// Normalises (row, col) into the cache and, unless deferred, moves the BIOS cursor.
void set_cursor(screen_state& s, int16_t row, int16_t col);
void advance_cursor(screen_state& s, int16_t n);

// Brackets nest; they have no effect when all access goes through the BIOS.
void begin_screen_update(screen_state& s);
void end_screen_update(screen_state& s);

// Makes the cache follow the real cursor unless a bracket holds it: output always
// starts where the interrupted program or the BIOS left the cursor.
void refresh_cursor(screen_state& s);

}  // namespace kel
