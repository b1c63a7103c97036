// PC key words to the keys of a terminal.
#include "host/child_keys.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "pc/cp437.h"
#include "platform/pc_keys.h"

namespace host {

namespace {

// An extended key (character 00h, or E0h for the enhanced keyboard's own keys): the
// terminal key its scan code stands for, or the character it types with Alt.
struct extended_key {
    uint8_t scan;
    VTermKey key;  // VTERM_KEY_NONE: the key is `character` with `modifier`
    char32_t character;
    VTermModifier modifier;
};

constexpr VTermModifier PLAIN = VTERM_MOD_NONE;
constexpr VTermModifier SHIFT = VTERM_MOD_SHIFT;
constexpr VTermModifier CTRL = VTERM_MOD_CTRL;
constexpr VTermModifier ALT = VTERM_MOD_ALT;

constexpr extended_key named(uint8_t scan, VTermKey key, VTermModifier modifier) {
    return {scan, key, 0, modifier};
}

// F1 to F12, `number` counting from 1, from the scan code of F1 with that modifier.
constexpr extended_key function(uint8_t first, int number, VTermModifier modifier) {
    return {uint8_t(first + (number <= 10 ? number - 1 : number - 11)), VTermKey(VTERM_KEY_FUNCTION(number)), 0,
            modifier};
}

// Alt with the key that types `c` unshifted; a terminal sends ESC and `c`.
constexpr extended_key alt(char c) { return {kel::scan_of(c), VTERM_KEY_NONE, char32_t(c), ALT}; }

// Alt with a key of the digit row, which the BIOS gives scan codes of their own.
constexpr extended_key alt_digit_row(char c) {
    return {uint8_t(kel::scan::ALT_1 + kel::scan_of(c) - kel::scan_of('1')), VTERM_KEY_NONE, char32_t(c), ALT};
}

// Sorted by scan code.  The Alt keys are those of the US keyboard's letter, digit and
// punctuation keys, the same the key decoder makes of ESC and a character.
namespace scan = kel::scan;
constexpr extended_key EXTENDED_KEYS[] = {
    {kel::scan_of('2'), VTERM_KEY_NONE, 0, PLAIN},  // Ctrl-2, the NUL character
    named(scan::BACKSPACE, VTERM_KEY_BACKSPACE, ALT),
    named(scan::TAB, VTERM_KEY_TAB, SHIFT),
    alt('q'), alt('w'), alt('e'), alt('r'), alt('t'), alt('y'), alt('u'), alt('i'), alt('o'), alt('p'),
    alt('['), alt(']'),
    named(scan::RETURN, VTERM_KEY_ENTER, ALT),
    alt('a'), alt('s'), alt('d'), alt('f'), alt('g'), alt('h'), alt('j'), alt('k'), alt('l'), alt(';'),
    alt('\''), alt('`'), alt('\\'),
    alt('z'), alt('x'), alt('c'), alt('v'), alt('b'), alt('n'), alt('m'), alt(','), alt('.'), alt('/'),
    function(scan::F1, 1, PLAIN), function(scan::F1, 2, PLAIN), function(scan::F1, 3, PLAIN),
    function(scan::F1, 4, PLAIN), function(scan::F1, 5, PLAIN), function(scan::F1, 6, PLAIN),
    function(scan::F1, 7, PLAIN), function(scan::F1, 8, PLAIN), function(scan::F1, 9, PLAIN),
    function(scan::F1, 10, PLAIN),
    named(scan::HOME, VTERM_KEY_HOME, PLAIN), named(scan::UP, VTERM_KEY_UP, PLAIN),
    named(scan::PG_UP, VTERM_KEY_PAGEUP, PLAIN), named(scan::LEFT, VTERM_KEY_LEFT, PLAIN),
    named(scan::RIGHT, VTERM_KEY_RIGHT, PLAIN), named(scan::END, VTERM_KEY_END, PLAIN),
    named(scan::DOWN, VTERM_KEY_DOWN, PLAIN), named(scan::PG_DN, VTERM_KEY_PAGEDOWN, PLAIN),
    named(scan::INSERT, VTERM_KEY_INS, PLAIN), named(scan::DELETE, VTERM_KEY_DEL, PLAIN),
    function(scan::SHIFT_F1, 1, SHIFT), function(scan::SHIFT_F1, 2, SHIFT), function(scan::SHIFT_F1, 3, SHIFT),
    function(scan::SHIFT_F1, 4, SHIFT), function(scan::SHIFT_F1, 5, SHIFT), function(scan::SHIFT_F1, 6, SHIFT),
    function(scan::SHIFT_F1, 7, SHIFT), function(scan::SHIFT_F1, 8, SHIFT), function(scan::SHIFT_F1, 9, SHIFT),
    function(scan::SHIFT_F1, 10, SHIFT),
    function(scan::CTRL_F1, 1, CTRL), function(scan::CTRL_F1, 2, CTRL), function(scan::CTRL_F1, 3, CTRL),
    function(scan::CTRL_F1, 4, CTRL), function(scan::CTRL_F1, 5, CTRL), function(scan::CTRL_F1, 6, CTRL),
    function(scan::CTRL_F1, 7, CTRL), function(scan::CTRL_F1, 8, CTRL), function(scan::CTRL_F1, 9, CTRL),
    function(scan::CTRL_F1, 10, CTRL),
    function(scan::ALT_F1, 1, ALT), function(scan::ALT_F1, 2, ALT), function(scan::ALT_F1, 3, ALT),
    function(scan::ALT_F1, 4, ALT), function(scan::ALT_F1, 5, ALT), function(scan::ALT_F1, 6, ALT),
    function(scan::ALT_F1, 7, ALT), function(scan::ALT_F1, 8, ALT), function(scan::ALT_F1, 9, ALT),
    function(scan::ALT_F1, 10, ALT),
    named(scan::CTRL_LEFT, VTERM_KEY_LEFT, CTRL), named(scan::CTRL_RIGHT, VTERM_KEY_RIGHT, CTRL),
    named(scan::CTRL_END, VTERM_KEY_END, CTRL), named(scan::CTRL_PG_DN, VTERM_KEY_PAGEDOWN, CTRL),
    named(scan::CTRL_HOME, VTERM_KEY_HOME, CTRL),
    alt_digit_row('1'), alt_digit_row('2'), alt_digit_row('3'), alt_digit_row('4'), alt_digit_row('5'),
    alt_digit_row('6'), alt_digit_row('7'), alt_digit_row('8'), alt_digit_row('9'), alt_digit_row('0'),
    alt_digit_row('-'), alt_digit_row('='),
    named(scan::CTRL_PG_UP, VTERM_KEY_PAGEUP, CTRL),
    function(scan::F11, 11, PLAIN), function(scan::F11, 12, PLAIN), function(scan::SHIFT_F11, 11, SHIFT),
    function(scan::SHIFT_F11, 12, SHIFT), function(scan::CTRL_F11, 11, CTRL), function(scan::CTRL_F11, 12, CTRL),
    function(scan::ALT_F11, 11, ALT), function(scan::ALT_F11, 12, ALT),
    named(scan::CTRL_UP, VTERM_KEY_UP, CTRL), named(scan::CTRL_DOWN, VTERM_KEY_DOWN, CTRL),
    named(scan::CTRL_INSERT, VTERM_KEY_INS, CTRL), named(scan::CTRL_DELETE, VTERM_KEY_DEL, CTRL),
    named(scan::ALT_HOME, VTERM_KEY_HOME, ALT), named(scan::ALT_UP, VTERM_KEY_UP, ALT),
    named(scan::ALT_PG_UP, VTERM_KEY_PAGEUP, ALT), named(scan::ALT_LEFT, VTERM_KEY_LEFT, ALT),
    named(scan::ALT_RIGHT, VTERM_KEY_RIGHT, ALT), named(scan::ALT_END, VTERM_KEY_END, ALT),
    named(scan::ALT_DOWN, VTERM_KEY_DOWN, ALT), named(scan::ALT_PG_DN, VTERM_KEY_PAGEDOWN, ALT),
    named(scan::ALT_INSERT, VTERM_KEY_INS, ALT), named(scan::ALT_DELETE, VTERM_KEY_DEL, ALT),
    named(scan::ALT_TAB, VTERM_KEY_TAB, ALT),
};

constexpr bool sorted_by_scan() {
    for (size_t i = 1; i < std::size(EXTENDED_KEYS); ++i)
        if (EXTENDED_KEYS[i - 1].scan >= EXTENDED_KEYS[i].scan) return false;
    return true;
}
static_assert(sorted_by_scan(), "EXTENDED_KEYS must be sorted by scan code, once each");

const extended_key* find_extended(uint8_t scan) {
    const extended_key* end = std::end(EXTENDED_KEYS);
    const extended_key* k = std::lower_bound(
        std::begin(EXTENDED_KEYS), end, scan,
        [](const extended_key& e, uint8_t s) { return e.scan < s; });
    return k != end && k->scan == scan ? k : nullptr;
}

bool send_extended(VTerm* vt, uint8_t scan) {
    const extended_key* k = find_extended(scan);
    if (k == nullptr) return false;
    if (k->key == VTERM_KEY_NONE)
        vterm_keyboard_unichar(vt, k->character, k->modifier);
    else
        vterm_keyboard_key(vt, k->key, k->modifier);
    return true;
}

// The control characters that are keys of a terminal of their own; the others are
// sent as their byte.
VTermKey control_key(uint16_t key_word) {
    switch (key_word) {
        case kel::key_word(kel::scan::RETURN, 0x0D):
        case kel::key_word(kel::scan::KEYPAD_ENTER, 0x0D): return VTERM_KEY_ENTER;  // main and keypad Enter
        case kel::key_word(kel::scan::BACKSPACE, 0x08): return VTERM_KEY_BACKSPACE;
        case kel::key_word(kel::scan::TAB, 0x09): return VTERM_KEY_TAB;
        case kel::key_word(kel::scan::ESC, 0x1B): return VTERM_KEY_ESCAPE;
        default: return VTERM_KEY_NONE;
    }
}

}  // namespace

bool send_key_word(VTerm* vt, uint16_t key_word) {
    uint8_t scan = kel::key_scan(key_word);
    uint8_t c = kel::key_character(key_word);
    // E0h with scan code 0 is the character alpha, typed on the keypad with Alt.
    if (c == 0x00 || (c == 0xE0 && scan != 0)) return send_extended(vt, scan);
    if (c >= 0x80) {
        vterm_keyboard_unichar(vt, pc::cp437_to_unicode(c), PLAIN);
        return true;
    }
    if (c >= 0x20 && c <= 0x7E) {
        vterm_keyboard_unichar(vt, c, PLAIN);
        return true;
    }
    VTermKey key = control_key(key_word);
    if (key != VTERM_KEY_NONE)
        vterm_keyboard_key(vt, key, PLAIN);
    else
        vterm_keyboard_unichar(vt, c, PLAIN);  // a character below 80h goes out as its byte
    return true;
}

}  // namespace host
