// The modes a program can set in its terminal and leave set when it ends, as a
// multiplexer resets them when it lets a terminal go: the alternate screen and the
// form that entered it, mouse reporting and its encodings, focus reports, bracketed
// paste, the keypad and cursor keys, the key forms a program turns on
// (modifyOtherKeys, kitty's keyboard flags), the cursor's shape and blinking, left
// and right margins, reverse video and newline mode.  Followed from the controls the
// output guard hands on; the program's screen (child_screen) follows the pen, the
// character sets, origin, insert, autowrap, cursor visibility and the scroll region.
//
// The terminal is taken to be in its default state when the program starts.  Where
// terminals differ on what turns a mode off, this errs toward "still set": a
// needless reset at the end does no harm, a missed one leaves the terminal spoilt.
#pragma once

#include <cstdint>

#include "host/terminal/control_sequence.h"

namespace host {

// One screen's kitty keyboard flags: how many entries were pushed (a terminal evicts
// its oldest beyond its own limit; popping more than it holds empties it), and the
// flags set while nothing was pushed.
struct kitty_keyboard {
    uint8_t pushed = 0;
    uint32_t base_flags = 0;

    bool operator==(const kitty_keyboard&) const = default;
};

struct program_modes {
    // Mouse encodings, as bits.
    enum encoding : uint8_t {
        UTF8_COORDINATES = 1 << 0,   // 1005
        SGR_COORDINATES = 1 << 1,    // 1006
        URXVT_COORDINATES = 1 << 2,  // 1015
        SGR_PIXELS = 1 << 3,         // 1016
    };

    uint16_t alternate_form = 0;  // 47, 1047 or 1049 while on the alternate screen, else 0
    uint16_t mouse = 0;           // the reporting mode: 9, 1000, 1001, 1002, 1003; 0 off
    uint8_t mouse_encodings = 0;
    bool focus_reports = false;     // 1004
    bool bracketed_paste = false;   // 2004
    bool keypad = false;            // DECKPAM / DECNKM: application keypad
    bool keypad_by_mode = false;    // ... turned on by DECNKM (66)
    bool cursor_keys = false;       // DECCKM (1): application cursor keys
    uint8_t modify_other_keys = 0;  // CSI > 4 ; n m
    kitty_keyboard kitty_main;
    kitty_keyboard kitty_alternate;
    uint8_t cursor_style = 0;       // DECSCUSR; 0 is the terminal's own
    bool cursor_blink = false;      // 12
    bool left_right_margins = false;  // DECLRMM (69)
    bool reverse_video = false;     // DECSCNM (5)
    bool newline_mode = false;      // LNM (20)

    bool operator==(const program_modes&) const = default;

    // Follows one control the guard handed on.
    void follow(const control_sequence& sequence);
    // Nothing left set.
    bool plain() const { return *this == program_modes{}; }

private:
    void set_private_mode(uint32_t mode, bool on);
    void kitty_keys(const control_sequence& sequence);
};

}  // namespace host
