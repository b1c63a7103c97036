// PC key words to the keys of a terminal.
#include "host/session/child_keys.h"

#include "pc/cp437.h"
#include "platform/pc_key_table.h"

namespace host {

namespace {

using kel::key_modifier;
using kel::pc_key;
using kel::terminal_key;

VTermModifier vterm_modifier(key_modifier m) {
    switch (m) {
        case key_modifier::shift: return VTERM_MOD_SHIFT;
        case key_modifier::ctrl: return VTERM_MOD_CTRL;
        case key_modifier::alt: return VTERM_MOD_ALT;
        default: return VTERM_MOD_NONE;
    }
}

VTermKey vterm_key(terminal_key name) {
    if (name >= terminal_key::f1 && name <= terminal_key::f12)
        return VTermKey(VTERM_KEY_FUNCTION(int(name) - int(terminal_key::f1) + 1));
    switch (name) {
        case terminal_key::enter: return VTERM_KEY_ENTER;
        case terminal_key::tab: return VTERM_KEY_TAB;
        case terminal_key::backspace: return VTERM_KEY_BACKSPACE;
        case terminal_key::escape: return VTERM_KEY_ESCAPE;
        case terminal_key::up: return VTERM_KEY_UP;
        case terminal_key::down: return VTERM_KEY_DOWN;
        case terminal_key::left: return VTERM_KEY_LEFT;
        case terminal_key::right: return VTERM_KEY_RIGHT;
        case terminal_key::home: return VTERM_KEY_HOME;
        case terminal_key::end: return VTERM_KEY_END;
        case terminal_key::insert: return VTERM_KEY_INS;
        case terminal_key::delete_key: return VTERM_KEY_DEL;
        case terminal_key::page_up: return VTERM_KEY_PAGEUP;
        case terminal_key::page_down: return VTERM_KEY_PAGEDOWN;
        default: return VTERM_KEY_NONE;
    }
}

// An extended key (character 00h, or E0h for the enhanced keyboard's own keys): the
// key and modifier of the table whose word it is.  A key that types a character is
// sent as ESC and its character with Alt, as its control character with Ctrl (Ctrl-2
// as NUL); a named key as the terminal's key with the modifier.
bool send_extended(VTerm* vt, uint8_t scan) {
    const uint16_t word = kel::key_word(scan);
    if (word == 0) return false;
    const key_modifier all[] = {key_modifier::none, key_modifier::shift, key_modifier::ctrl, key_modifier::alt};
    for (const pc_key& k : kel::PC_KEYS) {
        for (key_modifier m : all) {
            if (k.word(m) != word) continue;
            if (!k.types_character())
                vterm_keyboard_key(vt, vterm_key(k.name), vterm_modifier(m));
            else if (m == key_modifier::alt)
                vterm_keyboard_unichar(vt, uint8_t(k.plain_character()), VTERM_MOD_ALT);
            else
                vterm_keyboard_unichar(vt, kel::key_character(word), VTERM_MOD_NONE);
            return true;
        }
    }
    return false;
}

// The control characters that are keys of a terminal of their own (Enter, Tab,
// Backspace, ESC); the others are sent as their byte.
VTermKey control_key(uint16_t key_word) {
    const pc_key* k = kel::find_pc_key([key_word](const pc_key& k) {
        return k.normal == key_word && k.name != terminal_key::character && k.name != terminal_key::none;
    });
    return k ? vterm_key(k->name) : VTERM_KEY_NONE;
}

}  // namespace

bool send_key_word(VTerm* vt, uint16_t key_word) {
    uint8_t scan = kel::key_scan(key_word);
    uint8_t c = kel::key_character(key_word);
    // E0h with scan code 0 is the character alpha, typed on the keypad with Alt.
    if (c == 0x00 || (c == 0xE0 && scan != 0)) return send_extended(vt, scan);
    if (c >= 0x80) {
        vterm_keyboard_unichar(vt, pc::cp437_to_unicode(c), VTERM_MOD_NONE);
        return true;
    }
    if (c >= 0x20 && c <= 0x7E) {
        vterm_keyboard_unichar(vt, c, VTERM_MOD_NONE);
        return true;
    }
    VTermKey key = control_key(key_word);
    if (key != VTERM_KEY_NONE)
        vterm_keyboard_key(vt, key, VTERM_MOD_NONE);
    else
        vterm_keyboard_unichar(vt, c, VTERM_MOD_NONE);  // a character below 80h goes out as its byte
    return true;
}

}  // namespace host
