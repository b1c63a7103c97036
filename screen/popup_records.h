// The pop-up records the resident kernel and its screen layer share: each pop-up
// application's record with its colours and window, the application table and the
// chain of open pop-ups.
#pragma once

#include <stdint.h>

#include "kernel/console.h"
#include "screen/window.h"

namespace kel {

// Colours of one kind of text in a pop-up: 4 bytes, as the records are laid out.
struct color_rec {
    uint8_t fg;         // foreground colour 0-7
    uint8_t bg;         // background colour 0-7
    int16_t intensity;  // non-zero: bright foreground
};
static_assert(sizeof(color_rec) == 4, "color_rec is 4 bytes");

// An application's entry: `kernel` is the resident kernel that calls it, handed on as
// its owner object (as an interrupt routine's context is), and `data` the
// application's own state (its record's `data`).
typedef void (*app_entry)(void* kernel, void* data);

struct popup_app {
    const char* name;
    app_entry init_entry;
    app_entry run_entry;
    int16_t hotkey;  // key code of an extended key: 1000 + scan code
    const char* hotkey_label;
    color_rec main_colors;
    color_rec highlight_colors;
    // (kernel) created at installation; "struct" because the field hides the type's name
    struct window* window;
    int16_t win_row;
    int16_t win_col;
    int16_t win_width;
    int16_t win_height;
    uint16_t spare;
    uint16_t active;        // (kernel) 1 while run_entry runs
    uint16_t highlight_on;  // (kernel) 0 main_colors, 1 highlight_colors in force
    popup_app* prev_app;    // (kernel) current_app when this one was activated
    const char* const* help_lines;
    int16_t help_count;
    void* data;  // the application's own state, handed to its entries
};

const int APP_TABLE_SIZE = 2;

struct app_table {
    popup_app* apps[APP_TABLE_SIZE];
    uint16_t app_count;
};

// State of the chain of open pop-ups.
struct popup_chain {
    popup_app* current_app = nullptr;
    int16_t popup_depth = 0;
    uint16_t hotkey_seen = 0;
    uint16_t last_key_word = 0;
    uint16_t in_help = 0;
    uint16_t in_screen_control = 0;
    const char* help_title = nullptr;
    void (*out_of_memory_handler)() = out_of_memory_report;  // a window cannot be made
};

}  // namespace kel
