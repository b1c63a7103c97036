// The screen-control menu.  Its loops read keys through the key reader, so a hotkey
// typed here reaches the dispatcher (which opens nothing while the menu is open) and
// F1 reaches the menu rather than the help.  Each bottom line is drawn once on entry
// to its level; the colour keys recolour it where it stands.
#include "popup/screen_control.h"

#include "popup/key_reader.h"
#include "screen/bottom_line.h"
#include "screen/colors.h"
#include "screen/cursor.h"
#include "screen/draw.h"
#include "screen/move_window.h"
#include "screen/screen_access.h"
#include "screen/windows.h"
#include "platform/text_modes.h"

namespace kel {

namespace {

const int16_t BOTTOM_ROW = 24;
const uint8_t BLINK_BIT = 0x80;

// A bottom-line text and whether it is drawn in the highlight colours.
struct line_segment {
    const char* text;
    bool highlight;
};

const line_segment menu_line[] = {
    {"F1", true},  {" - Move Window  ", false},      {"F2", true},  {" - Main Color  ", false},
    {"F3", true},  {" - Highlight Color  ", false}, {"ESC", true}, {" - Quit", false},
};

const line_segment move_line[] = {
    {"Move Window ->", true},
    {"  Use arrow keys to move window, Press ", false},
    {"ESC", true},
    {" when done", false},
};

// Draws row 24 afresh from its segments, leaving the cursor where it was.
void draw_line(screen_state& s, popup_app* app, const line_segment* segments, int count) {
    screen_pos at = get_cursor(s);
    begin_screen_update(s);
    use_main_colors(s, app);
    clear_bottom_line(s);
    bottom_line_goto(s, 0);
    for (int i = 0; i < count; ++i) {
        if (segments[i].highlight)
            use_highlight_colors(s, app);
        else
            use_main_colors(s, app);
        write_string(s, segments[i].text);
    }
    end_screen_update(s);
    set_cursor(s, at.row, at.col);
}

void move_mode(kernel_state& k) {
    screen_state& s = k.screen;
    draw_line(s, k.chain.current_app, move_line, int(sizeof move_line / sizeof move_line[0]));
    int16_t max_row = int16_t(s.video.max_row);
    int16_t max_col = int16_t(s.video.max_col);
    for (;;) {
        // Corner requests rely on move_window_to's clamping for the farthest legal place.
        switch (cursor_key(read_key(k))) {
        case keys::LEFT: move_window_by(s, 0, -1); break;
        case keys::RIGHT: move_window_by(s, 0, +1); break;
        case keys::UP: move_window_by(s, -1, 0); break;
        case keys::DOWN: move_window_by(s, +1, 0); break;
        case keys::HOME: move_window_to(s, 0, 0); break;
        case keys::PG_UP: move_window_to(s, 0, max_col); break;
        case keys::END: move_window_to(s, max_row, 0); break;
        case keys::PG_DN: move_window_to(s, max_row, max_col); break;
        case keys::ESC: return;
        default: break;
        }
    }
}

void color_menu(kernel_state& k, const char* title, int16_t which) {
    // The arrows: up and down for the foreground, left and right for the background.
    const line_segment color_line[] = {
        {"Change ", true},
        {title, true},
        {" Color ->", true},
        {"  ", false},
        {"\x18\x19", true},
        {" - Foreground  ", false},
        {"\x1B\x1A", true},
        {" - Background  ", false},
        {"ESC", true},
        {" - Quit", false},
    };
    draw_line(k.screen, k.chain.current_app, color_line,
              int(sizeof color_line / sizeof color_line[0]));
    for (;;) {
        int16_t key = read_key(k);
        if (key == keys::ESC) return;
        change_color(k.screen, k.chain.current_app, key, which);
    }
}

// The top window, when one shows.
const window* visible_top(const screen_state& s) {
    return window_visible(s) ? s.windows.current_window : nullptr;
}

}  // namespace

void screen_control(kernel_state& k) {
    popup_chain& chain = k.chain;
    const window* top = k.screen.windows.current_window;
    if (chain.in_screen_control || top == nullptr || !top->movable) return;
    chain.in_screen_control = 1;
    for (bool open = true; open;) {
        draw_line(k.screen, chain.current_app, menu_line, int(sizeof menu_line / sizeof menu_line[0]));
        switch (read_key(k)) {
        case keys::F1: move_mode(k); break;
        case keys::F2: color_menu(k, "Main", 0); break;
        case keys::F3: color_menu(k, "Highlight", 1); break;
        case keys::ESC: open = false; break;
        default: break;
        }
    }
    screen_pos at = get_cursor(k.screen);
    draw_status_line(k.screen, chain);
    set_cursor(k.screen, at.row, at.col);
    chain.in_screen_control = 0;
}

void change_color(screen_state& s, popup_app* app, int16_t key, int16_t which) {
    int16_t c = cursor_key(key);
    if (c != keys::UP && c != keys::DOWN && c != keys::LEFT && c != keys::RIGHT) return;
    attr_field field = (c == keys::UP || c == keys::DOWN) ? ATTR_FG : ATTR_BG;
    int16_t direction = (c == keys::UP || c == keys::RIGHT) ? +1 : -1;
    if (s.colors.mono_attrs) {
        toggle_mono_colors(s, app);
        return;
    }
    if (app == nullptr) return;

    use_main_colors(s, app);
    uint8_t main_attr = s.colors._vidattr;
    use_highlight_colors(s, app);
    uint8_t highlight_attr = s.colors._vidattr;
    uint8_t old_attr = highlight_attr;
    uint8_t other = main_attr;
    color_rec* changed = &app->highlight_colors;
    if (which == 0) {
        old_attr = main_attr;
        other = highlight_attr;
        changed = &app->main_colors;
        use_main_colors(s, app);
    }
    step_color(s, field, direction, other);

    screen_pos at = get_cursor(s);
    begin_screen_update(s);
    if (const window* w = visible_top(s))
        recolor_cells(s, w->row, w->col, w->width, w->height, old_attr, s.colors._vidattr);
    recolor_cells(s, BOTTOM_ROW, 0, TEXT_COLUMNS, 1, old_attr, s.colors._vidattr);
    end_screen_update(s);
    set_cursor(s, at.row, at.col);

    changed->fg = s.colors._fcolor;
    changed->bg = s.colors._bcolor;
    changed->intensity = s.colors._intense;
}

void recolor_cells(screen_state& s, int16_t row, int16_t col, int16_t width, int16_t height,
                   uint8_t old_attr, uint8_t new_attr) {
    uint8_t kept = s.colors._vidattr;
    s.colors._vidattr = new_attr;
    uint8_t key = uint8_t(old_attr & ~BLINK_BIT);
    begin_screen_update(s);
    for (int16_t r = row; r < row + height; ++r) {
        for (int16_t c = col; c < col + width; ++c) {
            set_cursor(s, r, c);
            uint8_t a = get_cell(s).attr;
            if (uint8_t(a & ~BLINK_BIT) != key) continue;
            bool blinking = (a & BLINK_BIT) != 0;
            set_cursor(s, r, c);
            if (blinking) set_blink(s, 1);
            put_attr(s, 1);
            if (blinking) set_blink(s, 0);
        }
    }
    end_screen_update(s);
    set_cursor(s, row, col);
    s.colors._vidattr = kept;
}

void toggle_mono_colors(screen_state& s, popup_app* app) {
    screen_pos at = get_cursor(s);
    begin_screen_update(s);
    if (const window* w = visible_top(s)) invert_mono_cells(s, w->row, w->col, w->width, w->height);
    invert_mono_cells(s, BOTTOM_ROW, 0, TEXT_COLUMNS, 1);
    end_screen_update(s);
    set_cursor(s, at.row, at.col);
    if (app == nullptr) return;
    // The backgrounds follow from the foregrounds when the records are next applied.
    bool normal = app->main_colors.fg == 7;
    app->main_colors.fg = normal ? 0 : 7;
    app->highlight_colors.fg = normal ? 7 : 0;
}

void invert_mono_cells(screen_state& s, int16_t row, int16_t col, int16_t width, int16_t height) {
    if (!s.colors.mono_attrs) return;
    // The whole colour state is kept, not only the attribute: the fields set per cell
    // must not outlive the loop.
    color_state kept = s.colors;
    begin_screen_update(s);
    for (int16_t r = row; r < row + height; ++r) {
        for (int16_t c = col; c < col + width; ++c) {
            set_cursor(s, r, c);
            s.colors._vidattr = get_cell(s).attr;
            set_fcolor(s, attr_field_get(s, s.colors._vidattr, ATTR_FG) != 0 ? 0 : 7);
            set_bcolor(s, s.colors._fcolor == 0 ? 7 : 0);
            set_cursor(s, r, c);
            put_attr(s, 1);
        }
    }
    end_screen_update(s);
    set_cursor(s, row, col);
    s.colors = kept;
}

}  // namespace kel
