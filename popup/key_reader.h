// The pop-ups' key reader.  Every application reads its keys here, and so gets the
// help pages (F1) and the screen-control menu (Alt-S) without code of its own; every
// other key is offered to the hotkey dispatcher before the application sees it.
#pragma once

#include <stdint.h>

#include "kernel/key_codes.h"
#include "resident/kernel_state.h"

namespace kel {

// The cursor key a numeric-keypad digit stands for ('8' Up, '3' PgDn, ...); any
// other key code is returned as it is.
int16_t cursor_key(int16_t key_code);

// Waits for a key; F1 shows the current application's help and Alt-S opens the
// screen-control menu, after which it waits again.  Any other key is stored in
// last_key_word and handed to dispatch_hotkey (which may run another pop-up over
// this one) before its key code is returned.
int16_t read_key(kernel_state& k);

}  // namespace kel
