// Pop-up applications and their activation: the windows made at installation, the
// hotkey dispatcher, one activation with its first-level open and last-level close,
// and the foreground test loop.
#pragma once

#include <stdint.h>

#include "resident/kernel_state.h"

namespace kel {

// The help window (row 0, column 38, 42 x 18) and every application's window, all
// movable; the out-of-memory handler when one cannot be made.
void create_app_windows(kernel_state& k);

// Opens the first inactive application whose hotkey is the key of last_key_word,
// with DOS Ctrl-Break checking off meanwhile.
void dispatch_hotkey(kernel_state& k);

// Opens application n over the screen, runs it and closes it again; refused silently
// while the help pages or the screen-control menu show, or over an unsuitable mode.
void activate_app(kernel_state& k, uint16_t n);

// Depth 0 -> 1 and 1 -> 0: display examined, critical errors hooked, a graphics
// screen saved; and all of it undone.
void popup_open(kernel_state& k);
void popup_close(kernel_state& k);

// Without a keyboard hook: reads keys until ESC or until the first activation chain
// has closed.
void run_test_mode(kernel_state& k);

}  // namespace kel
