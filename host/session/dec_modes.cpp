// The terminal's modes, pen and saved cursors, followed from the program's controls.
#include "host/session/dec_modes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace host {

namespace {

// DEC private modes followed here.
const uint32_t MODE_ORIGIN = 6;
const uint32_t MODE_AUTOWRAP = 7;
const uint32_t MODE_CURSOR_VISIBLE = 25;
const uint32_t MODE_SAVE_CURSOR = 1048;
const uint32_t MODE_ALTERNATE_SCREEN_SAVING_CURSOR = 1049;
const uint32_t MODE_ALTERNATE_SCREEN = 1047;
const uint32_t MODE_ALTERNATE_SCREEN_OLD = 47;
// ANSI modes.
const uint32_t MODE_INSERT = 4;

// A cursor out of the region in origin mode is only restored, from a place saved out
// of origin mode (which libvterm's restore brings back whole).
void place_above_region(VTermPos at, std::string& to_vterm) {
    char bytes[48];
    int n = std::snprintf(bytes, sizeof bytes, "\x1b[?6l\x1b[%d;%dH\x1b" "7\x1b[?6h\x1b" "8", at.row + 1, at.col + 1);
    to_vterm.append(bytes, size_t(n));
}

// A cursor move to `to` (a place on the screen), which in origin mode counts from the
// scroll region's top.
void move_vterm_cursor(VTermPos to, bool origin, const control_context& at, std::string& to_vterm) {
    int row = std::clamp(to.row, 0, at.rows - 1) - (origin ? at.margin_top : 0);
    char move[32];
    int n = std::snprintf(move, sizeof move, "\x1b[%d;%dH", std::max(row, 0) + 1, std::clamp(to.col, 0, at.cols - 1) + 1);
    to_vterm.append(move, size_t(n));
}

}  // namespace

bool dec_modes::follow(const control_sequence& s, const control_context& at, std::string& to_vterm) {
    bool plain = s.leader[0] == '\0' && s.markers[0] == '\0';
    switch (s.kind) {
    case control_sequence::shift:
        modes_.shift = s.final_byte == 0x0E ? 1 : 0;
        return false;
    case control_sequence::line_feed:
    case control_sequence::text_after_line_feed:
    case control_sequence::joined_character:
        return false;
    case control_sequence::escape:
        if (s.markers[0] != '\0' && s.markers[1] == '\0' && s.markers[0] >= '(' && s.markers[0] <= '+') {
            modes_.charsets[s.markers[0] - '('] = char(s.final_byte);
            return false;
        }
        if (s.markers[0] != '\0') return false;
        switch (s.final_byte) {
        case '7': save_state(saving::decsc, at); return false;
        case '8': restore_state(saving::decsc, at, to_vterm); return true;
        case 'n': modes_.shift = 2; return false;
        case 'o': modes_.shift = 3; return false;
        case 'c':
            reset();
            cursor_on_alternate_ = false;
            screen_cursor_[1] = {0, 0};
            return true;
        default: return false;
        }
    case control_sequence::csi:
        if (modes_.origin && traits_of(at.flavour).margins_home_to_corner) {
            if (plain && s.final_byte == 'r') {
                place_above_region({0, 0}, to_vterm);
                return false;
            }
            keep_above_region(s, at, to_vterm);
        }
        if (plain && s.final_byte == 'm') {
            apply_sgr(pen_, s.parameters, s.count, traits_of(at.flavour).sgr);
            return true;
        }
        if ((s.final_byte == 'h' || s.final_byte == 'l') && s.markers[0] == '\0') {
            bool on = s.final_byte == 'h';
            bool dec = s.leader[0] == '?' && s.leader[1] == '\0';
            if (!dec && !plain) return false;
            bool pen_changed = false;
            for (size_t i = 0; i < s.count; ++i) {
                if (!s.parameters[i].present) continue;
                if (dec)
                    pen_changed = set_private_mode(s.parameters[i].value, on, at, to_vterm) || pen_changed;
                else if (s.parameters[i].value == MODE_INSERT)
                    modes_.insert = on;
            }
            return pen_changed;
        }
        if (s.leader[0] == '\0' && s.markers[0] == '!' && s.markers[1] == '\0' && s.final_byte == 'p') {
            // A soft reset, as the terminal makes it: the saved cursor too.
            reset();
            return true;
        }
        return false;
    }
    return false;
}

