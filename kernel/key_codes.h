// Key codes, the form in which the resident program compares keys: the character of
// an ordinary key, or EXTENDED_KEY_BASE plus the scan code of an extended one
// (character 0), and their conversion to and from BIOS key words.
#pragma once

#include <stdint.h>

#include "platform/pc_key_table.h"

namespace kel {

const int16_t EXTENDED_KEY_BASE = 1000;

constexpr int16_t extended_key_code(uint8_t scan) { return int16_t(EXTENDED_KEY_BASE + scan); }

namespace keys {
const int16_t BACKSPACE = 8;
const int16_t CTRL_L = 12;
const int16_t RETURN = 13;
const int16_t CTRL_U = 21;
const int16_t ESC = 27;
const int16_t ALT_E = extended_key_code(scan_of('e'));
const int16_t ALT_P = extended_key_code(scan_of('p'));
const int16_t ALT_R = extended_key_code(scan_of('r'));
const int16_t ALT_S = extended_key_code(scan_of('s'));
const int16_t F1 = extended_key_code(scan::F1);
const int16_t F2 = extended_key_code(scan::F1 + 1);
const int16_t F3 = extended_key_code(scan::F1 + 2);
const int16_t HOME = extended_key_code(scan::HOME);
const int16_t UP = extended_key_code(scan::UP);
const int16_t PG_UP = extended_key_code(scan::PG_UP);
const int16_t LEFT = extended_key_code(scan::LEFT);
const int16_t RIGHT = extended_key_code(scan::RIGHT);
const int16_t END = extended_key_code(scan::END);
const int16_t DOWN = extended_key_code(scan::DOWN);
const int16_t PG_DN = extended_key_code(scan::PG_DN);
}  // namespace keys

inline int16_t key_word_to_code(uint16_t key_word) {
    uint8_t ch = key_character(key_word);
    return ch != 0 ? int16_t(ch) : extended_key_code(key_scan(key_word));
}

inline uint16_t key_code_to_word(int16_t key_code) {
    return key_code < EXTENDED_KEY_BASE ? uint16_t(uint8_t(key_code)) : key_word(uint8_t(key_code - EXTENDED_KEY_BASE));
}

// The key code the hotkey dispatch forms of a key word: its scan code taken as a
// signed byte, so that scan codes of 80h and more give codes below the base.
inline int16_t hotkey_code(uint16_t key_word) { return int16_t(EXTENDED_KEY_BASE + int8_t(key_scan(key_word))); }

}  // namespace kel
