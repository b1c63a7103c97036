// The screen state in force: mode, page, geometry, the cursor cache and the graphics
// screen save.
#pragma once

#include <stdint.h>

#include "platform/pc_memory.h"
#include "platform/text_modes.h"

namespace kel {

const uint16_t SCREEN_SAVE_BYTES = 16384;

struct video_state {
    uint16_t video_mode = 3;
    uint16_t display_page = 0;
    uint16_t screen_rows = 25;
    uint16_t screen_cols = TEXT_COLUMNS;
    uint16_t max_row = 24;
    uint16_t max_col = 79;
    int16_t cursor_row = 0;
    int16_t cursor_col = 0;
    uint16_t video_segment = COLOR_TEXT_SEGMENT;
    uint16_t page_start = 0;  // where display_page begins in video memory, as last queried
    uint16_t batch_depth = 0;
    uint16_t cursor_deferred = 0;
    uint16_t colors_ready = 0;
    uint16_t saved_mode = 0;
    uint16_t saved_page = 0;
    uint16_t saved_cursor_row = 0;
    uint16_t saved_cursor_col = 0;
    uint16_t saved_cursor_start = 0;
    uint16_t saved_cursor_end = 0;
    uint16_t graphics_save_segment = 0;
};

}  // namespace kel
