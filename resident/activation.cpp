// Activation of the pop-up applications.  The kernel knows an application only by its
// record: it opens the record's window, runs its run_entry inside it and closes
// everything again, nesting one application over another through the key reader.
#include "resident/activation.h"

#include "kernel/console.h"
#include "kernel/key_codes.h"
#include "platform/pc_services.h"
#include "resident/critical_error.h"
#include "screen/bottom_line.h"
#include "screen/colors.h"
#include "screen/graphics_save.h"
#include "screen/video_detect.h"
#include "screen/video_mode.h"
#include "screen/windows.h"
#include "platform/text_modes.h"

namespace kel {

namespace {


// Turns a recognised hotkey into an open pop-up and puts the screen and chain back afterwards.
// dispatch_hotkey picks the application and activate_app runs it; as run_entry can lead to a
// further activation, the open ones form a list through prev_app, with popup_depth as its level.
// popup_open and popup_close act at the outermost level alone. create_app_windows has to run
// first, since activation opens its windows and dispatch tests the active flags it clears.
const int16_t HELP_ROW = 0;
const int16_t HELP_COL = 38;
const int16_t HELP_WIDTH = 42;
const int16_t HELP_HEIGHT = 18;

uint8_t get_break() {
    regs r;
    r.set_ah(DOS_CTRL_BREAK);
    r.set_al(0);
    int86(DOS_SERVICE, r);
    return r.dl();
}

void set_break(uint8_t state) {
    regs r;
    r.set_ah(DOS_CTRL_BREAK);
    r.set_al(1);
    r.set_dl(state);
    int86(DOS_SERVICE, r);
}

// A movable window, or the out-of-memory handler (which does not return).
window* make_window(kernel_state& k, int16_t row, int16_t col, int16_t width, int16_t height) {
    window* w = create_window(k.screen, row, col, width, height);
    if (w == nullptr) {
        k.chain.out_of_memory_handler();
        return nullptr;
    }
    w->movable = 1;
    return w;
}

// The text mode a pop-up draws in over a saved graphics screen.
uint16_t text_mode_for(const kernel_state& k, uint16_t interrupted_mode) {
    switch (k.settings.display_choice) {
    case DISPLAY_MONO: return 2;
    case DISPLAY_COLOR: return 3;
    // Mode 0, 40-column black and white, gives mode 2; another mode, such as graphics mode 4,
    // gives 3.
    default: return interrupted_mode == 0 ? 2 : 3;
    }
}

}  // namespace

void create_app_windows(kernel_state& k) {
    k.activation.help_window = make_window(k, HELP_ROW, HELP_COL, HELP_WIDTH, HELP_HEIGHT);
    for (uint16_t i = 0; i < k.apps.app_count; ++i) {
        popup_app* app = k.apps.apps[i];
        app->active = 0;
        app->highlight_on = 0;
        app->prev_app = nullptr;
        app->window = make_window(k, app->win_row, app->win_col, app->win_width, app->win_height);
    }
}

void dispatch_hotkey(kernel_state& k) {
    // Read before it is switched off, so that the interrupted program gets its own Ctrl-Break
    // setting back.
    uint8_t break_state = get_break();
    set_break(0);
    int16_t wanted = hotkey_code(k.chain.last_key_word);
    for (uint16_t i = 0; i < k.apps.app_count; ++i) {
        popup_app* app = k.apps.apps[i];
        // Skipping active applications keeps a hotkey pressed inside its own pop-up from opening
        // it twice. hotkey_seen records the match even if activate_app then refuses.
        if (app->active == 0 && app->hotkey == wanted) {
            k.chain.hotkey_seen = 1;
            activate_app(k, i);
            break;
        }
    }
    set_break(break_state);
}

void activate_app(kernel_state& k, uint16_t n) {
    // Both refusals come before any chain field changes, so returning here leaves nothing to undo.
    if (k.chain.in_help || k.chain.in_screen_control) return;
    if (video_mode_refused(k.screen)) return;
    popup_app* app = k.apps.apps[n];
    app->prev_app = k.chain.current_app;
    app->active = 1;
    int16_t old_depth = k.chain.popup_depth;
    k.chain.popup_depth = int16_t(old_depth + 1);
    k.chain.current_app = app;
    if (old_depth == 0) popup_open(k);
    open_window(k.screen, app->window);
    prepare_app_colors(k.screen, app);
    draw_status_line(k.screen, k.chain);
    app->run_entry(&k, app->data);
    close_windows_to(k.screen, app->window);
    // Nested activations put current_app back as they end, so here it is app again.
    k.chain.current_app->active = 0;
    k.chain.current_app = app->prev_app;
    k.chain.popup_depth = int16_t(k.chain.popup_depth - 1);
    // Going from depth 2 to 1 brings back the outer application's colours; going from 1 to 0 ends
    // the chain.
    if (k.chain.popup_depth > 0)
        prepare_app_colors(k.screen, k.chain.current_app);
    else
        popup_close(k);
}

void popup_open(kernel_state& k) {
    detect_video(k.screen);
    hook_critical_error(k);
    uint16_t mode = query_video_mode(k.screen);
    // Cleared at each opening, or popup_close could restore a screen saved for an earlier chain.
    k.activation.graphics_saved = 0;
    if (k.settings.graphics_option && !is_eighty_column_text(mode)) {
        k.activation.graphics_saved = save_graphics_screen(k.screen);
        if (k.activation.graphics_saved) set_video_mode(k.screen, text_mode_for(k, mode));
    }
}

void popup_close(kernel_state& k) {
    if (k.activation.graphics_saved) restore_graphics_screen(k.screen);
    unhook_critical_error(k);
}

void run_test_mode(kernel_state& k) {
    for (;;) {
        int16_t code = read_key_code();
        if (code == keys::ESC) return;
        // dispatch_hotkey works from a key word, as the keyboard service supplies it, so the code
        // is converted back.
        k.chain.last_key_word = key_code_to_word(code);
        dispatch_hotkey(k);
        if (k.chain.hotkey_seen && k.chain.popup_depth == 0) return;
    }
}

}  // namespace kel
