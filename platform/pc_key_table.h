// One table of the PC's keys: each key's scan code, the key words it gives alone and
// with Shift, Ctrl and Alt, and the names a terminal gives it.  Every path between
// terminal bytes and key words is read from here: the key decoder (terminal to PC),
// the keys sent to a program (PC to terminal) and the numeric keypad, so that a key
// read and sent again is the same key by construction.
//
// The words are the enhanced keyboard's, as a terminal can send them: a combination
// a terminal has no bytes for is 0 (Alt-Esc, Ctrl-Tab, Ctrl-Backspace; Ctrl-Space is
// NUL, which is Ctrl-2).  Shift with a cursor key gives the key's own word, as the
// enhanced keyboard's cursor block does.  Freestanding; tables only, evaluated where
// they are compiled.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "platform/pc_keys.h"

namespace kel {

// The keys a terminal names without a character of their own (libvterm and terminfo
// have the same set).
enum class terminal_key : uint8_t {
    character,  // a key that types a character: the terminal sends that
    none,       // a keypad key with no use of its own, named only in the keypad's forms
    enter,
    tab,
    backspace,
    escape,
    up,
    down,
    left,
    right,
    home,
    end,
    insert,
    delete_key,
    page_up,
    page_down,
    f1,  // to f12, in order
    f12 = f1 + 11,
};

// What each modifier gives, in the order a key word's search takes them.
enum class key_modifier : uint8_t { none, shift, ctrl, alt };

struct pc_key {
    uint8_t scan = 0;
    uint16_t normal = 0, shift = 0, ctrl = 0, alt = 0;  // 0: no word a terminal can send

    terminal_key name = terminal_key::character;
    // The bytes a terminal sends for the key alone, when that is a control byte (the
    // first as libvterm sends it, the second as some terminals do); 0: none.
    uint8_t sends[2] = {};
    // ESC [ final, ESC [ 1 ; modifier final and ESC O final.
    char final = 0;
    // ESC [ n ~ and ESC [ n ; modifier ~, and a second n some terminals send.
    uint8_t tilde[2] = {};
    // ESC [ [ final: the Linux console's F1 to F5.
    char linux_final = 0;

    // On the numeric keypad: the character it types with Num Lock (its word is the
    // scan code with that character), the letter of ESC O in the application keypad
    // mode, and the kitty keyboard protocol's numbers for the key with Num Lock and
    // as a cursor key.  0: not a keypad key.
    char keypad = 0;
    char keypad_final = 0;
    uint32_t kitty_keypad = 0;
    uint32_t kitty_cursor = 0;

    constexpr uint16_t word(key_modifier m) const {
        return m == key_modifier::shift ? shift : m == key_modifier::ctrl ? ctrl : m == key_modifier::alt ? alt : normal;
    }
    constexpr uint16_t keypad_word() const { return key_word(scan, uint8_t(keypad)); }
    constexpr bool types_character() const { return name == terminal_key::character; }
    constexpr char plain_character() const { return char(key_character(normal)); }
    constexpr char shifted_character() const { return char(key_character(shift)); }

