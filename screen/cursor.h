// The cursor cache and the update brackets that let a compound drawing run without
// moving the hardware cursor.
#pragma once

#include <stdint.h>

#include "kernel/kernel_state.h"

namespace kel {

struct screen_pos {
    int16_t row;
    int16_t col;
};

// Reads the BIOS cursor of the display page into the cache.
screen_pos get_cursor(kernel_state& k);
// Normalises (row, col) into the cache and, unless deferred, moves the BIOS cursor.
void set_cursor(kernel_state& k, int16_t row, int16_t col);
void advance_cursor(kernel_state& k, int16_t n);

// Brackets nest; they have no effect when all access goes through the BIOS.
void begin_screen_update(kernel_state& k);
void end_screen_update(kernel_state& k);

// Makes the cache follow the real cursor unless a bracket holds it: output always
// starts where the interrupted program or the BIOS left the cursor.
void refresh_cursor(kernel_state& k);

}  // namespace kel
