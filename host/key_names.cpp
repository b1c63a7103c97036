// Terminal key forms to PC key words.
#include "host/key_names.h"

#include "pc/cp437.h"
#include "platform/pc_keys.h"

namespace host {

namespace {

using kel::key_word;
using kel::scan_of;
namespace scan = kel::scan;

const uint8_t ESC = 0x1B;

bool is_alnum(uint8_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// --- Keys with a character -------------------------------------------------------------

// The modifier parameter's bits: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta); the kitty
// keyboard protocol also has 8 Super, 32 Meta, and Caps Lock and Num Lock above them.
struct modifiers {
    bool shift, alt, ctrl;
};

modifiers modifiers_of(uint32_t parameter) {
    uint32_t bits = parameter > 0 ? parameter - 1 : 0;
    return {(bits & 1) != 0, (bits & (2 | 8 | 32)) != 0, (bits & 4) != 0};
}

// What Shift makes of ASCII `c` on the US layout.
uint8_t shifted(uint8_t c) {
    for (const kel::layout_key& k : kel::US_LAYOUT)
        if (k.plain == char(c)) return uint8_t(k.shifted);
    return c;
}

// Ctrl with the key that types ASCII `c`: the control characters a PC keyboard gives.
uint16_t ctrl_word(uint8_t c) {
    if (c >= 'a' && c <= 'z') c = uint8_t(c - 0x20);
    if (c == '2' || c == '@') return key_word(scan_of('2'));
    if (c == '6') c = '^';
    if (c == '-') c = '_';
    if (c >= 'A' && c <= '_') return key_word(scan_of(char(c)), uint8_t(c & 0x1F));
    return 0;
}

// A key named by its character `code` (Unicode) with a modifier parameter.
uint16_t character_with_modifier(uint32_t code, uint32_t modifier) {
    modifiers m = modifiers_of(modifier);
    if (code >= 0x80) return m.alt || m.ctrl ? 0 : character_key_word(char32_t(code));
    uint8_t c = uint8_t(code);
    if (m.shift && c == '\t') return key_word(scan::TAB);  // Shift-Tab
    if (m.shift) c = shifted(c);
    if (m.alt) return alt_key_word(c);
    if (m.ctrl) return ctrl_word(c);
    return ascii_key_word(c);
}

// --- Keys that escape sequences name ------------------------------------------------

// A key with its words alone and with Shift, Ctrl and Alt as the enhanced keyboard
// gives them.
struct special_key {
    uint16_t plain, shift, ctrl, alt;
};

constexpr special_key extended(uint8_t plain, uint8_t shift, uint8_t ctrl, uint8_t alt) {
    return {key_word(plain), key_word(shift), key_word(ctrl), key_word(alt)};
}

const special_key HOME = extended(scan::HOME, scan::HOME, scan::CTRL_HOME, scan::ALT_HOME);
const special_key UP = extended(scan::UP, scan::UP, scan::CTRL_UP, scan::ALT_UP);
const special_key PGUP = extended(scan::PG_UP, scan::PG_UP, scan::CTRL_PG_UP, scan::ALT_PG_UP);
const special_key LEFT = extended(scan::LEFT, scan::LEFT, scan::CTRL_LEFT, scan::ALT_LEFT);
const special_key RIGHT = extended(scan::RIGHT, scan::RIGHT, scan::CTRL_RIGHT, scan::ALT_RIGHT);
const special_key END = extended(scan::END, scan::END, scan::CTRL_END, scan::ALT_END);
const special_key DOWN = extended(scan::DOWN, scan::DOWN, scan::CTRL_DOWN, scan::ALT_DOWN);
const special_key PGDN = extended(scan::PG_DN, scan::PG_DN, scan::CTRL_PG_DN, scan::ALT_PG_DN);
const special_key INSERT = extended(scan::INSERT, scan::INSERT, scan::CTRL_INSERT, scan::ALT_INSERT);
const special_key DELETE = extended(scan::DELETE, scan::DELETE, scan::CTRL_DELETE, scan::ALT_DELETE);
const special_key F11 = extended(scan::F11, scan::SHIFT_F11, scan::CTRL_F11, scan::ALT_F11);
const special_key F12 = extended(scan::F12, scan::SHIFT_F12, scan::CTRL_F12, scan::ALT_F12);
const special_key NONE = {0, 0, 0, 0};

// F1-F10, `number` counting from 1, alone and with Shift, Ctrl and Alt.
special_key function_key(int number) {
    if (number == 11) return F11;
    if (number == 12) return F12;
    uint8_t i = uint8_t(number - 1);
    return extended(uint8_t(scan::F1 + i), uint8_t(scan::SHIFT_F1 + i), uint8_t(scan::CTRL_F1 + i),
                    uint8_t(scan::ALT_F1 + i));
}

// Alt (or Meta) wins over Ctrl, and Ctrl over Shift, since a PC word holds only one.
uint16_t with_modifier(const special_key& k, uint32_t modifier) {
    modifiers m = modifiers_of(modifier);
    if (m.alt) return k.alt;
    if (m.ctrl) return k.ctrl;
    if (m.shift) return k.shift;
    return k.plain;
}

// The key of a final letter shared by the CSI and SS3 forms.
special_key letter_key(uint8_t final) {
    switch (final) {
        case 'A': return UP;
        case 'B': return DOWN;
        case 'C': return RIGHT;
        case 'D': return LEFT;
        case 'H': return HOME;
        case 'F': return END;
        case 'P': return function_key(1);
        case 'Q': return function_key(2);
        case 'R': return function_key(3);
        case 'S': return function_key(4);
        default: return NONE;
    }
}

// The key of ESC [ n ~.
special_key tilde_key(uint32_t n) {
    switch (n) {
        case 1:
        case 7: return HOME;
        case 2: return INSERT;
        case 3: return DELETE;
        case 4:
        case 8: return END;
        case 5: return PGUP;
        case 6: return PGDN;
        case 11: case 12: case 13: case 14: case 15: return function_key(int(n) - 10);
        case 17: case 18: case 19: case 20: case 21: return function_key(int(n) - 11);
        case 23: return F11;
        case 24: return F12;
        default: return NONE;
    }
}

// The keypad in application mode (ESC O and a letter): its keys as a PC with Num Lock
// on gives them.
uint16_t keypad_word(uint8_t final) {
    static const uint8_t DIGIT_KEYS[10] = {scan::INSERT, scan::END,   scan::DOWN,  scan::PG_DN, scan::LEFT,
                                           scan::KEYPAD_5, scan::RIGHT, scan::HOME, scan::UP,  scan::PG_UP};
    if (final >= 'p' && final <= 'y') return key_word(DIGIT_KEYS[final - 'p'], uint8_t('0' + final - 'p'));
    switch (final) {
        case 'M': return key_word(scan::RETURN, 0x0D);
        case 'j': return key_word(scan::KEYPAD_STAR, '*');
        case 'k': return key_word(scan::KEYPAD_PLUS, '+');
        case 'm': return key_word(scan::KEYPAD_MINUS, '-');
        case 'n': return key_word(scan::DELETE, '.');
        case 'o': return key_word(scan_of('/'), '/');
        default: return 0;
    }
}

// The kitty keyboard protocol's numbers for the keys that have no character, from
// the keypad's 0 on: the keypad, as the SS3 letter it sends in application mode, then
// its cursor block.
const uint32_t KITTY_KEYPAD_0 = 57399;
const char KITTY_KEYPAD_LETTERS[] = "pqrstuvwxynojmkM";  // 0-9 . / * - + Enter
const uint32_t KITTY_KEYPAD_LEFT = 57417;

uint16_t kitty_key_word(uint32_t code, uint32_t modifier) {
    static const special_key* const KEYPAD_BLOCK[] = {&LEFT, &RIGHT, &UP, &DOWN, &PGUP, &PGDN, &HOME, &END, &INSERT, &DELETE};
    if (code >= KITTY_KEYPAD_0 && code < KITTY_KEYPAD_0 + sizeof KITTY_KEYPAD_LETTERS - 1)
        return keypad_word(uint8_t(KITTY_KEYPAD_LETTERS[code - KITTY_KEYPAD_0]));
    if (code >= KITTY_KEYPAD_LEFT && code < KITTY_KEYPAD_LEFT + 10)
        return with_modifier(*KEYPAD_BLOCK[code - KITTY_KEYPAD_LEFT], modifier);
    return 0;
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

uint16_t ascii_key_word(uint8_t c) {
    switch (c) {
        case 0x00: return key_word(scan_of('2'));  // Ctrl-@ is Ctrl-2
        case 0x08:
        case 0x7F: return key_word(scan::BACKSPACE, 0x08);
        case 0x09: return key_word(scan::TAB, 0x09);
        case 0x0A:
        case 0x0D: return key_word(scan::RETURN, 0x0D);
        case ESC: return key_word(scan::ESC, ESC);
        case 0x1C: return key_word(scan_of('\\'), 0x1C);  // Ctrl-backslash
        case 0x1D: return key_word(scan_of(']'), 0x1D);    // Ctrl-]
        case 0x1E: return key_word(scan_of('6'), 0x1E);    // Ctrl-^ is Ctrl-6
        case 0x1F: return key_word(scan_of('-'), 0x1F);    // Ctrl-_ is Ctrl-minus
        default: break;
    }
    if (c < 0x20) return key_word(scan_of(char(c + 0x60)), c);  // Ctrl-letter
    if (c >= 0x80) return 0;
    return key_word(scan_of(char(c)), c);
}

// Char 0 and, for the digit row, the BIOS's own Alt scan codes from scan::ALT_1.
uint16_t alt_key_word(uint8_t c) {
    switch (c) {
        case 0x08:
        case 0x7F: return key_word(scan::BACKSPACE);
        case 0x09: return key_word(scan::ALT_TAB);
        case 0x0A:
        case 0x0D: return key_word(scan::RETURN);
        case ' ': return key_word(scan::SPACE, ' ');  // the BIOS gives Alt-Space as a plain space
        default: break;
    }
    if (c >= 0x80) return 0;
    uint8_t code = scan_of(char(c));
    if (code >= scan_of('1') && code <= scan_of('=')) return key_word(uint8_t(scan::ALT_1 + code - scan_of('1')));
    return key_word(code);  // 0 for control bytes: Ctrl-Alt keys give nothing
}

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
        case 'Z': return s.count <= 2 ? key_word(scan::TAB) : 0;  // Shift-Tab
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
    return letter >= 'A' && letter <= 'E' ? function_key(letter - 'A' + 1).plain : 0;
}

}  // namespace host
