// The keys of a US PC keyboard as the BIOS reports them.  A key word (INT 16h) has
// the key's scan code in its high byte and its character in the low byte; an
// extended key (a function or cursor key, an Alt key) has the character 0.
// The table of every key, with the names a terminal gives it, is pc_key_table.h.
// Freestanding.
#pragma once

#include <stdint.h>

namespace kel {

constexpr uint16_t key_word(uint8_t scan, uint8_t character = 0) { return uint16_t(scan << 8 | character); }
constexpr uint8_t key_scan(uint16_t word) { return uint8_t(word >> 8); }
constexpr uint8_t key_character(uint16_t word) { return uint8_t(word & 0xFF); }

// Scan codes of the keys that have no character of their own, and of those the
// programs name.  The F keys and the Alt digits run on in order from the first.
namespace scan {
const uint8_t ESC = 0x01;
const uint8_t BACKSPACE = 0x0E;
const uint8_t TAB = 0x0F;
const uint8_t RETURN = 0x1C;
const uint8_t KEYPAD_STAR = 0x37;
const uint8_t SPACE = 0x39;
const uint8_t F1 = 0x3B;  // to F10, 44h
const uint8_t HOME = 0x47;
const uint8_t UP = 0x48;
const uint8_t PG_UP = 0x49;
const uint8_t KEYPAD_MINUS = 0x4A;
const uint8_t LEFT = 0x4B;
const uint8_t KEYPAD_5 = 0x4C;
const uint8_t RIGHT = 0x4D;
const uint8_t KEYPAD_PLUS = 0x4E;
const uint8_t END = 0x4F;
const uint8_t DOWN = 0x50;
const uint8_t PG_DN = 0x51;
const uint8_t INSERT = 0x52;
const uint8_t DELETE = 0x53;
const uint8_t SHIFT_F1 = 0x54;  // to Shift-F10, 5Dh
const uint8_t CTRL_F1 = 0x5E;   // to Ctrl-F10, 67h
const uint8_t ALT_F1 = 0x68;    // to Alt-F10, 71h
const uint8_t CTRL_LEFT = 0x73;
const uint8_t CTRL_RIGHT = 0x74;
const uint8_t CTRL_END = 0x75;
const uint8_t CTRL_PG_DN = 0x76;
const uint8_t CTRL_HOME = 0x77;
const uint8_t ALT_1 = 0x78;  // Alt with the digit row, 1 to =: to 83h
const uint8_t CTRL_PG_UP = 0x84;
// The enhanced keyboard's own.
const uint8_t F11 = 0x85;
const uint8_t F12 = 0x86;
const uint8_t SHIFT_F11 = 0x87;
const uint8_t SHIFT_F12 = 0x88;
const uint8_t CTRL_F11 = 0x89;
const uint8_t CTRL_F12 = 0x8A;
const uint8_t ALT_F11 = 0x8B;
const uint8_t ALT_F12 = 0x8C;
const uint8_t CTRL_UP = 0x8D;
const uint8_t CTRL_DOWN = 0x91;
const uint8_t CTRL_INSERT = 0x92;
const uint8_t CTRL_DELETE = 0x93;
const uint8_t ALT_HOME = 0x97;
const uint8_t ALT_UP = 0x98;
const uint8_t ALT_PG_UP = 0x99;
const uint8_t ALT_LEFT = 0x9B;
const uint8_t ALT_RIGHT = 0x9D;
const uint8_t ALT_END = 0x9F;
const uint8_t ALT_DOWN = 0xA0;
const uint8_t ALT_PG_DN = 0xA1;
const uint8_t ALT_INSERT = 0xA2;
const uint8_t ALT_DELETE = 0xA3;
const uint8_t ALT_TAB = 0xA5;
const uint8_t KEYPAD_ENTER = 0xE0;
}  // namespace scan

// The numeric keypad's digits 0 to 9, by the scan code of the key each is on: without
// Num Lock the same keys are Insert, End, Down, PgDn, Left, (none), Right, Home, Up and
// PgUp.
inline constexpr uint8_t KEYPAD_DIGIT_SCANS[10] = {
    scan::INSERT, scan::END, scan::DOWN, scan::PG_DN, scan::LEFT, scan::KEYPAD_5, scan::RIGHT, scan::HOME, scan::UP, scan::PG_UP,
};

}  // namespace kel
