// What the terminal shows, or is to show: the program's screen, over which, while a
// pop-up is open, the PC's cells of the view or a notice on the last row; on the
// terminal's own screen or on its alternate one; the cursor; and whose modes are in
// force, keldict's while it draws or the program's.
//
// Cells outside the view are always the program's: while no pop-up is open the
// terminal has them from the program itself, and while one is open the program is
// paused.  A frame that was shown also tells what of the program's screen the
// terminal is known to show as the model has it (at start-up, after a resize, back
// on a main screen that was resized meanwhile, not all of it).
#pragma once

#include <vterm.h>

#include "host/session/overlay_plan.h"
#include "host/session/pc_view.h"

namespace host {

struct terminal_frame {
    view_geometry geometry;
    // On the terminal's alternate screen, entered by the form that puts the cursor
    // back as it leaves (see alternate_screen_restores_cursor).
    bool on_alternate_screen = false;
    bool alternate_restores_cursor = false;
    // What each view cell shows.
    shown_cells cells{};
    // The notice over the last row, or none.
    const char* notice = nullptr;
    // keldict's modes are in force for drawing (origin and insert mode off, the ASCII
    // set, its own pen), and the cursor is at `cursor`, shown or not.  Otherwise the
    // program's state is in force, and the cursor where the program has it: where
    // the terminal said (`cursor`, when `cursor_told`), else where the model has it.
    bool drawing = false;
    VTermPos cursor = {0, 0};
    bool cursor_visible = false;
    bool cursor_told = false;
    // PC cells are drawn with the monochrome adapter's attributes.
    bool mono = false;

    // Of a frame shown: the terminal's rows from `known_rows` on are not known to
    // show the program's rows as the model has them (they are drawn again), nor,
    // while the alternate screen shows, the main screen kept behind it unless
    // `main_screen_known`; and at start-up the terminal shows the model's rows
    // `lines_to_scroll` rows lower, until as many lines scroll into its scrollback.
    int known_rows = 0;
    bool main_screen_known = true;
    int lines_to_scroll = 0;
};

}  // namespace host
