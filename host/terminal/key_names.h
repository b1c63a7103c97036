// Which PC key a terminal's bytes for one key name: the BIOS key word (scan code
// high, character low) of a US PC keyboard, or 0 when the PC has no such key.
//
// A terminal sends printable characters as themselves (UTF-8 outside ASCII), control
// keys as control bytes, Alt as an ESC before the key or as a set eighth bit, and
// function and cursor keys as escape sequences: SS3 (ESC O and a letter) and CSI
// (ESC [ parameters final), with a modifier parameter of 1 + (1 Shift, 2 Alt, 4 Ctrl,
// 8 Meta).  Programs may turn on forms that name every key by its character with a
// modifier: xterm's modifyOtherKeys (CSI 27 ; modifier ; character ~) and CSI u
// (CSI character ; modifier u, as fixterms and the kitty keyboard protocol send it).
// Every key, its words and these names of it are in platform/pc_key_table.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/terminal/input_sequence.h"

namespace host {

// One ASCII byte typed without Alt.
uint16_t ascii_key_word(uint8_t c);
// Alt held with the key that types ASCII `c`.
uint16_t alt_key_word(uint8_t c);
// A byte of 80h or more taken as a set eighth bit: Alt with the ASCII key below it.
uint16_t meta_key_word(uint8_t byte);
// A character outside ASCII, typed: its code page 437 byte.
uint16_t character_key_word(char32_t c);

// The key a control sequence names, introduced by ESC [ or by ESC O; 0 for a sequence
// that names no PC key (a mouse report, a paste bracket, an answer of the terminal).
uint16_t csi_key_word(const input_sequence& s);
uint16_t ss3_key_word(const input_sequence& s);

// The Linux console's F1 to F5: ESC [ [ and a letter A to E.
uint16_t linux_console_key_word(uint8_t letter);

}  // namespace host
