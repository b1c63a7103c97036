// The keys of a US PC keyboard as the BIOS reports them.  A key word (INT 16h) has
// the key's scan code in its high byte and its character in the low byte; an
// extended key (a function or cursor key, an Alt key) has the character 0.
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

// The keys of the US layout that type printable characters, unshifted and shifted,
// in scan code order.
struct layout_key {
    uint8_t scan;
    char plain;
    char shifted;
};

inline constexpr layout_key US_LAYOUT[] = {
    {0x02, '1', '!'},  {0x03, '2', '@'}, {0x04, '3', '#'},  {0x05, '4', '$'},  {0x06, '5', '%'},
    {0x07, '6', '^'},  {0x08, '7', '&'}, {0x09, '8', '*'},  {0x0A, '9', '('},  {0x0B, '0', ')'},
    {0x0C, '-', '_'},  {0x0D, '=', '+'}, {0x10, 'q', 'Q'},  {0x11, 'w', 'W'},  {0x12, 'e', 'E'},
    {0x13, 'r', 'R'},  {0x14, 't', 'T'}, {0x15, 'y', 'Y'},  {0x16, 'u', 'U'},  {0x17, 'i', 'I'},
    {0x18, 'o', 'O'},  {0x19, 'p', 'P'}, {0x1A, '[', '{'},  {0x1B, ']', '}'},  {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'},  {0x20, 'd', 'D'}, {0x21, 'f', 'F'},  {0x22, 'g', 'G'},  {0x23, 'h', 'H'},
    {0x24, 'j', 'J'},  {0x25, 'k', 'K'}, {0x26, 'l', 'L'},  {0x27, ';', ':'},  {0x28, '\'', '"'},
    {0x29, '`', '~'},  {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'},  {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'},  {0x30, 'b', 'B'}, {0x31, 'n', 'N'},  {0x32, 'm', 'M'},  {0x33, ',', '<'},
    {0x34, '.', '>'},  {0x35, '/', '?'}, {0x39, ' ', ' '},
};

// The scan code of the key that types `c`, 0 when no key of the layout does.
constexpr uint8_t scan_of(char c) {
    for (const layout_key& k : US_LAYOUT)
        if (k.plain == c || k.shifted == c) return k.scan;
    return 0;
}

}  // namespace kel
