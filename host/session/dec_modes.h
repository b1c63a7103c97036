// The modes of the program's terminal that libvterm 0.1.4 keeps to itself or does not
// follow, as the terminal has them: the whole SGR pen (dim, conceal, overline,
// underline styles and colour, and how a colour was chosen), the character sets and
// their shift, origin, insert and autowrap mode, the cursor's visibility, and the
// places the cursor is saved in (DECSC, 1048, 1049), which hold the pen and character
// sets but not the cursor's visibility, each where this terminal keeps it.
//
// Followed from the controls the output guard hands on, once libvterm has had them.
// Where the terminal goes on otherwise than libvterm (what a restore brings back, a
// cursor of each screen's own, tmux's cursor above the scroll region in origin mode),
// following a control gives the bytes that bring libvterm's state to the terminal's.
#pragma once

#include <cstdint>
#include <string>

#include <vterm.h>

#include "host/terminal/control_sequence.h"
#include "host/terminal/sgr_pen.h"
#include "host/terminal/terminal_flavour.h"

namespace host {

// The terminal's modes that libvterm keeps to itself or does not follow.
struct terminal_modes {
    char charsets[4] = {'B', 'B', 'B', 'B'};  // what G0-G3 designate ('B' ASCII, '0' line drawing)
    uint8_t shift = 0;                        // the set in GL: 0 (SI), 1 (SO), 2, 3
    bool origin = false;
    bool insert = false;
    bool cursor_shown = true;
    bool autowrap = true;

    bool operator==(const terminal_modes&) const = default;
};

// Where the screen stands as a control is acted on.
struct control_context {
    terminal_flavour flavour;
    VTermPos cursor;  // libvterm's, before the control
    bool alternate;   // the alternate screen is shown, after it
    int margin_top;   // the scroll region's first row
    int rows;
    int cols;
};

class dec_modes {
public:
    const terminal_modes& modes() const { return modes_; }
    const sgr_pen& pen() const { return pen_; }

    // Follows `sequence`, appending to `to_vterm` what libvterm is to be told after it:
    // true when the pen changed.
    bool follow(const control_sequence& sequence, const control_context& at, std::string& to_vterm);

private:
    // What DECSC keeps, as terminals keep it (libvterm's own place keeps no origin
    // mode or character sets, and is one for every way of saving).
    struct saved_state {
        sgr_pen pen;
        terminal_modes modes;
        VTermPos cursor = {0, 0};
        bool made = false;
    };
    // The ways of saving the cursor, each with its restore.
    enum class saving : uint8_t { decsc, mode_1048, mode_1049 };

    bool set_private_mode(uint32_t mode, bool on, const control_context& at, std::string& to_vterm);
    void follow_screens_cursor(const control_context& at, std::string& to_vterm);
    saved_state* saved_place(saving how, const control_context& at);
    void save_state(saving how, const control_context& at);
    void restore_state(saving how, const control_context& at, std::string& to_vterm);
    void place_vterm_cursor(VTermPos to, bool origin_changed, const control_context& at, std::string& to_vterm) const;
    void keep_above_region(const control_sequence& sequence, const control_context& at, std::string& to_vterm) const;
    void reset();

    sgr_pen pen_;
    terminal_modes modes_;
    // Where the cursor is saved: [0] DECSC's (on xterm the normal screen's), [1] the
    // alternate screen's on xterm, 1049's on tmux.
    saved_state saved_[2];
    // Where the cursor was on the normal and the alternate screen, for a terminal
    // that keeps a cursor of each screen's own.
    VTermPos screen_cursor_[2] = {{0, 0}, {0, 0}};
    bool cursor_on_alternate_ = false;
};

// libvterm clears the alternate screen at every entry, in the pen's background; what
// the terminal does instead, entering it when it was on `already` or not, by 1049 or
// not.
enum class alternate_entry : uint8_t {
    cleared_in_pen,    // as libvterm does
    cleared_plain,     // tmux: in no colour
    left_be,           // on it already (but for xterm's 1049, which clears it again)
};
alternate_entry alternate_entry_of(terminal_flavour flavour, bool already, bool by_1049);

// The control sets 1049 (the alternate screen, saving the cursor).
bool sets_mode_1049(const control_sequence& sequence);

}  // namespace host
