// Which terminal the session runs on, as far as the model of the program's screen
// must know: terminals agree on what a program's output means almost everywhere, but
// not on a few details (how a malformed UTF-8 byte shows, whether an erase ends a
// wait to wrap), and the model must show what this terminal shows.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/terminal/sgr_pen.h"

namespace host {

// Where a terminal keeps the cursor that DECSC (ESC 7), CSI ? 1048 h and CSI ? 1049 h
// save, with the pen and (but for tmux's 1049) the character sets and origin mode.
enum class cursor_saving : uint8_t {
    // One place for all three.  A restore with nothing saved takes the cursor home,
    // with the plain pen, the ASCII sets and origin mode off.
    one_place,
    // xterm: one place for each screen, as one_place within it; 1049 saves on the
    // normal screen before it leaves it and restores there after it comes back.
    one_place_per_screen,
    // tmux: DECSC's place, as one_place, and another for 1049 alone, which keeps the
    // cursor and the pen and restores nothing while nothing was saved in it; 1048
    // does nothing.
    apart_for_1049,
};

enum class terminal_flavour : uint8_t {
    other,  // what most emulators do (st, and any that does not say)
    xterm,
    tmux,
    rxvt,  // rxvt-unicode and rxvt
};

// The flavour of the terminal whose name and version (the text of its XTVERSION
// answer after ">|", e.g. "XTerm(379)" or "tmux 3.3a") is `name`.
terminal_flavour flavour_from_version(std::string_view name);
// The flavour of the terminal whose secondary device attributes (CSI > kind ; ... c)
// name it `kind`: for the terminals that do not answer XTVERSION.
terminal_flavour flavour_from_device_attributes(uint32_t kind);

// What a terminal of each flavour does where they differ, as found by writing the
// same bytes to tmux 3.3a, xterm 379, rxvt-unicode 9.30 and st 0.9.
struct flavour_traits {
    // An erase (EL, ED, ECH and their selective forms) while the cursor waits past
    // the last column to wrap: xterm ends the wait, so the next character goes into
    // the last column; the others keep it, and the next character starts the next row.
    bool erase_ends_wait;
    // tmux's waiting cursor is past the last column, so an erase from the cursor on
    // (EL 0, ED 0, ECH) takes nothing of its row; the others erase the last column.
    bool erase_spares_last_column;
    // tmux shows nothing for malformed UTF-8 (a byte that starts no character, a
    // sequence cut short, one that is no character); the others show U+FFFD.
    bool malformed_utf8_unseen;
    // rxvt keeps a cursor of each screen's own: entering the alternate screen (47,
    // 1047, 1049) puts the cursor where it last was there, at first the top-left
    // corner, and leaving it puts it back where it was on the normal screen.  The
    // others keep the one cursor where it is.
    bool screens_keep_own_cursor;
    // xterm and tmux end only an OSC at BEL: a DCS goes on to its ST, and what comes
    // before that shows nothing.  The others end any string at BEL.
    bool bel_ends_only_osc;
    // In origin mode xterm reports the cursor's row from the scroll region's top, as
    // a VT100 does; the others from the screen's.
    bool cursor_report_in_region;
    // The introducers (after ESC) of the strings APC (_), PM (^) and SOS (X) the
    // terminal knows and shows nothing of: xterm all three, tmux those and screen's
    // title string (k), st APC and PM; rxvt-unicode none (it shows their text).
    const char* unseen_strings;
    // xterm has left and right margins (DECLRMM, ?69): with them on, CSI s sets them;
    // otherwise, and on the others always, CSI s saves the cursor.
    bool left_right_margins;
    // tmux and rxvt-unicode end a DCS only at ST; an ESC inside it does not end it.
    bool dcs_ends_only_at_st;
    // tmux drops a control sequence with a parameter past 32 bits, or with
    // sub-parameters (":") anywhere but in SGR.
    bool drops_odd_parameters;
    // tmux repeats (REP) only an ASCII character printed right before.
    bool repeats_only_ascii;
    // tmux passes over bytes of 80h and more inside a control sequence, and the
    // sequence goes on; the others end it there.
    bool passes_over_high_bytes_in_sequences;
    // tmux and rxvt-unicode know no selective erase (CSI ? K, CSI ? J).
    bool ignores_selective_erase;
    // tmux clears the screen and homes the cursor when the column mode (DECCOLM, ?3)
    // is set or reset.
    bool column_mode_clears;
    // tmux: setting the scroll margins (DECSTBM) homes the cursor to the screen's
    // corner even in origin mode, above the region; the others home it to the
    // region's.
    bool margins_home_to_corner;
    // tmux knows no HPR (CSI a), VPR (CSI e), CHT (CSI I), HPB (CSI j), VPB (CSI k)
    // or soft reset (CSI ! p).
    bool ignores_hpr_vpr_cht_decstr;
    // tmux's line feeds (LF, VT, FF, IND) and reverse index (RI) move a cursor that
    // waits past the last column to wrap and leave it waiting there, so the next
    // character starts the row after; the others' cursor goes on from the last column.
    bool line_feed_keeps_wait;
    // tmux holds a zero width joiner back: the next character past ASCII in the same
    // read, a combining mark too, goes with it into the cell left of the cursor (none
    // at the row's start: both go); with none, the joiner goes.  The others join a
    // joiner to the glyph before it, as a combining mark.
    bool joiner_takes_next_character;
    // tmux puts a combining mark into the cell left of the cursor whatever came
    // between (a move, a pen), in that cell's pen, a blank one too, and nowhere at a
    // row's start; the others only onto the glyph drawn last.
    bool marks_join_cell_left;
    // tmux refuses scroll margins (DECSTBM) of fewer than two rows, reading a 0 as 1
    // and a row past the screen as its last, and leaves the cursor be; libvterm takes
    // them for the whole screen, and homes the cursor.
    bool refuses_one_row_margins;
    // The final bytes of the escape sequences without intermediates that tmux knows
    // (null: all); one it does not know does nothing, not even end what a repeat
    // (REP) repeats.  Of those with an intermediate byte it knows the line drawing and
    // ASCII sets for G0 and G1 and the alignment test (the others, such as the UK
    // set, it passes over).
    const char* known_escapes;
    // tmux inserts and deletes lines (IL, DL) with the cursor outside the scroll
    // margins from its row to the screen's bottom; the others do nothing then.
    bool lines_outside_region_whole_screen;
    // tmux takes CAN and SUB inside a DCS, once its final byte has come, for more of
    // it; elsewhere (and before that) they cancel the sequence or string.
    bool dcs_keeps_cancel;
    // A row that text wrapping at the scroll margins' bottom scrolls in: tmux clears
    // it in no colour; the others in the pen's background.
    bool wrap_scrolls_in_plain_rows;
    // tmux inserts characters (ICH), and lines outside the scroll margins, by moving
    // what follows on and blanking only the cells or rows it moved from: those between
    // keep what they held, and an insert of all that is left, or more, does nothing.
    bool insert_blanks_only_what_moved;
    // How SGR parameters read where terminals differ.
    sgr_reading sgr;
    // Where the saved cursor is kept.
    cursor_saving saving;
};

const flavour_traits& traits_of(terminal_flavour flavour);

// Whether the terminal's 1049 saves the cursor in a slot of its own (tmux), apart
// from the program's ESC 7: entering the alternate screen by it then puts the cursor
// back exactly when it leaves.
bool alternate_screen_restores_cursor(terminal_flavour flavour);

}  // namespace host
