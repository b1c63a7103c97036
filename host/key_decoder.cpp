// Terminal input bytes to PC key words.
#include "host/key_decoder.h"

#include <cstring>

#include "pc/cp437.h"
#include "platform/pc_keys.h"

namespace host {

namespace {

const uint8_t ESC = 0x1B;
const uint16_t ESC_WORD = kel::key_word(kel::scan::ESC, ESC);

// The outcome of looking at held bytes: a key of `length` bytes, or a need for more.
struct decoded {
    bool complete = false;
    uint16_t word = 0;
    size_t length = 0;
};

const decoded NEED_MORE = {};

decoded key(uint16_t word, size_t length) { return {true, word, length}; }

// --- Plain keys ---------------------------------------------------------------------

using kel::key_word;
using kel::scan_of;
namespace scan = kel::scan;

bool is_alnum(uint8_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The key word of one ASCII byte typed without Alt.
uint16_t ascii_word(uint8_t c) {
    switch (c) {
        case 0x00: return key_word(scan_of('2'));  // Ctrl-@ is Ctrl-2
        case 0x08:
        case 0x7F: return key_word(scan::BACKSPACE, 0x08);
        case 0x09: return key_word(scan::TAB, 0x09);
        case 0x0A:
        case 0x0D: return key_word(scan::RETURN, 0x0D);
        case ESC: return ESC_WORD;
        case 0x1C: return key_word(scan_of('\\'), 0x1C);  // Ctrl-backslash
        case 0x1D: return key_word(scan_of(']'), 0x1D);    // Ctrl-]
        case 0x1E: return key_word(scan_of('6'), 0x1E);    // Ctrl-^ is Ctrl-6
        case 0x1F: return key_word(scan_of('-'), 0x1F);    // Ctrl-_ is Ctrl-minus
        default: break;
    }
    if (c < 0x20) return key_word(scan_of(char(c + 0x60)), c);  // Ctrl-letter
    return key_word(scan_of(char(c)), c);
}

// The key word of Alt held with the key that types ASCII `c`: char 0 and, for the
// digit row, the BIOS's own Alt scan codes from scan::ALT_1.
uint16_t alt_word(uint8_t c) {
    switch (c) {
        case 0x08:
        case 0x7F: return key_word(scan::BACKSPACE);
        case 0x09: return key_word(scan::ALT_TAB);
        case 0x0A:
        case 0x0D: return key_word(scan::RETURN);
        case ' ': return key_word(scan::SPACE, ' ');  // the BIOS gives Alt-Space as a plain space
        default: break;
    }
    uint8_t code = scan_of(char(c));
    if (code >= scan_of('1') && code <= scan_of('=')) return key_word(uint8_t(scan::ALT_1 + code - scan_of('1')));
    return key_word(code);  // 0 for control bytes: Ctrl-Alt keys give nothing
}

// A high byte taken as a set eighth bit: Alt with the ASCII key below it.
uint16_t meta_word(uint8_t byte) {
    uint8_t c = byte & 0x7F;
    return is_alnum(c) ? alt_word(c) : 0;
}

// --- UTF-8 --------------------------------------------------------------------------

// Length of the UTF-8 sequence that `lead` starts; 0 when it starts none.
size_t utf8_length(uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether `byte` may stand at `index` of a sequence led by `lead`.  The second byte's
// narrower ranges shut out overlong forms, surrogates and code points past 10FFFFh.
bool utf8_follows(uint8_t lead, size_t index, uint8_t byte) {
    uint8_t low = 0x80, high = 0xBF;
    if (index == 1) {
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    return byte >= low && byte <= high;
}

char32_t utf8_decode(const uint8_t* b, size_t length) {
    char32_t c = b[0] & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) c = c << 6 | (b[i] & 0x3F);
    return c;
}

// A typed character outside ASCII: its code page 437 byte with scan code 0, as Alt and
// the keypad give it on a PC; 0 when the PC has no such character.
uint16_t cp437_word(char32_t c) {
    uint8_t byte = 0;
    return pc::cp437_from_unicode(c, byte) ? uint16_t(byte) : 0;
}

// Held bytes starting with a byte of 80h or more: a UTF-8 character, or else a lone
// byte with the eighth bit set for Alt.  Bytes after a broken sequence are looked at
// again on their own.
decoded decode_high(const uint8_t* b, size_t n, bool at_end) {
    size_t length = utf8_length(b[0]);
    if (length == 0) return key(meta_word(b[0]), 1);
    for (size_t i = 1; i < n && i < length; ++i)
        if (!utf8_follows(b[0], i, b[i])) return key(meta_word(b[0]), 1);
    if (n < length) return at_end ? key(meta_word(b[0]), 1) : NEED_MORE;
    return key(cp437_word(utf8_decode(b, length)), length);
}

// Held bytes that do not start with ESC.
decoded decode_plain(const uint8_t* b, size_t n, bool at_end) {
    if (b[0] < 0x80) return key(ascii_word(b[0]), 1);
    return decode_high(b, n, at_end);
}

// --- Escape sequences ---------------------------------------------------------------

// The keys that escape sequences name, with their words alone and with Shift, Ctrl
// and Alt as the enhanced keyboard gives them.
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

// A key with the terminal's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
// Alt (or Meta) wins over Ctrl, and Ctrl over Shift, since a PC word holds only one.
uint16_t with_modifier(const special_key& k, unsigned modifier) {
    unsigned bits = modifier > 0 ? modifier - 1 : 0;
    if (bits & (2 | 8)) return k.alt;
    if (bits & 4) return k.ctrl;
    if (bits & 1) return k.shift;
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
special_key tilde_key(unsigned n) {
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

// Up to two numeric parameters ("5", "1;3"); false for any other form (private
// markers, sub-parameters, more parameters), which names no key here.
struct parameters {
    unsigned value[2] = {1, 1};
    size_t count = 0;
};

bool read_parameters(const uint8_t* p, size_t n, parameters& out) {
    if (n == 0) return true;
    unsigned value = 0;
    out.count = 1;
    for (size_t i = 0; i < n; ++i) {
        if (p[i] == ';') {
            if (out.count == 2) return false;
            out.value[0] = value;
            value = 0;
            out.count = 2;
        } else if (p[i] >= '0' && p[i] <= '9') {
            if (value < 1000) value = value * 10 + (p[i] - '0');
        } else {
            return false;
        }
    }
    out.value[out.count - 1] = value;
    return true;
}

// ESC [ parameters final.
uint16_t csi_word(const uint8_t* p, size_t n, uint8_t final) {
    parameters params;
    if (!read_parameters(p, n, params)) return 0;
    unsigned modifier = params.count == 2 ? params.value[1] : 1;
    if (final == '~') return with_modifier(tilde_key(params.value[0]), modifier);
    if (final == 'Z') return key_word(scan::TAB);  // Shift-Tab
    return with_modifier(letter_key(final), modifier);
}

// ESC O parameters final; some terminals put the modifier alone before the letter.
uint16_t ss3_word(const uint8_t* p, size_t n, uint8_t final) {
    parameters params;
    if (!read_parameters(p, n, params)) return 0;
    unsigned modifier = params.count > 0 ? params.value[params.count - 1] : 1;
    uint16_t word = with_modifier(letter_key(final), modifier);
    return word != 0 ? word : keypad_word(final);
}

bool is_parameter_or_intermediate(uint8_t c) { return c >= 0x20 && c <= 0x3F; }
bool is_final(uint8_t c) { return c >= 0x40 && c <= 0x7E; }

// An X10 mouse report, ESC [ M and three raw bytes.
const size_t MOUSE_REPORT_LENGTH = 6;

// Held bytes ESC [ ... or ESC O ...: one key for the whole sequence, whatever it names.
decoded decode_sequence(const uint8_t* b, size_t n, bool at_end) {
    uint8_t intro = b[1];
    if (n == 2) return at_end ? key(alt_word(intro), 2) : NEED_MORE;
    if (intro == '[' && b[2] == '[') {  // the Linux console's F1-F5: ESC [ [ A-E
        if (n == 3) return at_end ? key(0, 3) : NEED_MORE;
        if (!is_final(b[3])) return key(0, 3);
        return key(b[3] >= 'A' && b[3] <= 'E' ? function_key(b[3] - 'A' + 1).plain : 0, 4);
    }
    size_t i = 2;
    while (i < n && is_parameter_or_intermediate(b[i])) ++i;
    if (i == n) return at_end ? key(0, n) : NEED_MORE;
    uint8_t final = b[i];
    // A byte that cannot be in a sequence ends it unfinished; that byte is a key of its own.
    if (!is_final(final)) return key(i == 2 ? alt_word(intro) : 0, i);
    if (intro == '[' && final == 'M' && i == 2) {
        if (n < MOUSE_REPORT_LENGTH) return at_end ? key(0, n) : NEED_MORE;
        return key(0, MOUSE_REPORT_LENGTH);
    }
    uint16_t word = intro == '[' ? csi_word(b + 2, i - 2, final) : ss3_word(b + 2, i - 2, final);
    return key(word, i + 1);
}

// Held bytes starting with ESC: the ESC key, a sequence, or Alt with the key after it.
decoded decode_escape(const uint8_t* b, size_t n, bool at_end) {
    if (n == 1) return at_end ? key(ESC_WORD, 1) : NEED_MORE;
    if (b[1] == ESC) return key(ESC_WORD, 1);  // the second ESC may start a sequence
    if (b[1] == '[' || b[1] == 'O') return decode_sequence(b, n, at_end);
    decoded inner = decode_plain(b + 1, n - 1, at_end);
    if (!inner.complete) return NEED_MORE;
    // Alt goes with ASCII keys only; a PC has no Alt for other characters.
    uint16_t word = b[1] < 0x80 ? alt_word(b[1]) : 0;
    return key(word, inner.length + 1);
}

decoded decode(const uint8_t* b, size_t n, bool at_end) {
    return b[0] == ESC ? decode_escape(b, n, at_end) : decode_plain(b, n, at_end);
}

}  // namespace

void key_decoder::feed(uint8_t byte) {
    if (skipping_) {
        if (is_parameter_or_intermediate(byte)) return;
        skipping_ = false;
        if (is_final(byte)) return;  // the cut sequence's last byte
    }
    held_[held_length_++] = byte;
    decode_held(false);
    if (held_length_ == KEY_BYTES_MAX) {  // still unfinished: no key is this long
        emit(0, held_length_);
        skipping_ = true;
    }
}

bool key_decoder::pending() const { return held_length_ > 0 || skipping_; }

void key_decoder::timeout() {
    skipping_ = false;
    decode_held(true);
}

bool key_decoder::next(terminal_key& key) {
    if (keys_.size() == 0) return false;
    key = keys_[0];
    keys_.drop(1);
    return true;
}

void key_decoder::decode_held(bool at_end) {
    while (held_length_ > 0) {
        decoded d = decode(held_, held_length_, at_end);
        if (!d.complete) return;
        emit(d.word, d.length);
    }
}

// Makes a key of the first `length` held bytes and keeps the rest held.
void key_decoder::emit(uint16_t word, size_t length) {
    terminal_key k;
    k.word = word;
    k.length = uint8_t(length);
    std::memcpy(k.bytes, held_, length);
    keys_.push(k);
    held_length_ -= length;
    std::memmove(held_, held_ + length, held_length_);
}

}  // namespace host
