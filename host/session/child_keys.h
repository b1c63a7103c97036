// PC key words to the keys of a terminal, sent through libvterm's keyboard functions.
//
// A BIOS key word (scan code high, character low, as a US PC/AT keyboard gives it)
// becomes the key a terminal would send for it: printable characters as themselves
// (code page 437 letters as their Unicode glyph, in UTF-8), Enter, Tab, Backspace and
// ESC as those keys, other control characters as their byte, and extended keys
// (character 00h or E0h) by their scan code as cursor, function and Alt keys with the
// modifier the scan code stands for, all as platform/pc_key_table.h has them, the
// table the key decoder reads too.  Going through libvterm lets the modes the program
// has set (application cursor keys, newline mode) shape the bytes.
#pragma once

#include <cstdint>

#include <vterm.h>

namespace host {

// Sends the key that `key_word` names to vt's keyboard output, as a terminal sends it;
// false (nothing sent) when the word names no key a terminal can send.
bool send_key_word(VTerm* vt, uint16_t key_word);

}  // namespace host
