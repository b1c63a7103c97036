// The bottom lines.  Labels are drawn in the current application's highlight colours
// on a row cleared in its main colours.
#include "screen/bottom_line.h"

#include "platform/ascii.h"
#include "platform/platform.h"
#include "screen/colors.h"
#include "screen/cursor.h"
#include "screen/draw.h"
#include "platform/text_modes.h"

namespace kel {

namespace {

const int16_t BOTTOM_ROW = 24;
const char HELP_LABEL[] = "F1 for Help";
const char QUIT_LABEL[] = "ESC to Quit";
const char BAR_AFTER_HELP[] = " \xB3";   // columns 11 and 12
const char BAR_BEFORE_QUIT[] = "\xB3 ";  // columns 67 and 68

uint16_t highlight_in_force(const popup_app* app) { return app ? app->highlight_on : 0; }

// Starts a line: the whole row blank in the main colours, the cursor at its start.
void begin_line(screen_state& s, popup_app* app) {
    // The colours come before the clearing because the blanks are painted in the current
    // attribute.
    use_main_colors(s, app);
    clear_bottom_line(s);
    bottom_line_goto(s, 0);
}

void write_banner(screen_state& s, popup_app* app) {
    const char* banner = s.windows.banner_text;
    int16_t length = int16_t(text_length(banner, BANNER_TEXT_SIZE - 1));
    use_main_colors(s, app);
    bottom_line_goto(s, int16_t((TEXT_COLUMNS - length) / 2));
    // The banner is written as stored, up to its last possible byte.
    char shown[BANNER_TEXT_SIZE];
    for (int16_t i = 0; i < length; ++i) shown[i] = banner[i];
    shown[length] = 0;
    write_string(s, shown);
}

}  // namespace

void clear_bottom_line(screen_state& s) {
    bottom_row_in_use(true);
    fill_rect(s, BOTTOM_ROW, 0, TEXT_COLUMNS, 1, ' ');
}

void bottom_line_goto(screen_state& s, int16_t col) { set_cursor(s, BOTTOM_ROW, col); }

void draw_status_line(screen_state& s, const popup_chain& chain) {
    if (chain.in_help) {
        draw_help_line(s, chain);
        return;
    }
    popup_app* app = chain.current_app;
    uint16_t was_highlight = highlight_in_force(app);
    begin_screen_update(s);
    begin_line(s, app);
    use_highlight_colors(s, app);
    write_string(s, HELP_LABEL);
    write_string(s, BAR_AFTER_HELP);
    bottom_line_goto(s, int16_t(TEXT_COLUMNS - int16_t(text_length(QUIT_LABEL, TEXT_COLUMNS)) - 2));
    write_string(s, BAR_BEFORE_QUIT);
    write_string(s, QUIT_LABEL);
    write_banner(s, app);
    if (was_highlight) use_highlight_colors(s, app);
    end_screen_update(s);
    set_cursor(s, s.video.cursor_row, s.video.cursor_col);
}

void draw_help_line(screen_state& s, const popup_chain& chain) {
    popup_app* app = chain.current_app;
    const char* title = chain.help_title ? chain.help_title : "";
    begin_screen_update(s);
    begin_line(s, app);
    use_highlight_colors(s, app);
    // The fixed pieces after the title take 54 cells, so a title of up to 26 characters keeps the
    // line within the row's 80.
    write_string(s, title);
    write_string(s, " Help ->");
    use_main_colors(s, app);
    write_string(s, "  ");
    use_highlight_colors(s, app);
    write_string(s, "\x18");
    use_main_colors(s, app);
    write_string(s, " - Previous Page  ");
    use_highlight_colors(s, app);
    write_string(s, "\x19");
    use_main_colors(s, app);
    write_string(s, " - Next Page  ");
    use_highlight_colors(s, app);
    write_string(s, "ESC");
    use_main_colors(s, app);
    write_string(s, " - Quit");
    end_screen_update(s);
    set_cursor(s, s.video.cursor_row, s.video.cursor_col);
}

}  // namespace kel
