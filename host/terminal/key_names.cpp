// Terminal key forms to PC key words.
#include "host/terminal/key_names.h"

#include <iterator>

#include "pc/cp437.h"
#include "platform/pc_key_table.h"

namespace host {

namespace {

using kel::key_word;
using kel::pc_key;
using kel::PC_KEYS;
using kel::key_modifier;

bool is_alnum(uint8_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The modifier parameter's bits: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta); the kitty
// keyboard protocol also has 8 Super, 32 Meta, and Caps Lock and Num Lock above them.
struct modifiers {
    bool shift, alt, ctrl;
};

constexpr modifiers modifiers_of(uint32_t parameter) {
    uint32_t bits = parameter > 0 ? parameter - 1 : 0;
    return {(bits & 1) != 0, (bits & (2 | 8 | 32)) != 0, (bits & 4) != 0};
}

// Alt (or Meta) wins over Ctrl, and Ctrl over Shift, since a PC word holds only one.
key_modifier strongest(const modifiers& m) {
    if (m.alt) return key_modifier::alt;
    if (m.ctrl) return key_modifier::ctrl;
    if (m.shift) return key_modifier::shift;
    return key_modifier::none;
}

uint16_t with_modifier(const pc_key* k, uint32_t modifier) { return k ? k->word(strongest(modifiers_of(modifier))) : 0; }

// --- The table, indexed ----------------------------------------------------------------
//
// Every byte and every name a sequence can hold is looked up in the key table once,
// as the program is compiled, so that decoding a key is an index.

// The row of the key a terminal sends control byte `c` for, alone.
constexpr int key_sending(uint8_t c) {
    if (c == 0) return kel::NO_KEY_ROW;
    return kel::find_pc_key_row([c](const pc_key& k) { return k.sends[0] == c || k.sends[1] == c; });
}

constexpr int key_typing(uint8_t c) { return c >= 0x20 && c < 0x7F ? kel::key_typing_row(char(c)) : kel::NO_KEY_ROW; }

// The row of the key whose Ctrl word is the control character `c` (NUL is Ctrl-2's).
constexpr int key_with_control(uint8_t c) {
    return kel::find_pc_key_row(
        [c](const pc_key& k) { return k.types_character() && k.ctrl != 0 && kel::key_character(k.ctrl) == c; });
}

// One ASCII byte typed without Alt: the key that sends it, else (a control byte) Ctrl
// with the key whose control character it is, else (printable) the key that types
// it, with Shift or without.
constexpr uint16_t plain_rule(uint8_t c) {
    if (int row = key_sending(c); row != kel::NO_KEY_ROW) return PC_KEYS[row].normal;
    if (c < 0x20) {
        int row = key_with_control(c);
        return row == kel::NO_KEY_ROW ? 0 : PC_KEYS[row].ctrl;
    }
    int row = key_typing(c);
    if (row == kel::NO_KEY_ROW) return 0;
    const pc_key& k = PC_KEYS[row];
    return k.plain_character() == char(c) ? k.normal : k.shift;
}

// The Alt word of the key that sends or types `c`; the PC has none for Ctrl with Alt.
constexpr uint16_t alt_rule(uint8_t c) {
    int row = key_sending(c);
    if (row == kel::NO_KEY_ROW) row = key_typing(c);
    return row == kel::NO_KEY_ROW ? 0 : PC_KEYS[row].alt;
}

// Ctrl with the key that types `c`, as a terminal forms it: with a letter of either
// case or a character of @ to _, whose control character the PC key gives; 2, 6 and
// - stand for the @, ^ and _ above them.
constexpr uint16_t ctrl_rule(uint8_t c) {
    int row = key_typing(c);
    if (row == kel::NO_KEY_ROW) return 0;
    const pc_key& k = PC_KEYS[row];
    if (c >= 'a' && c <= 'z') c = uint8_t(c - 0x20);
    uint8_t above = uint8_t(k.shifted_character());
    if (k.plain_character() == char(c) && above >= '@' && above <= '_') c = above;
    return c >= '@' && c <= '_' ? k.ctrl : 0;
}

// What Shift makes of `c` on the US layout.
constexpr uint8_t shifted_rule(uint8_t c) {
    int row = key_typing(c);
    if (row == kel::NO_KEY_ROW || PC_KEYS[row].plain_character() != char(c)) return c;
    return uint8_t(PC_KEYS[row].shifted_character());
}

// Shift-Tab has a word of its own, whatever else is held.
constexpr uint16_t SHIFT_TAB = PC_KEYS[key_sending('\t')].shift;

const size_t ASCII = 0x80;
// ESC [ n ~ numbers run below this.
const size_t TILDES = 32;
static_assert(std::size(PC_KEYS) < 127, "a row of the key table fits an int8_t");

struct key_index {
    uint16_t plain[ASCII] = {};
    uint16_t alt[ASCII] = {};
    uint16_t ctrl[ASCII] = {};
    uint8_t shifted[ASCII] = {};
    // Rows of the key table by the final byte of ESC [ / ESC O, by the letter of
    // ESC O in the application keypad mode, by the Linux console's ESC [ [ letter,
    // and by the number of ESC [ n ~.
    int8_t final_row[ASCII] = {};
    int8_t keypad_row[ASCII] = {};
    int8_t linux_row[ASCII] = {};
    int8_t tilde_row[TILDES] = {};
};

constexpr key_index make_key_index() {
    key_index x;
    for (size_t c = 0; c < ASCII; ++c) {
        x.plain[c] = plain_rule(uint8_t(c));
        x.alt[c] = alt_rule(uint8_t(c));
        x.ctrl[c] = ctrl_rule(uint8_t(c));
        x.shifted[c] = shifted_rule(uint8_t(c));
        x.final_row[c] = x.keypad_row[c] = x.linux_row[c] = kel::NO_KEY_ROW;
    }
    for (size_t n = 0; n < TILDES; ++n) x.tilde_row[n] = kel::NO_KEY_ROW;
    for (size_t i = 0; i < std::size(PC_KEYS); ++i) {
        const pc_key& k = PC_KEYS[i];
        if (k.final) x.final_row[uint8_t(k.final)] = int8_t(i);
        if (k.keypad_final) x.keypad_row[uint8_t(k.keypad_final)] = int8_t(i);
        if (k.linux_final) x.linux_row[uint8_t(k.linux_final)] = int8_t(i);
        for (uint8_t n : k.tilde)
            if (n) x.tilde_row[n] = int8_t(i);
    }
    return x;
}

constexpr key_index INDEX = make_key_index();

const pc_key* row(int8_t i) { return i == kel::NO_KEY_ROW ? nullptr : &PC_KEYS[size_t(i)]; }

// --- Keys with a character -------------------------------------------------------------

// A key named by its character `code` (Unicode) with a modifier parameter.
uint16_t character_with_modifier(uint32_t code, uint32_t modifier) {
    modifiers m = modifiers_of(modifier);
    if (code >= 0x80) return m.alt || m.ctrl ? 0 : character_key_word(char32_t(code));
    uint8_t c = uint8_t(code);
    if (m.shift && c == '\t') return SHIFT_TAB;
    if (m.shift) c = INDEX.shifted[c];
    if (m.alt) return INDEX.alt[c];
    if (m.ctrl) return INDEX.ctrl[c];
    return INDEX.plain[c];
}

// --- Keys that escape sequences name ------------------------------------------------

// The key of a final letter shared by the CSI and SS3 forms.
const pc_key* letter_key(uint8_t final) { return final < ASCII ? row(INDEX.final_row[final]) : nullptr; }

// The key of ESC [ n ~.
const pc_key* tilde_key(uint32_t n) { return n < TILDES ? row(INDEX.tilde_row[n]) : nullptr; }

// The keypad in application mode (ESC O and a letter): its keys as a PC with Num Lock
// on gives them.
uint16_t keypad_word(uint8_t final) {
    const pc_key* k = final < ASCII ? row(INDEX.keypad_row[final]) : nullptr;
    return k ? k->keypad_word() : 0;
}

// The kitty keyboard protocol's numbers for the keys that have no character: the
// keypad's keys as Num Lock gives them, and as cursor keys.
uint16_t kitty_key_word(uint32_t code, uint32_t modifier) {
    if (const pc_key* k = kel::find_pc_key([code](const pc_key& k) { return k.kitty_keypad == code; }))
        return k->keypad_word();
    return with_modifier(kel::find_pc_key([code](const pc_key& k) { return k.kitty_cursor == code; }), modifier);
}

// The first of the private-use code points, where the kitty protocol numbers keys
// that have no character.
const uint32_t PRIVATE_USE_FIRST = 0xE000;
const uint32_t PRIVATE_USE_END = 0xF900;
// The event type the kitty protocol sends after the modifier (":3"): a key let go.
const uint32_t KEY_RELEASED = 3;
// modifyOtherKeys: CSI 27 ; modifier ; character ~.
const uint32_t MODIFY_OTHER_KEYS = 27;

}  // namespace

uint16_t ascii_key_word(uint8_t c) { return c < ASCII ? INDEX.plain[c] : 0; }

uint16_t alt_key_word(uint8_t c) { return c < ASCII ? INDEX.alt[c] : 0; }

uint16_t meta_key_word(uint8_t byte) {
    uint8_t c = byte & 0x7F;
    return is_alnum(c) ? alt_key_word(c) : 0;
}

// Scan code 0, as Alt and the keypad give such a character on a PC; 0 when the PC has
// no such character.
uint16_t character_key_word(char32_t c) {
    uint8_t byte = 0;
    return pc::cp437_from_unicode(c, byte) ? uint16_t(byte) : 0;
}

uint16_t csi_key_word(const input_sequence& s) {
    if (s.leader != 0 || s.intermediates || s.malformed) return 0;
    uint32_t modifier = s.at(1, 1);
    switch (s.final_byte) {
        case '~':
            if (s.count == 3 && s.at(0, 0) == MODIFY_OTHER_KEYS) return character_with_modifier(s.at(2, 0), modifier);
            if (s.count > 2 || s.sub[0] || s.sub[1]) return 0;
            return with_modifier(tilde_key(s.count == 0 ? 1 : s.value[0]), modifier);
        case 'u': {
            if (s.count > 3 || s.sub[1] == KEY_RELEASED) return 0;
            uint32_t code = s.at(0, 0);
            if (code >= PRIVATE_USE_FIRST && code < PRIVATE_USE_END) return kitty_key_word(code, modifier);
            return character_with_modifier(code, modifier);
        }
        case 'Z': return s.count <= 2 ? SHIFT_TAB : 0;
        default:
            if (s.count > 2 || s.sub[0] || s.sub[1]) return 0;
            return with_modifier(letter_key(s.final_byte), modifier);
    }
}

// Some terminals put the modifier alone before the letter: ESC O 5 A.
uint16_t ss3_key_word(const input_sequence& s) {
    if (s.leader != 0 || s.intermediates || s.malformed || s.count > 2 || s.sub[0] || s.sub[1]) return 0;
    uint32_t modifier = s.count > 0 ? s.at(s.count - 1, 1) : 1;
    uint16_t word = with_modifier(letter_key(s.final_byte), modifier);
    return word != 0 ? word : keypad_word(s.final_byte);
}

uint16_t linux_console_key_word(uint8_t letter) {
    const pc_key* k = letter < ASCII ? row(INDEX.linux_row[letter]) : nullptr;
    return k ? k->normal : 0;
}

}  // namespace host
