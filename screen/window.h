// The window record and the window stack.
#pragma once

#include <stdint.h>

namespace kel {

struct window {
    int16_t row;
    int16_t col;
    int16_t width;
    int16_t height;
    int16_t cells;
    int16_t bottom_off;
    int16_t right_off;
    int16_t saved_cursor_row;
    int16_t saved_cursor_col;
    uint8_t* under_save;     // cells * 2 bytes
    uint8_t* contents_save;  // cells * 2 bytes
    uint8_t* line_save;      // 160 bytes: screen row 24
    uint16_t is_open;
    window* prev;
    uint16_t movable;
};

const uint16_t MOVE_SCRATCH_BYTES = 4000;
const int BANNER_TEXT_SIZE = 81;

struct window_stack {
    window* current_window = nullptr;
    uint8_t move_scratch[MOVE_SCRATCH_BYTES] = {};
    char banner_text[BANNER_TEXT_SIZE] = "Kelvane Dictionary";
};

}  // namespace kel
