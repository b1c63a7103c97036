// PC key words to the keys of a terminal.
#include "host/child_keys.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "pc/cp437.h"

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

constexpr extended_key function(uint8_t scan, int number, VTermModifier modifier) {
    return {scan, VTermKey(VTERM_KEY_FUNCTION(number)), 0, modifier};
}

// Alt with the key that types `c` unshifted; a terminal sends ESC and `c`.
constexpr extended_key alt(uint8_t scan, char c) {
    return {scan, VTERM_KEY_NONE, char32_t(c), ALT};
}

// Sorted by scan code.  The Alt keys are those of the US keyboard's letter, digit and
// punctuation keys, the same the key decoder makes of ESC and a character.
constexpr extended_key EXTENDED_KEYS[] = {
    {0x03, VTERM_KEY_NONE, 0, PLAIN},  // Ctrl-2, the NUL character
    named(0x0E, VTERM_KEY_BACKSPACE, ALT),
    named(0x0F, VTERM_KEY_TAB, SHIFT),
    alt(0x10, 'q'), alt(0x11, 'w'), alt(0x12, 'e'), alt(0x13, 'r'), alt(0x14, 't'),
    alt(0x15, 'y'), alt(0x16, 'u'), alt(0x17, 'i'), alt(0x18, 'o'), alt(0x19, 'p'),
    alt(0x1A, '['), alt(0x1B, ']'),
    named(0x1C, VTERM_KEY_ENTER, ALT),
    alt(0x1E, 'a'), alt(0x1F, 's'), alt(0x20, 'd'), alt(0x21, 'f'), alt(0x22, 'g'),
    alt(0x23, 'h'), alt(0x24, 'j'), alt(0x25, 'k'), alt(0x26, 'l'), alt(0x27, ';'),
    alt(0x28, '\''), alt(0x29, '`'), alt(0x2B, '\\'),
    alt(0x2C, 'z'), alt(0x2D, 'x'), alt(0x2E, 'c'), alt(0x2F, 'v'), alt(0x30, 'b'),
    alt(0x31, 'n'), alt(0x32, 'm'), alt(0x33, ','), alt(0x34, '.'), alt(0x35, '/'),
    function(0x3B, 1, PLAIN), function(0x3C, 2, PLAIN), function(0x3D, 3, PLAIN),
    function(0x3E, 4, PLAIN), function(0x3F, 5, PLAIN), function(0x40, 6, PLAIN),
    function(0x41, 7, PLAIN), function(0x42, 8, PLAIN), function(0x43, 9, PLAIN),
    function(0x44, 10, PLAIN),
    named(0x47, VTERM_KEY_HOME, PLAIN), named(0x48, VTERM_KEY_UP, PLAIN),
    named(0x49, VTERM_KEY_PAGEUP, PLAIN), named(0x4B, VTERM_KEY_LEFT, PLAIN),
    named(0x4D, VTERM_KEY_RIGHT, PLAIN), named(0x4F, VTERM_KEY_END, PLAIN),
    named(0x50, VTERM_KEY_DOWN, PLAIN), named(0x51, VTERM_KEY_PAGEDOWN, PLAIN),
    named(0x52, VTERM_KEY_INS, PLAIN), named(0x53, VTERM_KEY_DEL, PLAIN),
    function(0x54, 1, SHIFT), function(0x55, 2, SHIFT), function(0x56, 3, SHIFT),
    function(0x57, 4, SHIFT), function(0x58, 5, SHIFT), function(0x59, 6, SHIFT),
    function(0x5A, 7, SHIFT), function(0x5B, 8, SHIFT), function(0x5C, 9, SHIFT),
    function(0x5D, 10, SHIFT),
    function(0x5E, 1, CTRL), function(0x5F, 2, CTRL), function(0x60, 3, CTRL),
    function(0x61, 4, CTRL), function(0x62, 5, CTRL), function(0x63, 6, CTRL),
    function(0x64, 7, CTRL), function(0x65, 8, CTRL), function(0x66, 9, CTRL),
    function(0x67, 10, CTRL),
    function(0x68, 1, ALT), function(0x69, 2, ALT), function(0x6A, 3, ALT),
    function(0x6B, 4, ALT), function(0x6C, 5, ALT), function(0x6D, 6, ALT),
    function(0x6E, 7, ALT), function(0x6F, 8, ALT), function(0x70, 9, ALT),
    function(0x71, 10, ALT),
    named(0x73, VTERM_KEY_LEFT, CTRL), named(0x74, VTERM_KEY_RIGHT, CTRL),
    named(0x75, VTERM_KEY_END, CTRL), named(0x76, VTERM_KEY_PAGEDOWN, CTRL),
    named(0x77, VTERM_KEY_HOME, CTRL),
    alt(0x78, '1'), alt(0x79, '2'), alt(0x7A, '3'), alt(0x7B, '4'), alt(0x7C, '5'),
    alt(0x7D, '6'), alt(0x7E, '7'), alt(0x7F, '8'), alt(0x80, '9'), alt(0x81, '0'),
    alt(0x82, '-'), alt(0x83, '='),
    named(0x84, VTERM_KEY_PAGEUP, CTRL),
    function(0x85, 11, PLAIN), function(0x86, 12, PLAIN), function(0x87, 11, SHIFT),
    function(0x88, 12, SHIFT), function(0x89, 11, CTRL), function(0x8A, 12, CTRL),
    function(0x8B, 11, ALT), function(0x8C, 12, ALT),
    named(0x8D, VTERM_KEY_UP, CTRL), named(0x91, VTERM_KEY_DOWN, CTRL),
    named(0x92, VTERM_KEY_INS, CTRL), named(0x93, VTERM_KEY_DEL, CTRL),
    named(0x97, VTERM_KEY_HOME, ALT), named(0x98, VTERM_KEY_UP, ALT),
    named(0x99, VTERM_KEY_PAGEUP, ALT), named(0x9B, VTERM_KEY_LEFT, ALT),
    named(0x9D, VTERM_KEY_RIGHT, ALT), named(0x9F, VTERM_KEY_END, ALT),
    named(0xA0, VTERM_KEY_DOWN, ALT), named(0xA1, VTERM_KEY_PAGEDOWN, ALT),
    named(0xA2, VTERM_KEY_INS, ALT), named(0xA3, VTERM_KEY_DEL, ALT),
    named(0xA5, VTERM_KEY_TAB, ALT),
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
        case 0x1C0D:
        case 0xE00D: return VTERM_KEY_ENTER;  // main and keypad Enter
        case 0x0E08: return VTERM_KEY_BACKSPACE;
        case 0x0F09: return VTERM_KEY_TAB;
        case 0x011B: return VTERM_KEY_ESCAPE;
        default: return VTERM_KEY_NONE;
    }
}

}  // namespace

bool send_key_word(VTerm* vt, uint16_t key_word) {
    uint8_t scan = uint8_t(key_word >> 8);
    uint8_t c = uint8_t(key_word);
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
