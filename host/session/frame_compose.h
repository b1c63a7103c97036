// The frame the terminal is to show, composed from the model of the program's
// screen, the view's geometry and the pop-up's state: a pure function, so that what
// the terminal shows is decided apart from drawing it (frame_diff draws it).
#pragma once

#include "host/session/child_screen.h"
#include "host/session/pc_view.h"
#include "host/session/popup_state.h"
#include "host/session/terminal_frame.h"

namespace host {

// Without a pop-up, the program's screen with its own state; with its window, the
// PC cells the pop-up changed over the view and the BIOS cursor where its row is
// shown; with the notice, the notice on the last row and no cursor.
terminal_frame compose_frame(const child_screen& program, const view_geometry& g, const popup_state& popup);

// What the terminal shows at start-up, before any frame: the program's screen (the
// sign-on, seeded into the model) down to the model's cursor row, at the terminal's
// cursor row (`cursor_row`, from 1, where `cursor_reported`) or somewhere unknown,
// with the terminal's state unknown.
terminal_frame frame_at_start(const child_screen& program, const view_geometry& g, bool cursor_reported,
                              int cursor_row);

}  // namespace host
