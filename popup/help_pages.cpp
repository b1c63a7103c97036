// The help pages.  The position only ever moves a line at a time, so a page's bounds
// are found by walking to the separators; a position off either end of the table is
// never dereferenced.
#include "popup/help_pages.h"

#include "popup/key_reader.h"
#include "screen/bottom_line.h"
#include "screen/colors.h"
#include "screen/cursor.h"
#include "screen/draw.h"
#include "screen/frame_styles.h"
#include "screen/windows.h"

namespace kel {

namespace {

bool line_valid(const help_state& h) { return h.help_index >= 0 && h.help_index <= h.help_last; }

// A valid line that is not a page separator (an absent line reads as empty).
bool page_line(const help_state& h) {
    return line_valid(h) && !(*h.help_line && (*h.help_line)[0] == HELP_PAGE_BREAK);
}

void step(help_state& h, const char* const* lines, int16_t delta) {
    h.help_index = int16_t(h.help_index + delta);
    h.help_line = line_valid(h) ? lines + h.help_index : nullptr;
}

}  // namespace

void start_help(help_state& h, const char* const* lines, int16_t count) {
    if (lines == nullptr || count < 0) count = 0;
    h.help_index = 0;
    h.help_last = int16_t(count - 1);
    h.help_line = count > 0 ? lines : nullptr;
    h.help_shown = -1;
}

void next_help_page(help_state& h, const char* const* lines) {
    help_state kept = h;
    while (page_line(h)) step(h, lines, +1);
    if (line_valid(h)) step(h, lines, +1);  // over the separator
    if (!line_valid(h)) h = kept;           // there is no next page
}

void previous_help_page(help_state& h, const char* const* lines) {
    // With no lines the final step forward would leave the table.
    if (h.help_last < 0) return;
    while (page_line(h)) step(h, lines, -1);  // to the separator above, or off the table
    if (line_valid(h)) step(h, lines, -1);    // over it
    while (page_line(h)) step(h, lines, -1);
    step(h, lines, +1);
}

void draw_help_page(screen_state& s, popup_app* app, help_state& h, const char* const* lines) {
    if (h.help_index == h.help_shown) return;
    help_state kept = h;
    h.help_shown = h.help_index;
    begin_screen_update(s);
    use_main_colors(s, app);
    fill_window(s, ' ');
    use_highlight_colors(s, app);
    frame_window(s, FRAME_DOUBLE);
    use_main_colors(s, app);
    for (int16_t row = 1; page_line(h); ++row) {
        window_goto(s, row, 1);
        write_string(s, *h.help_line ? *h.help_line : "");
        step(h, lines, +1);
    }
    end_screen_update(s);
    h.help_line = kept.help_line;
    h.help_index = kept.help_index;
}

void show_help(kernel_state& k) {
    popup_chain& chain = k.chain;
    if (chain.in_help || chain.in_screen_control) return;
    // Without its window the help would draw over the pop-up's own.
    if (k.activation.help_window == nullptr) return;
    chain.in_help = 1;
    popup_app* asking = chain.current_app;
    chain.help_title = asking ? asking->name : nullptr;

    chain.current_app = &k.help_app;
    open_window(k.screen, k.activation.help_window);
    prepare_app_colors(k.screen, chain.current_app);
    draw_help_line(k.screen, chain);

    const char* const* lines = asking ? asking->help_lines : nullptr;
    help_state h;
    start_help(h, lines, asking ? asking->help_count : 0);
    for (;;) {
        draw_help_page(k.screen, chain.current_app, h, lines);
        window_goto(k.screen, 1, 1);
        int16_t key = cursor_key(read_key(k));
        if (key == keys::DOWN) {
            next_help_page(h, lines);
        } else if (key == keys::UP) {
            previous_help_page(h, lines);
        } else if (key == keys::ESC || key == keys::F1) {
            break;
        }
    }
    close_window(k.screen);
    chain.current_app = asking;
    prepare_app_colors(k.screen, asking);
    chain.in_help = 0;
}

}  // namespace kel