void dec_modes::reset() {
    pen_ = {};
    modes_ = {};
    saved_[0] = saved_[1] = {};
}

// True when the pen changed.
bool dec_modes::set_private_mode(uint32_t mode, bool on, const control_context& at, std::string& to_vterm) {
    switch (mode) {
    case MODE_ORIGIN: modes_.origin = on; return false;
    case MODE_AUTOWRAP: modes_.autowrap = on; return false;
    case MODE_CURSOR_VISIBLE: modes_.cursor_shown = on; return false;
    case MODE_SAVE_CURSOR:
    case MODE_ALTERNATE_SCREEN_SAVING_CURSOR: {
        saving how = mode == MODE_SAVE_CURSOR ? saving::mode_1048 : saving::mode_1049;
        if (on)
            save_state(how, at);
        else
            restore_state(how, at, to_vterm);
        if (mode == MODE_ALTERNATE_SCREEN_SAVING_CURSOR) follow_screens_cursor(at, to_vterm);
        return !on;
    }
    case MODE_ALTERNATE_SCREEN:
    case MODE_ALTERNATE_SCREEN_OLD: follow_screens_cursor(at, to_vterm); return false;
    default: return false;
    }
}

// libvterm has one cursor for both screens; on a terminal that keeps one for each,
// the cursor goes where that terminal puts it.
void dec_modes::follow_screens_cursor(const control_context& at, std::string& to_vterm) {
    if (!traits_of(at.flavour).screens_keep_own_cursor || at.alternate == cursor_on_alternate_) return;
    screen_cursor_[cursor_on_alternate_ ? 1 : 0] = at.cursor;
    cursor_on_alternate_ = at.alternate;
    // Told to libvterm alone, as a cursor move.
    move_vterm_cursor(screen_cursor_[at.alternate ? 1 : 0], modes_.origin, at, to_vterm);
}

// The place a save of this kind goes to on this terminal; none where it saves nothing.
dec_modes::saved_state* dec_modes::saved_place(saving how, const control_context& at) {
    switch (traits_of(at.flavour).saving) {
    case cursor_saving::one_place: return &saved_[0];
    case cursor_saving::one_place_per_screen:
        // 1049 saves before the normal screen is left and restores once it is back.
        return &saved_[how != saving::mode_1049 && at.alternate ? 1 : 0];
    case cursor_saving::apart_for_1049:
        if (how == saving::mode_1048) return nullptr;
        return &saved_[how == saving::mode_1049 ? 1 : 0];
    }
    return nullptr;
}

// libvterm saves into a place of its own whatever the terminal does; what it
// restores is set right after, from the terminal's place.
void dec_modes::save_state(saving how, const control_context& at) {
    saved_state* place = saved_place(how, at);
    if (place) *place = {pen_, modes_, at.cursor, true};
}

