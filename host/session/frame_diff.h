// The bytes that take the terminal from the frame it shows to another: a pure
// function of the two frames and the model, whose bytes collect in a painter (which
// keeps, between frames, the pen and character set it left while drawing).
//
// In its order: at start-up, the rows that scroll into the terminal's scrollback;
// onto or off the terminal's alternate screen; keldict's modes for drawing; the
// program's rows the terminal is not known to show as the model has them (all of
// them after a resize: a terminal may reflow its lines or take rows back from its
// scrollback in its own way); the notice's row given back; the view cells that
// changed (overlay_plan); the notice; and last the cursor, or, once nothing is drawn
// over the program any more, the program's own state (program_painter::hand_back).
#pragma once

#include "host/session/child_screen.h"
#include "host/session/program_painter.h"
#include "host/session/terminal_frame.h"

namespace host {

// Adds to `painter` what takes the terminal from `shown` to `want`; `shown` becomes
// what the terminal then shows.
void diff_frames(const child_screen& program, const terminal_frame& want, terminal_frame& shown,
                 program_painter& painter);

}  // namespace host
