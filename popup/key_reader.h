// The pop-ups' key reader.  Every application reads its keys here, and so gets the
// help pages (F1) and the screen-control menu (Alt-S) without code of its own; every
// other key is offered to the hotkey dispatcher before the application sees it.
#pragma once

#include <stdint.h>

#include "resident/kernel_state.h"

namespace kel {

// Key codes: the character of an ordinary key, 1000 + scan code of an extended one.
namespace keys {
const int16_t ESC = 27;
const int16_t ALT_S = 1031;
const int16_t F1 = 1059;
const int16_t F2 = 1060;
const int16_t F3 = 1061;
const int16_t HOME = 1071;
const int16_t UP = 1072;
const int16_t PG_UP = 1073;
const int16_t LEFT = 1075;
const int16_t RIGHT = 1077;
const int16_t END = 1079;
const int16_t DOWN = 1080;
const int16_t PG_DN = 1081;
}  // namespace keys

// The cursor key a numeric-keypad digit stands for ('8' Up, '3' PgDn, ...); any
// other key code is returned as it is.
int16_t cursor_key(int16_t key_code);

// Waits for a key; F1 shows the current application's help and Alt-S opens the
// screen-control menu, after which it waits again.  Any other key is stored in
// last_key_word and handed to dispatch_hotkey (which may run another pop-up over
// this one) before its key code is returned.
int16_t read_key(kernel_state& k);

}  // namespace kel
