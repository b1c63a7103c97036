// The one owner of the resident program's state.  Kernel operations take it by
// reference, so two kernels can share one emulated machine in a test; the screen
// layer is handed its own part (`screen`) and, where it draws for a pop-up, the chain.
#pragma once

#include <stdint.h>

#include "kernel/command_words.h"
#include "kernel/kernel_records.h"
#include "platform/platform.h"
#include "screen/popup_records.h"
#include "screen/screen_state.h"
#include "platform/text_modes.h"

namespace kel {

// Activation: the help pages' window and whether popup_open saved a graphics screen.
struct activation_state {
    uint16_t graphics_saved = 0;
    window* help_window = nullptr;
};

// The critical-error handler's data: the vector it replaced, the screen as the error
// found it and the registers DOS passed.
struct critical_error_state {
    far_addr handler;          // critical_error_handler's own far address (0:0 until hooked once)
    far_addr saved_vector;     // INT 24h before hook_critical_error
    uint8_t video_page = 0;
    uint8_t cursor_row = 0;
    uint8_t cursor_col = 0;
    uint8_t column = 0;
    uint16_t saved_line[TEXT_COLUMNS] = {};  // character low, attribute high
    uint16_t error_di = 0, error_ax = 0, error_bp = 0, error_si = 0;
};

const int16_t HOTKEY_LIST_SIZE = 10;
const int16_t KEY_QUEUE_SLOTS = 128;

// The keyboard service's data, kept with the resident code.
struct keyboard_state {
    far_addr service;            // keyboard_service's own far address (0:0 until hooked)
    far_addr previous_16;        // INT 16h before hook_keyboard
    far_addr previous_51;        // INT 51h before hook_keyboard (Morvo 2000 only)
    uint16_t hotkey_list[HOTKEY_LIST_SIZE] = {};
    uint16_t hotkey_count = 0;
    uint8_t popup_busy = 0;
    uint16_t kernel_id = 0;
    uint8_t query_busy = 0;
    uint16_t pending_hotkey = 0;
    uint16_t key_queue[KEY_QUEUE_SLOTS] = {};
    uint16_t queue_head = 0;
    uint16_t queue_tail = 0;
    uint8_t queue_ready = 0;
    uint8_t hooked = 0;  // INT 16h (and 51h) point at service until unhook_keyboard
    program_segments program;  // recorded by keep_resident for the stack switch
};

const uint16_t ROM_COPY_SIZE = 128;

// What install has decided before the applications load, for a load that runs out of
// memory (refuse_for_memory).
struct installation_state {
    uint8_t staying_resident = 0;
    uint16_t kernel_id = 0;
};

struct kernel_state {
    command_words words;
    popup_chain chain;
    app_table apps = {};
    screen_state screen;
    // The installation settings: the screen layer's, the one copy there is.
    install_settings& settings = screen.settings;
    activation_state activation;
    critical_error_state critical;
    keyboard_state keyboard;
    installation_state installation;
    // The record that stands for the help pages while they show (its colours only):
    // bright white on magenta, yellow on black.
    popup_app help_app = {.name = nullptr,
                          .init_entry = nullptr,
                          .run_entry = nullptr,
                          .hotkey = 0,
                          .hotkey_label = nullptr,
                          .main_colors = {7, 5, 1},
                          .highlight_colors = {6, 0, 1},
                          .window = nullptr,
                          .win_row = 0,
                          .win_col = 0,
                          .win_width = 0,
                          .win_height = 0,
                          .spare = 0,
                          .active = 0,
                          .highlight_on = 0,
                          .prev_app = nullptr,
                          .help_lines = nullptr,
                          .help_count = 0,
                          .data = nullptr};
    uint8_t rom_copy[ROM_COPY_SIZE] = {};  // find_rom_text's buffer
};

// The kernel an application's entry is called by (its `kernel`).
inline kernel_state& calling_kernel(void* kernel) { return *static_cast<kernel_state*>(kernel); }

}  // namespace kel
