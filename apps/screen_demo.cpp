// A demonstration of the screen layer on the emulated PC, shown in the real terminal:
// two framed windows over a page of text, both bottom lines, and the top window
// moved by the cursor keys.  ESC closes both windows, which puts every cell back, and
// ends the program with the terminal as it was.
#include <cstdio>

#include "host/full_screen.h"
#include "host/teletype_echo.h"
#include "kernel/console.h"
#include "kernel/kernel_state.h"
#include "pc/machine.h"
#include "screen/bottom_line.h"
#include "screen/colors.h"
#include "screen/cursor.h"
#include "screen/draw.h"
#include "screen/frame_styles.h"
#include "screen/move_window.h"
#include "screen/video_detect.h"
#include "screen/windows.h"

namespace {

const int16_t KEY_ESC = 27;
const int16_t KEY_F1 = 1059;
const int16_t KEY_HOME = 1071;
const int16_t KEY_UP = 1072;
const int16_t KEY_PGUP = 1073;
const int16_t KEY_LEFT = 1075;
const int16_t KEY_RIGHT = 1077;
const int16_t KEY_END = 1079;
const int16_t KEY_DOWN = 1080;
const int16_t KEY_PGDN = 1081;

const char* const HELP_LINES[] = {"The screen layer at work"};

// What the interrupted program left on the screen: a page of teletype text.
void write_background() {
    kel::put_text("C:\\>screen_demo\r\n\r\n");
    kel::put_text("This page belongs to the program underneath.  The windows above it\r\n");
    kel::put_text("save what they cover and put it back when they close.\r\n\r\n");
    for (int i = 1; i <= 12; ++i) {
        char line[80];
        std::snprintf(line, sizeof line, "Line %2d of the page underneath ........................\r\n", i);
        kel::put_text(line);
    }
    kel::put_text("\r\nC:\\>");
}

void write_at(kel::kernel_state& k, int16_t rel_row, int16_t rel_col, const char* text) {
    kel::window_goto(k, rel_row, rel_col);
    kel::write_string(k, text);
}

kel::window* open_framed(kel::kernel_state& k, int16_t row, int16_t col, int16_t width,
                         int16_t height, const uint8_t* style) {
    kel::window* w = kel::create_window(k, row, col, width, height);
    if (!w) return nullptr;
    w->movable = 1;
    kel::open_window(k, w);
    kel::fill_window(k, ' ');
    kel::frame_window(k, style);
    return w;
}

void show_bottom_line(kel::kernel_state& k, host::display& shown) {
    kel::draw_status_line(k);
    shown.set_bottom_row_shown(true);
}

// Moves the top window until ESC; F1 switches between the two bottom lines.
void run_keys(kel::kernel_state& k, host::display& shown) {
    for (;;) {
        int16_t key = kel::read_key_code();
        switch (key) {
        case KEY_ESC: return;
        case KEY_UP: kel::move_window_by(k, -1, 0); break;
        case KEY_DOWN: kel::move_window_by(k, 1, 0); break;
        case KEY_LEFT: kel::move_window_by(k, 0, -1); break;
        case KEY_RIGHT: kel::move_window_by(k, 0, 1); break;
        case KEY_HOME: kel::move_window_to(k, k.windows.current_window->row, 0); break;
        case KEY_END: kel::move_window_to(k, k.windows.current_window->row, 79); break;
        case KEY_PGUP: kel::move_window_to(k, 0, k.windows.current_window->col); break;
        case KEY_PGDN: kel::move_window_to(k, 24, k.windows.current_window->col); break;
        case KEY_F1:
            k.chain.in_help = k.chain.in_help ? 0 : 1;
            show_bottom_line(k, shown);
            break;
        default: break;
        }
    }
}

}  // namespace

int main() {
    pc::machine_settings settings;
    settings.host_process = true;
    pc::machine m(settings);
    pc::set_current(&m);
    m.teletype_echo = host::echo_teletype;

    host::full_screen screen(m);
    if (const char* problem = screen.start()) {
        std::fprintf(stderr, "screen_demo: %s\n", problem);
        return 1;
    }

    kel::kernel_state k;
    kel::popup_app app = {};
    app.name = "Screen demonstration";
    app.main_colors = kel::color_rec{7, 1, 1};       // bright white on blue
    app.highlight_colors = kel::color_rec{6, 0, 1};  // yellow on black
    app.help_lines = HELP_LINES;
    app.help_count = 1;
    k.chain.current_app = &app;
    k.chain.help_title = "Demonstration";

    write_background();
    kel::detect_video(k);
    kel::use_main_colors(k);
    kel::window* lower = open_framed(k, 2, 6, 40, 12, kel::FRAME_SINGLE);
    if (lower) {
        write_at(k, 2, 3, "The lower window");
        write_at(k, 4, 3, "It stays where it is.");
    }
    kel::use_highlight_colors(k);
    kel::window* upper = open_framed(k, 6, 34, 22, 15, kel::FRAME_DOUBLE);
    if (upper) {
        write_at(k, 2, 3, "The upper window");
        write_at(k, 4, 2, "Arrows, Home, End,");
        write_at(k, 5, 2, "PgUp and PgDn move");
        write_at(k, 6, 2, "it; F1 switches the");
        write_at(k, 7, 2, "bottom line; ESC");
        write_at(k, 8, 2, "ends.");
    }
    kel::use_main_colors(k);
    show_bottom_line(k, screen.screen());

    if (upper && lower) run_keys(k, screen.screen());

    if (upper) kel::close_window(k);
    if (lower) kel::close_window(k);
    screen.screen().set_bottom_row_shown(false);
    screen.stop();
    if (!upper || !lower) {
        std::fprintf(stderr, "screen_demo: no memory for the windows\n");
        return 1;
    }
    return 0;
}
