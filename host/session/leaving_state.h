// The bytes that give the terminal back when keldict lets it go: they undo what the
// program underneath set and left set (it may have ended without cleaning up, or
// keldict may be ending under it), as a multiplexer undoes it when it detaches, so
// that the shell keldict was started from gets the terminal in its default state.
//
// Only what is left changed is written: a program that cleaned up after itself
// leaves nothing to write.  Each mode goes back in its plain form (no terminfo
// string, which may carry other changes), in an order that works: first what
// belongs to the screen the program is on, then the alternate screen is left by the
// form that entered it (the cursor restore of 1049 included), then what is the
// terminal's whole.  Ending the scroll region and origin mode homes the cursor, so
// it is put back where the program had it before the alternate screen is left.
#pragma once

#include "host/session/child_screen.h"
#include "host/session/program_modes.h"
#include "host/terminal/leaving_bytes.h"

namespace host {

// What the program left set, as far as giving the terminal back goes.
struct leaving_state {
    program_modes modes;
    terminal_modes screen;  // character sets, origin, insert, autowrap, cursor shown
    bool plain_pen = true;
    bool scroll_region = false;

    bool operator==(const leaving_state&) const = default;
};

leaving_state leaving_state_of(const child_screen& program);

leaving_bytes leaving_bytes_for(const leaving_state& state);

}  // namespace host
