// The help pages: an application's help lines shown a page at a time in the help
// window, in the colours of the kernel's help record.  A line that begins with a
// form feed separates two pages and is never shown.
#pragma once

#include <stdint.h>

#include "resident/kernel_state.h"

namespace kel {

const char HELP_PAGE_BREAK = 0x0C;

// Where the help stands: the first line of the page in view, and the page drawn.
struct help_state {
    const char* const* help_line;  // the entry of the table at help_index; null off the table
    int16_t help_index;
    int16_t help_last;   // the table's last index (count - 1)
    int16_t help_shown;  // help_index of the page drawn; -1 when none
};

// The first page of a table of `count` lines, nothing drawn yet.
void start_help(help_state& h, const char* const* lines, int16_t count);

// One page on, or back.  Past the last page, or before the first, nothing changes; a
// separator at the end of the table makes no empty last page.
void next_help_page(help_state& h, const char* const* lines);
void previous_help_page(help_state& h, const char* const* lines);

// The page at help_index in the top window, framed, in app's colours; nothing when
// that page is already drawn.  The position still names the page's first line after.
void draw_help_page(screen_state& s, popup_app* app, help_state& h, const char* const* lines);

// The current application's help in the help window, until ESC or F1; nothing while
// the help or the screen-control menu shows.  Called by the key reader only.
void show_help(kernel_state& k);

}  // namespace kel
