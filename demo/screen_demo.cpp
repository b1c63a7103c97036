// The screen demonstration: everything it shows goes through the screen layer and
// the console output, on whatever PC is current.
#include "demo/screen_demo.h"

#include <cstdio>

#include "kernel/console.h"
#include "screen/bottom_line.h"
#include "screen/colors.h"
#include "screen/cursor.h"
#include "screen/draw.h"
#include "screen/frame_styles.h"
#include "screen/move_window.h"
#include "screen/screen_state.h"
#include "screen/video_detect.h"
#include "screen/windows.h"

namespace demo {

namespace {

// Prints a page of teletype text, detects the video hardware, then opens two overlapping windows
// over the page and draws the bottom line. A key loop moves the window opened last until ESC,
// after which the windows close in reverse order. All window calls share one screen_state and act
// on its current window, so each window's text is written right after it opens. The key codes
// other than ESC are 1000 plus the PC scan code, such as 1059 for F1's 59.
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

void write_at(kel::screen_state& s, int16_t rel_row, int16_t rel_col, const char* text) {
    kel::window_goto(s, rel_row, rel_col);
    kel::write_string(s, text);
}

// Gives null, with nothing opened, when the window cannot be created. Filling and framing take no
// window argument, so they must follow open_window; the frame comes last so the blanks cannot
// overwrite it. Callers choose the colours beforehand.
kel::window* open_framed(kel::screen_state& s, int16_t row, int16_t col, int16_t width,
                         int16_t height, const uint8_t* style) {
    kel::window* w = kel::create_window(s, row, col, width, height);
    if (!w) return nullptr;
    w->movable = 1;
    kel::open_window(s, w);
    kel::fill_window(s, ' ');
    kel::frame_window(s, style);
    return w;
}

// Moves the top window until ESC; F1 switches between the two bottom lines.
void run_keys(kel::screen_state& s, kel::popup_chain& chain) {
    for (;;) {
        int16_t key = kel::read_key_code();
        switch (key) {
        case KEY_ESC: return;
        case KEY_UP: kel::move_window_by(s, -1, 0); break;
        case KEY_DOWN: kel::move_window_by(s, 1, 0); break;
        case KEY_LEFT: kel::move_window_by(s, 0, -1); break;
        case KEY_RIGHT: kel::move_window_by(s, 0, 1); break;
        case KEY_HOME: kel::move_window_to(s, s.windows.current_window->row, 0); break;
        // Column 79 here and row 24 for PgDn are the last of an 80 by 25 screen. A window 22 wide
        // cannot start there, so the request counts on move_window_to to limit it.
        case KEY_END: kel::move_window_to(s, s.windows.current_window->row, 79); break;
        case KEY_PGUP: kel::move_window_to(s, 0, s.windows.current_window->col); break;
        case KEY_PGDN: kel::move_window_to(s, 24, s.windows.current_window->col); break;
        case KEY_F1:
            // The flag must change before the redraw, which gets it through chain.
            chain.in_help = chain.in_help ? 0 : 1;
            kel::draw_status_line(s, chain);
            break;
        default: break;
        }
    }
}

}  // namespace

const char* run_screen_demo() {
    kel::screen_state s;
    kel::popup_chain chain;
    kel::popup_app app = {};
    app.name = "Screen demonstration";
    app.main_colors = kel::color_rec{7, 1, 1};       // bright white on blue
    app.highlight_colors = kel::color_rec{6, 0, 1};  // yellow on black
    app.help_lines = HELP_LINES;
    app.help_count = 1;
    // The chain keeps a pointer to this local record, so both have to live until the last call
    // that uses them.
    chain.current_app = &app;
    chain.help_title = "Demonstration";

    write_background();
    kel::detect_video(s);
    kel::use_main_colors(s, &app);
    kel::window* lower = open_framed(s, 2, 6, 40, 12, kel::FRAME_SINGLE);
    if (lower) {
        write_at(s, 2, 3, "The lower window");
        write_at(s, 4, 3, "It stays where it is.");
    }
    kel::use_highlight_colors(s, &app);
    // Starts at row 6, column 34, inside the lower window's rows 2 to 13 and columns 6 to 45, so
    // the two overlap.
    kel::window* upper = open_framed(s, 6, 34, 22, 15, kel::FRAME_DOUBLE);
    if (upper) {
        write_at(s, 2, 3, "The upper window");
        write_at(s, 4, 2, "Arrows, Home, End,");
        write_at(s, 5, 2, "PgUp and PgDn move");
        write_at(s, 6, 2, "it; F1 switches the");
        write_at(s, 7, 2, "bottom line; ESC");
        write_at(s, 8, 2, "ends.");
    }
    kel::use_main_colors(s, &app);
    kel::draw_status_line(s, chain);

    // The keys need both windows: the loop reads current_window without a null test.
    if (upper && lower) run_keys(s, chain);

    // close_window names no window, so there is one call for each window that opened, the upper
    // first because it was opened last.
    if (upper) kel::close_window(s);
    if (lower) kel::close_window(s);
    return upper && lower ? nullptr : "no memory for the windows";
}

}  // namespace demo