    constexpr pc_key csi(char f) const {
        pc_key k = *this;
        k.final = f;
        return k;
    }
    constexpr pc_key tildes(uint8_t n, uint8_t also = 0) const {
        pc_key k = *this;
        k.tilde[0] = n;
        k.tilde[1] = also;
        return k;
    }
    constexpr pc_key linux_console(char f) const {
        pc_key k = *this;
        k.linux_final = f;
        return k;
    }
    constexpr pc_key on_keypad(char c, char f, uint32_t kitty, uint32_t kitty_as_cursor = 0) const {
        pc_key k = *this;
        k.keypad = c;
        k.keypad_final = f;
        k.kitty_keypad = kitty;
        k.kitty_cursor = kitty_as_cursor;
        return k;
    }
};

namespace key_rows {

// A key that types `plain`, and `shifted` with Shift.
constexpr pc_key typing(uint8_t scan, char plain, char shifted, uint16_t ctrl, uint16_t alt) {
    pc_key k;
    k.scan = scan;
    k.normal = key_word(scan, uint8_t(plain));
    k.shift = key_word(scan, uint8_t(shifted));
    k.ctrl = ctrl;
    k.alt = alt;
    return k;
}

// A letter: Ctrl gives its control character, Alt the scan code alone.
constexpr pc_key letter(uint8_t scan, char c) {
    return typing(scan, c, char(c - 'a' + 'A'), key_word(scan, uint8_t(c & 0x1F)), key_word(scan));
}

// A key of the digit row, whose Alt words the BIOS numbers from scan::ALT_1.
constexpr pc_key digit_row(uint8_t scan, char plain, char shifted, uint16_t ctrl = 0) {
    return typing(scan, plain, shifted, ctrl, key_word(uint8_t(scan::ALT_1 + scan - 0x02)));
}

// A key with a terminal name of its own.
constexpr pc_key named(uint8_t scan, terminal_key name, uint16_t normal, uint16_t shift, uint16_t ctrl, uint16_t alt,
                       uint8_t sends = 0, uint8_t sends_also = 0) {
    pc_key k;
    k.scan = scan;
    k.normal = normal;
    k.shift = shift;
    k.ctrl = ctrl;
    k.alt = alt;
    k.name = name;
    k.sends[0] = sends;
    k.sends[1] = sends_also;
    return k;
}

// A function key, `n` from 1, with its scan codes alone and with each modifier.
constexpr pc_key function_key(int n, uint8_t plain, uint8_t shift, uint8_t ctrl, uint8_t alt) {
    return named(plain, terminal_key(int(terminal_key::f1) + n - 1), key_word(plain), key_word(shift), key_word(ctrl),
                 key_word(alt));
}
constexpr pc_key function_key(int n) {
    return function_key(n, uint8_t(scan::F1 + n - 1), uint8_t(scan::SHIFT_F1 + n - 1), uint8_t(scan::CTRL_F1 + n - 1),
                        uint8_t(scan::ALT_F1 + n - 1));
}

// A key of the cursor block, the same with Shift.
constexpr pc_key cursor_key(uint8_t scan, terminal_key name, uint8_t ctrl, uint8_t alt) {
    return named(scan, name, key_word(scan), key_word(scan), key_word(ctrl), key_word(alt));
}

// A key of the numeric keypad that has no other use: it gives its word only through
// the keypad's own forms.
constexpr pc_key keypad_only(uint8_t scan) {
    pc_key k;
    k.scan = scan;
    k.name = terminal_key::none;
    return k;
}

// The kitty keyboard protocol numbers the keypad from 57399 (0 to 9, . / * - + Enter)
// and its cursor block from 57417 (Left Right Up Down PgUp PgDn Home End Ins Del).
constexpr uint32_t kitty_keypad(int index) { return 57399u + uint32_t(index); }
constexpr uint32_t kitty_cursor(int index) { return 57417u + uint32_t(index); }

// Keypad digit d: its character, its ESC O letter (p to y) and its kitty numbers.
constexpr pc_key digit_on_keypad(const pc_key& k, int d, int kitty_cursor_index = -1) {
    return k.on_keypad(char('0' + d), char('p' + d), kitty_keypad(d),
                       kitty_cursor_index < 0 ? 0 : kitty_cursor(kitty_cursor_index));
}

using T = terminal_key;

// In scan code order.
inline constexpr pc_key PC_KEYS[] = {
    named(scan::ESC, T::escape, key_word(scan::ESC, 0x1B), key_word(scan::ESC, 0x1B), 0, 0, 0x1B),
    digit_row(0x02, '1', '!'),
    digit_row(0x03, '2', '@', key_word(0x03)),  // Ctrl-2 is NUL, a word of its own
    digit_row(0x04, '3', '#'),
    digit_row(0x05, '4', '$'),
    digit_row(0x06, '5', '%'),
    digit_row(0x07, '6', '^', key_word(0x07, 0x1E)),
    digit_row(0x08, '7', '&'),
    digit_row(0x09, '8', '*'),
    digit_row(0x0A, '9', '('),
    digit_row(0x0B, '0', ')'),
    digit_row(0x0C, '-', '_', key_word(0x0C, 0x1F)),
    digit_row(0x0D, '=', '+'),
    named(scan::BACKSPACE, T::backspace, key_word(scan::BACKSPACE, 0x08), key_word(scan::BACKSPACE, 0x08), 0,
          key_word(scan::BACKSPACE), 0x7F, 0x08),
    named(scan::TAB, T::tab, key_word(scan::TAB, 0x09), key_word(scan::TAB), 0, key_word(scan::ALT_TAB), 0x09),
    letter(0x10, 'q'),
    letter(0x11, 'w'),
    letter(0x12, 'e'),
    letter(0x13, 'r'),
    letter(0x14, 't'),
    letter(0x15, 'y'),
    letter(0x16, 'u'),
    letter(0x17, 'i'),
    letter(0x18, 'o'),
    letter(0x19, 'p'),
    typing(0x1A, '[', '{', key_word(0x1A, 0x1B), key_word(0x1A)),
    typing(0x1B, ']', '}', key_word(0x1B, 0x1D), key_word(0x1B)),
    named(scan::RETURN, T::enter, key_word(scan::RETURN, 0x0D), key_word(scan::RETURN, 0x0D), 0,
          key_word(scan::RETURN), 0x0D, 0x0A)
        .on_keypad('\r', 'M', kitty_keypad(15)),  // the keypad's Enter gives the main key's word
    letter(0x1E, 'a'),
    letter(0x1F, 's'),
    letter(0x20, 'd'),
    letter(0x21, 'f'),
    letter(0x22, 'g'),
    letter(0x23, 'h'),
    letter(0x24, 'j'),
    letter(0x25, 'k'),
    letter(0x26, 'l'),
    typing(0x27, ';', ':', 0, key_word(0x27)),
    typing(0x28, '\'', '"', 0, key_word(0x28)),
    typing(0x29, '`', '~', 0, key_word(0x29)),
    typing(0x2B, '\\', '|', key_word(0x2B, 0x1C), key_word(0x2B)),
    letter(0x2C, 'z'),
    letter(0x2D, 'x'),
    letter(0x2E, 'c'),
    letter(0x2F, 'v'),
    letter(0x30, 'b'),
    letter(0x31, 'n'),
    letter(0x32, 'm'),
    typing(0x33, ',', '<', 0, key_word(0x33)),
    typing(0x34, '.', '>', 0, key_word(0x34)),
    // The keypad's / gives the word of the main key.
    typing(0x35, '/', '?', 0, key_word(0x35)).on_keypad('/', 'o', kitty_keypad(11)),
    keypad_only(scan::KEYPAD_STAR).on_keypad('*', 'j', kitty_keypad(12)),
    typing(scan::SPACE, ' ', ' ', 0, key_word(scan::SPACE, ' ')),  // Alt-Space is a plain space
    function_key(1).csi('P').tildes(11).linux_console('A'),
    function_key(2).csi('Q').tildes(12).linux_console('B'),
    function_key(3).csi('R').tildes(13).linux_console('C'),
    function_key(4).csi('S').tildes(14).linux_console('D'),
    function_key(5).tildes(15).linux_console('E'),
    function_key(6).tildes(17),
    function_key(7).tildes(18),
    function_key(8).tildes(19),
    function_key(9).tildes(20),
    function_key(10).tildes(21),
    digit_on_keypad(cursor_key(scan::HOME, T::home, scan::CTRL_HOME, scan::ALT_HOME).csi('H').tildes(1, 7), 7, 6),
    digit_on_keypad(cursor_key(scan::UP, T::up, scan::CTRL_UP, scan::ALT_UP).csi('A'), 8, 2),
    digit_on_keypad(cursor_key(scan::PG_UP, T::page_up, scan::CTRL_PG_UP, scan::ALT_PG_UP).tildes(5), 9, 4),
    keypad_only(scan::KEYPAD_MINUS).on_keypad('-', 'm', kitty_keypad(13)),
    digit_on_keypad(cursor_key(scan::LEFT, T::left, scan::CTRL_LEFT, scan::ALT_LEFT).csi('D'), 4, 0),
    digit_on_keypad(keypad_only(scan::KEYPAD_5), 5),
    digit_on_keypad(cursor_key(scan::RIGHT, T::right, scan::CTRL_RIGHT, scan::ALT_RIGHT).csi('C'), 6, 1),
    keypad_only(scan::KEYPAD_PLUS).on_keypad('+', 'k', kitty_keypad(14)),
    digit_on_keypad(cursor_key(scan::END, T::end, scan::CTRL_END, scan::ALT_END).csi('F').tildes(4, 8), 1, 7),
    digit_on_keypad(cursor_key(scan::DOWN, T::down, scan::CTRL_DOWN, scan::ALT_DOWN).csi('B'), 2, 3),
    digit_on_keypad(cursor_key(scan::PG_DN, T::page_down, scan::CTRL_PG_DN, scan::ALT_PG_DN).tildes(6), 3, 5),
    digit_on_keypad(cursor_key(scan::INSERT, T::insert, scan::CTRL_INSERT, scan::ALT_INSERT).tildes(2), 0, 8),
    cursor_key(scan::DELETE, T::delete_key, scan::CTRL_DELETE, scan::ALT_DELETE)
        .tildes(3)
        .on_keypad('.', 'n', kitty_keypad(10), kitty_cursor(9)),
    function_key(11, scan::F11, scan::SHIFT_F11, scan::CTRL_F11, scan::ALT_F11).tildes(23),
    function_key(12, scan::F12, scan::SHIFT_F12, scan::CTRL_F12, scan::ALT_F12).tildes(24),
    // The enhanced keyboard's keypad Enter, which the BIOS gives scan code E0h.
    named(scan::KEYPAD_ENTER, T::enter, key_word(scan::KEYPAD_ENTER, 0x0D), 0, 0, 0),
};

}  // namespace key_rows

using key_rows::PC_KEYS;

namespace key_rows {

constexpr bool in_scan_order() {
    for (size_t i = 1; i < sizeof PC_KEYS / sizeof PC_KEYS[0]; ++i)
        if (PC_KEYS[i - 1].scan >= PC_KEYS[i].scan) return false;
    return true;
}

// A word with character 0 stands for one key and modifier only, so that the key sent
// for it is never in doubt.
constexpr bool extended_words_once() {
    const key_modifier all[] = {key_modifier::none, key_modifier::shift, key_modifier::ctrl, key_modifier::alt};
    int seen[256] = {};
    for (const pc_key& k : PC_KEYS) {
        uint16_t last = 0;
        for (key_modifier m : all) {
            uint16_t w = k.word(m);
            if (w == 0 || key_character(w) != 0 || w == last) continue;  // Shift often repeats the key
            if (++seen[key_scan(w)] > 1) return false;
            last = w;
        }
    }
    return true;
}

constexpr bool keypad_digits_where_pc_keys_has_them() {
    for (int d = 0; d < 10; ++d) {
        int rows = 0;
        for (const pc_key& k : PC_KEYS)
            if (k.keypad == '0' + d) rows += k.scan == KEYPAD_DIGIT_SCANS[d] ? 1 : 100;
        if (rows != 1) return false;
    }
    return true;
}

static_assert(in_scan_order(), "PC_KEYS lists each scan code once, in order");
static_assert(extended_words_once(), "an extended key word is given by one key only");
static_assert(keypad_digits_where_pc_keys_has_them(), "the keypad digits stand where KEYPAD_DIGIT_SCANS says");

}  // namespace key_rows

// The row of the key that satisfies `pred`; NO_KEY_ROW when none does.  Rows, not
// pointers, so that the lookups also hold in constant expressions of a sanitizer build.
const int NO_KEY_ROW = -1;

template <class Pred>
constexpr int find_pc_key_row(Pred pred) {
    for (size_t i = 0; i < sizeof PC_KEYS / sizeof PC_KEYS[0]; ++i)
        if (pred(PC_KEYS[i])) return int(i);
    return NO_KEY_ROW;
}

// The key that satisfies `pred`; null when none does.
template <class Pred>
const pc_key* find_pc_key(Pred pred) {
    int row = find_pc_key_row(pred);
    return row == NO_KEY_ROW ? nullptr : &PC_KEYS[row];
}

// The row of the key that types printable ASCII `c`, plain or with Shift.
constexpr int key_typing_row(char c) {
    return find_pc_key_row([c](const pc_key& k) {
        return k.types_character() && (k.plain_character() == c || k.shifted_character() == c);
    });
}

// The scan code of the key that types `c`, 0 when no key of the layout does.
constexpr uint8_t scan_of(char c) {
    int row = key_typing_row(c);
    return row == NO_KEY_ROW ? 0 : PC_KEYS[row].scan;
}

}  // namespace kel
