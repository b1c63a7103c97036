// The bottom lines.  Labels are drawn in the current application's highlight colours
// on a row cleared in its main colours.
#include "screen/bottom_line.h"

#include "screen/colors.h"
#include "screen/cursor.h"
#include "screen/draw.h"

namespace kel {

namespace {

const int16_t BOTTOM_ROW = 24;
const int16_t LINE_CELLS = 80;
const char HELP_LABEL[] = "F1 for Help";
const char QUIT_LABEL[] = "ESC to Quit";
const char BAR_AFTER_HELP[] = " \xB3";   // columns 11 and 12
const char BAR_BEFORE_QUIT[] = "\xB3 ";  // columns 67 and 68

int16_t text_length(const char* text, int16_t limit) {
    int16_t n = 0;
    while (n < limit && text[n]) ++n;
    return n;
}

uint16_t highlight_in_force(const kernel_state& k) {
    const popup_app* app = k.chain.current_app;
    return app ? app->highlight_on : 0;
}

// Starts a line: the whole row blank in the main colours, the cursor at its start.
void begin_line(kernel_state& k) {
    use_main_colors(k);
    clear_bottom_line(k);
    bottom_line_goto(k, 0);
}

void write_banner(kernel_state& k) {
    const char* banner = k.windows.banner_text;
    int16_t length = text_length(banner, BANNER_TEXT_SIZE - 1);
    use_main_colors(k);
    bottom_line_goto(k, int16_t((LINE_CELLS - length) / 2));
    // The banner is written as stored, up to its last possible byte.
    char shown[BANNER_TEXT_SIZE];
    for (int16_t i = 0; i < length; ++i) shown[i] = banner[i];
    shown[length] = 0;
    write_string(k, shown);
}

}  // namespace

void clear_bottom_line(kernel_state& k) { fill_rect(k, BOTTOM_ROW, 0, LINE_CELLS, 1, ' '); }

void bottom_line_goto(kernel_state& k, int16_t col) { set_cursor(k, BOTTOM_ROW, col); }

void draw_status_line(kernel_state& k) {
    if (k.chain.in_help) {
        draw_help_line(k);
        return;
    }
    uint16_t was_highlight = highlight_in_force(k);
    begin_screen_update(k);
    begin_line(k);
    use_highlight_colors(k);
    write_string(k, HELP_LABEL);
    write_string(k, BAR_AFTER_HELP);
    bottom_line_goto(k, int16_t(LINE_CELLS - text_length(QUIT_LABEL, LINE_CELLS) - 2));
    write_string(k, BAR_BEFORE_QUIT);
    write_string(k, QUIT_LABEL);
    write_banner(k);
    if (was_highlight) use_highlight_colors(k);
    end_screen_update(k);
    set_cursor(k, k.video.cursor_row, k.video.cursor_col);
}

void draw_help_line(kernel_state& k) {
    const char* title = k.chain.help_title ? k.chain.help_title : "";
    begin_screen_update(k);
    begin_line(k);
    use_highlight_colors(k);
    write_string(k, title);
    write_string(k, " Help ->");
    use_main_colors(k);
    write_string(k, "  ");
    use_highlight_colors(k);
    write_string(k, "\x18");
    use_main_colors(k);
    write_string(k, " - Previous Page  ");
    use_highlight_colors(k);
    write_string(k, "\x19");
    use_main_colors(k);
    write_string(k, " - Next Page  ");
    use_highlight_colors(k);
    write_string(k, "ESC");
    use_main_colors(k);
    write_string(k, " - Quit");
    end_screen_update(k);
    set_cursor(k, k.video.cursor_row, k.video.cursor_col);
}

}  // namespace kel
