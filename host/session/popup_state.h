// The pop-up over the program, as the session knows it: none, its window open, the
// notice that takes its place on a terminal too small for the window, or that notice
// after a key, while the pop-up is told to close.  With it, what the terminal said
// when it opened and what the PC's screen holds now: what a frame is composed from.
#pragma once

#include <cstdint>

#include <vterm.h>

#include "host/session/pc_view.h"

namespace host {

enum class popup_kind : uint8_t { closed, open, notice, dismissing };

// The PC's text screen as a pop-up draws on it.
struct pc_screen {
    view_cells cells{};  // page 0 now
    view_cells put{};    // what the view put there before the pop-up: cells that differ are the pop-up's
    int cursor_row = 0;  // the BIOS cursor
    int cursor_col = 0;
    bool cursor_visible = false;
    bool mono = false;  // mode 7: its attributes are the monochrome adapter's
};

struct popup_state {
    popup_kind kind = popup_kind::closed;
    // Drawn on the terminal's alternate screen, over a copy of the program's screen
    // (chosen as it opens: for a program on the main screen, on a terminal that has
    // an alternate one).
    bool on_alternate_screen = false;
    // Where the terminal said its cursor was as it opened (row and column from 0; a
    // column past the last: waiting to wrap), while that holds (a resize moves it).
    bool cursor_told = false;
    VTermPos told_cursor = {0, 0};
    pc_screen pc;
    // What the notice says.
    const char* notice = "";
};

// What a pop-up opens as on a terminal of geometry g: its window, or the notice.
popup_kind opening_kind(const view_geometry& g);
// ... and what it is once the terminal has changed to geometry g.
popup_kind kind_after_resize(popup_kind kind, const view_geometry& g);

// What the PC's screen holds now, with m's BIOS cursor; `put` is left alone.
void read_pc_screen(pc::machine& m, pc_screen& screen);

}  // namespace host