void dec_modes::restore_state(saving how, const control_context& at, std::string& to_vterm) {
    saved_state* place = saved_place(how, at);
    bool tmux_1049 = traits_of(at.flavour).saving == cursor_saving::apart_for_1049 && how == saving::mode_1049;
    bool origin_before = modes_.origin;
    VTermPos to = at.cursor;
    if (place && (place->made || !tmux_1049)) {
        // Nothing saved: as saved at the start, home with the plain pen.
        saved_state from = place->made ? *place : saved_state{};
        pen_ = from.pen;
        to = from.cursor;
        // tmux's 1049 brings back the cursor and the pen alone; the others also the
        // character sets and origin mode.  Other modes are not saved.
        if (!tmux_1049) {
            std::copy(std::begin(from.modes.charsets), std::end(from.modes.charsets), modes_.charsets);
            modes_.shift = from.modes.shift;
            modes_.origin = from.modes.origin;
        }
    }
    // libvterm's pen and character sets, for the PC's look-alike (it misreads
    // underline colours).
    sgr_pen told = pen_;
    told.underline_colour = {};
    append_sgr(told, to_vterm);
    static const char* const DESIGNATE[] = {"\x1b(", "\x1b)", "\x1b*", "\x1b+"};
    for (size_t set = 0; set < 4; ++set) (to_vterm += DESIGNATE[set]) += modes_.charsets[set];
    static const char* const SHIFT[] = {"\x0f", "\x0e", "\x1bn", "\x1bo"};
    to_vterm += SHIFT[modes_.shift & 3];
    place_vterm_cursor(to, modes_.origin != origin_before, at, to_vterm);
}

// Puts libvterm's cursor at `to` (a place on the screen), in origin mode when the
// terminal has it, which libvterm keeps over a restore.
void dec_modes::place_vterm_cursor(VTermPos to, bool origin_changed, const control_context& at,
                                   std::string& to_vterm) const {
    if (origin_changed) to_vterm += modes_.origin ? "\x1b[?6h" : "\x1b[?6l";
    move_vterm_cursor(to, modes_.origin, at, to_vterm);
}

// tmux keeps a cursor above the scroll region in origin mode (where setting the
// margins homes it), and moves it there as anywhere; libvterm moves its cursor into
// the region after every control sequence.  After those that leave the cursor be or
// step it, libvterm's is put back where tmux has it.
void dec_modes::keep_above_region(const control_sequence& s, const control_context& context,
                                  std::string& to_vterm) const {
    VTermPos at = context.cursor;
    if (at.row >= context.margin_top || s.markers[0] != '\0') return;
    if (s.final_byte == 'h' || s.final_byte == 'l') {
        // Modes, but those that move the cursor or save it (a change of screens by 47
        // or 1047 leaves it where it is).
        for (size_t i = 0; i < s.count; ++i) {
            uint32_t mode = s.parameters[i].value;
            if (s.leader[0] == '?' &&
                (mode == MODE_ORIGIN || mode == MODE_SAVE_CURSOR || mode == MODE_ALTERNATE_SCREEN_SAVING_CURSOR))
                return;
        }
        place_above_region(at, to_vterm);
        return;
    }
    if (s.leader[0] != '\0') return;
    int n = std::max<int>(int(s.first()), 1);
    switch (s.final_byte) {
    case 'C':
    case 'a': at.col = std::min(at.col + n, context.cols - 1); break;
    case 'D': at.col = std::max(at.col - n, 0); break;
    case 'G':
    case '`': at.col = std::min(n, context.cols) - 1; break;
    case 'A': at.row = std::max(at.row - n, 0); break;
    case 'B':
    case 'e': at.row += n; break;
    case 'm': case 'K': case 'J': case 'X': case '@': case 'P': case 'n': case 'c': case 'q': case 't': case 'g':
        break;
    default: return;  // left to libvterm
    }
    if (at.row < context.margin_top) place_above_region(at, to_vterm);
}

alternate_entry alternate_entry_of(terminal_flavour flavour, bool already, bool by_1049) {
    bool again_cleared = flavour == terminal_flavour::xterm && by_1049;
    if (already && !again_cleared) return alternate_entry::left_be;
    return flavour == terminal_flavour::tmux ? alternate_entry::cleared_plain : alternate_entry::cleared_in_pen;
}

bool sets_mode_1049(const control_sequence& s) {
    if (s.kind != control_sequence::csi || std::strcmp(s.leader, "?") != 0 || s.final_byte != 'h') return false;
    for (size_t i = 0; i < s.count; ++i)
        if (s.parameters[i].value == MODE_ALTERNATE_SCREEN_SAVING_CURSOR) return true;
    return false;
}

}  // namespace host
