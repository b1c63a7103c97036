// Following the modes a program leaves set, from the controls it writes.
#include "host/session/program_modes.h"

#include <algorithm>
#include <cstring>

namespace host {

namespace {

// DEC private modes followed here.
const uint32_t MODE_CURSOR_KEYS = 1;
const uint32_t MODE_REVERSE_VIDEO = 5;
const uint32_t MODE_X10_MOUSE = 9;
const uint32_t MODE_CURSOR_BLINK = 12;
const uint32_t MODE_ALTERNATE_SCREEN = 47;
const uint32_t MODE_NUMERIC_KEYPAD = 66;
const uint32_t MODE_LEFT_RIGHT_MARGINS = 69;
const uint32_t MODE_MOUSE_CLICKS = 1000;
const uint32_t MODE_MOUSE_HIGHLIGHT = 1001;
const uint32_t MODE_MOUSE_BUTTONS = 1002;
const uint32_t MODE_MOUSE_MOTION = 1003;
const uint32_t MODE_FOCUS_REPORTS = 1004;
const uint32_t MODE_MOUSE_UTF8 = 1005;
const uint32_t MODE_MOUSE_SGR = 1006;
const uint32_t MODE_MOUSE_URXVT = 1015;
const uint32_t MODE_MOUSE_SGR_PIXELS = 1016;
const uint32_t MODE_ALTERNATE_SCREEN_CLEARED = 1047;
const uint32_t MODE_ALTERNATE_SCREEN_SAVING_CURSOR = 1049;
const uint32_t MODE_BRACKETED_PASTE = 2004;
// ANSI modes.
const uint32_t MODE_NEWLINE = 20;
// XTMODKEYS resources.
const uint32_t MODIFY_OTHER_KEYS = 4;

// Kitty's ways of setting the flags (CSI = flags ; how u).
const uint32_t KITTY_SET_ALL = 1;
const uint32_t KITTY_SET_BITS = 2;
const uint32_t KITTY_RESET_BITS = 3;

bool is(const char* text, const char* expected) { return std::strcmp(text, expected) == 0; }

uint32_t parameter_or(const control_sequence& s, size_t i, uint32_t fallback) {
    return i < s.count && s.parameters[i].present ? s.parameters[i].value : fallback;
}

}  // namespace

void program_modes::follow(const control_sequence& s) {
    switch (s.kind) {
    case control_sequence::shift:
    case control_sequence::line_feed:
    case control_sequence::text_after_line_feed:
    case control_sequence::joined_character:
        return;
    case control_sequence::escape:
        if (s.markers[0] != '\0') return;
        if (s.final_byte == '=') keypad = true, keypad_by_mode = false;
        if (s.final_byte == '>') keypad = false, keypad_by_mode = false;
        if (s.final_byte == 'c') *this = program_modes{};  // RIS
        return;
    case control_sequence::csi:
        break;
    }
    const bool h = s.final_byte == 'h', l = s.final_byte == 'l';
    if ((h || l) && s.markers[0] == '\0') {
        bool dec = is(s.leader, "?");
        if (!dec && s.leader[0] != '\0') return;
        for (size_t i = 0; i < s.count; ++i) {
            if (!s.parameters[i].present) continue;
            if (dec)
                set_private_mode(s.parameters[i].value, h);
            else if (s.parameters[i].value == MODE_NEWLINE)
                newline_mode = h;
        }
        return;
    }
    if (s.final_byte == 'm' && is(s.leader, ">") && s.markers[0] == '\0') {
        // No resource named: all of them back to their defaults.
        uint32_t resource = parameter_or(s, 0, 0);
        if (resource == MODIFY_OTHER_KEYS || s.count == 0 || !s.parameters[0].present)
            modify_other_keys = uint8_t(std::min<uint32_t>(parameter_or(s, 1, 0), 255));
        return;
    }
    if (s.final_byte == 'u' && s.markers[0] == '\0') {
        kitty_keys(s);
        return;
    }
    if (s.final_byte == 'q' && is(s.markers, " ") && s.leader[0] == '\0')
        cursor_style = uint8_t(std::min<uint32_t>(parameter_or(s, 0, 0), 255));
    // A soft reset (DECSTR) changes none of these everywhere: tmux ignores it,
    // libvterm keeps the keys' modes.
}

void program_modes::set_private_mode(uint32_t mode, bool on) {
    switch (mode) {
    case MODE_CURSOR_KEYS: cursor_keys = on; break;
    case MODE_REVERSE_VIDEO: reverse_video = on; break;
    case MODE_CURSOR_BLINK: cursor_blink = on; break;
    case MODE_NUMERIC_KEYPAD:
        keypad = on;
        keypad_by_mode = on;
        break;
    case MODE_LEFT_RIGHT_MARGINS: left_right_margins = on; break;
    case MODE_FOCUS_REPORTS: focus_reports = on; break;
    case MODE_BRACKETED_PASTE: bracketed_paste = on; break;
    case MODE_X10_MOUSE:
    case MODE_MOUSE_CLICKS:
    case MODE_MOUSE_HIGHLIGHT:
    case MODE_MOUSE_BUTTONS:
    case MODE_MOUSE_MOTION:
        // One reporting mode at a time; ending any of them ends reporting.
        mouse = on ? uint16_t(mode) : 0;
        break;
    case MODE_MOUSE_UTF8:
    case MODE_MOUSE_SGR:
    case MODE_MOUSE_URXVT:
    case MODE_MOUSE_SGR_PIXELS: {
        // Some terminals keep one encoding, others each apart: each is reset alone.
        uint8_t bit = mode == MODE_MOUSE_UTF8  ? UTF8_COORDINATES
                      : mode == MODE_MOUSE_SGR ? SGR_COORDINATES
                      : mode == MODE_MOUSE_URXVT ? URXVT_COORDINATES
                                                 : SGR_PIXELS;
        mouse_encodings = on ? uint8_t(mouse_encodings | bit) : uint8_t(mouse_encodings & ~bit);
        break;
    }
    case MODE_ALTERNATE_SCREEN:
    case MODE_ALTERNATE_SCREEN_CLEARED:
    case MODE_ALTERNATE_SCREEN_SAVING_CURSOR:
        // Left by the form that entered it; any form leaves it.
        if (!on)
            alternate_form = 0;
        else if (alternate_form == 0)
            alternate_form = uint16_t(mode);
        break;
    default: break;
    }
}

// CSI > flags u pushes, CSI < n u pops, CSI = flags ; how u sets, each on the stack
// of the screen in use.
void program_modes::kitty_keys(const control_sequence& s) {
    kitty_keyboard& k = alternate_form != 0 ? kitty_alternate : kitty_main;
    if (is(s.leader, ">")) {
        if (k.pushed < UINT8_MAX) ++k.pushed;
    } else if (is(s.leader, "<")) {
        uint32_t n = std::max<uint32_t>(parameter_or(s, 0, 1), 1);
        bool held = k.pushed > 0;
        k.pushed = uint8_t(k.pushed - std::min<uint32_t>(n, k.pushed));
        // Emptying the stack resets every flag.
        if (held && k.pushed == 0) k.base_flags = 0;
    } else if (is(s.leader, "=") && k.pushed == 0) {
        uint32_t flags = parameter_or(s, 0, 0);
        uint32_t how = parameter_or(s, 1, KITTY_SET_ALL);
        if (how == KITTY_SET_ALL) k.base_flags = flags;
        if (how == KITTY_SET_BITS) k.base_flags |= flags;
        if (how == KITTY_RESET_BITS) k.base_flags &= ~flags;
    }
}

}  // namespace host
