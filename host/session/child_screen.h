// The screen of the program running in the pseudo-terminal, as a model of what the
// real terminal shows: libvterm's terminal state follows the program's output (through
// the output guard), and this keeps every cell as the program drew it (its
// characters, width, pen and character set), together with its code page 437
// look-alike for the emulated PC's text screen.
//
// This ties the pieces together: libvterm's calls draw into the rows of cells
// (screen_rows), whose pens and combining marks stand in tables (cell_tables) and
// whose PC look-alikes are worked out as they are drawn (cell_look_alikes); the
// controls the guard hands on are followed for what libvterm does not report
// (dec_modes, program_modes) once libvterm has had them; where text wrapped is told
// from libvterm's calls (wrap_tracker); and libvterm's own output is the keys sent to
// the program (program_key_bytes), its answers to queries dropped, since the real
// terminal answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <string>
#include <vector>

#include <vterm.h>

#include "host/session/cell_look_alikes.h"
#include "host/session/cell_tables.h"
#include "host/session/dec_modes.h"
#include "host/session/output_guard.h"
#include "host/session/program_key_bytes.h"
#include "host/session/program_modes.h"
#include "host/session/screen_rows.h"
#include "host/session/wrap_tracker.h"
#include "host/terminal/sgr_pen.h"
#include "pc/machine.h"

namespace host {

class child_screen : private control_listener {
public:
    child_screen(int rows, int cols);
    ~child_screen() override;
    child_screen(const child_screen&) = delete;
    child_screen& operator=(const child_screen&) = delete;

    // Starts from what m's screen shows: the text of page 0 down to the cursor's row,
    // and the cursor, so that the program goes on below what is there.
    void seed_from(pc::machine& m);
    // Takes bytes the program wrote: take() runs them through the output guard,
    // apply() brings the model up to date with what take() let through, so that a
    // caller can pass the bytes on in between; write() is both.
    void take(const char* bytes, size_t length);
    void apply();
    void write(const char* bytes, size_t length);
    void resize(int rows, int cols);
    // The terminal the program's output goes to, where terminals differ on its meaning.
    void set_flavour(terminal_flavour flavour) {
        flavour_ = flavour;
        guard_.set_flavour(flavour);
    }
    terminal_flavour flavour() const { return flavour_; }
    int rows() const { return grid_.rows(); }
    int cols() const { return grid_.cols(); }
    // Where libvterm has the program's cursor.
    VTermPos cursor() const;
    // How many of the bytes written so far belong to a unit not complete yet.
    size_t bytes_in_unit() const { return guard_.bytes_in_unit(); }

    const screen_cell* row(int r) const { return grid_.row(r); }
    // How far row r's cells were written, as tmux counts them (see screen_rows::used).
    int used(int r) const { return grid_.used(r); }
    // A cell's pen, and its characters (the character and its combining marks) into
    // `chars`, how many.
    const sgr_pen& pen_of(const screen_cell& cell) const { return pens_[cell.pen]; }
    size_t chars_of(const screen_cell& cell, uint32_t (&chars)[CELL_CHARS_MAX]) const {
        return marks_.chars(cell.ch, cell.marks, chars);
    }
    // True (once) when row r changed since the last call for it.
    bool take_row_change(int r) { return grid_.take_row_change(r); }
    void mark_all_changed() { grid_.mark_all_changed(); }

    // The cursor waits past the last column to wrap (the glyph before it filled the
    // row's end): where that glyph starts, or false.
    bool wrap_pending(VTermPos& glyph) const;

    const sgr_pen& pen() const { return modes_.pen(); }
    const terminal_modes& modes() const { return modes_.modes(); }
    bool alternate() const { return grid_.alternate(); }
    // The scroll region's first row.
    int margin_top() const { return guard_.margin_top(); }
    // ... and one past its last.
    int margin_bottom() const { return guard_.margin_bottom(); }
    // A scroll region other than the whole screen is set.
    bool scroll_region_set() const { return guard_.row_margins_set(); }
    // The other modes the program may leave set in the terminal.
    const program_modes& other_modes() const { return other_modes_; }

    // How many times the program asked the terminal where the cursor is (DSR 6)
    // since the last call: as many cursor reports will come back as input.
    unsigned take_cursor_reports_asked() { return std::exchange(cursor_reports_asked_, 0u); }

    // Sends a key as a terminal would (false: no terminal key for the word).
    bool send_key_word(uint16_t key_word) { return keys_.send(key_word); }
    // What is to be written to the program, oldest first; the caller takes from it.
    std::string& to_program() { return keys_.pending(); }

private:
    static int on_glyph(VTermGlyphInfo* info, VTermPos pos, void* user);
    static int on_scroll(VTermRect rect, int downward, int rightward, void* user);
    static int on_move(VTermRect dest, VTermRect src, void* user);
    static int on_erase(VTermRect rect, int selective, void* user);
    static int on_pen(VTermAttr attr, VTermValue* value, void* user);
    static int on_term_prop(VTermProp prop, VTermValue* value, void* user);
    static int on_resize(int rows, int cols, VTermPos* delta, void* user);
    static int on_cursor(VTermPos pos, VTermPos old_pos, int visible, void* user);

    // A control the guard handed on, kept until the model has had the bytes before it;
    // its parameters are kept apart, in parameters_, so that a control is small (a
    // write of a program's output may hold hundreds of thousands).
    struct recorded_control {
        size_t start;  // offset in guarded_ of its first byte
        size_t end;    // ... and just after it
        size_t first_parameter;  // in parameters_
        control_sequence::kind_t kind;
        uint8_t final_byte;
        char leader[4];   // "" or the leader, "\x01" for one longer than kept
        char markers[4];  // the same for intermediate bytes
        uint8_t count;
        bool after_text;
        // The scroll margins when it came (the guard's, before its own effect): rows
        // [top, bottom).
        int16_t margin_top;
        int16_t margin_bottom;
    };

    void on_control(const control_sequence& sequence, std::string& out) override;
    void act_on(const control_sequence& sequence);
    void feed_model(size_t up_to);
    void feed_erase(const recorded_control& r, const control_sequence& sequence);
    void feed_line_feed(const recorded_control& r);
    void feed_outside_margins(const recorded_control& r, const control_sequence& sequence);
    void feed_text_after_line_feed(const recorded_control& r);
    void join_to_cell_left(uint32_t ch, bool after_joiner, bool after_line_feeds);
    bool parked_after_last_glyph() const;
    void pen_changed();
    screen_cell blank();

    output_guard guard_;
    terminal_flavour flavour_ = terminal_flavour::other;
    std::string guarded_;  // what the guard let through, not yet applied
    size_t fed_ = 0;       // how much of it libvterm has had
    std::vector<recorded_control> controls_;
    std::vector<control_parameter> parameters_;
    VTerm* vt_;
    VTermState* state_;
    program_key_bytes keys_;
    screen_rows grid_;
    pen_table pens_;
    mark_table marks_;
    pen_look_alike pen_look_;
    dec_modes modes_;
    program_modes other_modes_;
    wrap_tracker wraps_;
    uint16_t pen_index_ = 0;    // the pen's, in pens_
    uint16_t blank_index_ = 0;  // of what an erase paints with the pen: its background
    std::string to_vterm_;      // what following a control tells libvterm
    // An entry to the alternate screen libvterm is about to clear it for: whether the
    // screen was on already, and whether by 1049.
    bool alternate_entered_ = false;
    bool alternate_entered_again_ = false;
    bool entering_by_1049_ = false;
    VTermPos spared_ = {-1, -1};  // an erase starting here leaves its row be
    // Where line feeds took a cursor that went on waiting to wrap (on tmux): libvterm's
    // is there, in the last column.
    VTermPos wait_carried_to_ = {-1, -1};
    unsigned cursor_reports_asked_ = 0;
    VTermPos cursor_before_control_ = {0, 0};  // of the control being acted on
    bool scrolls_into_history_ = true;  // a scroll of the whole screen now keeps its rows
    bool plain_glyphs_ = false;  // glyphs drawn now take the plain pen
    bool scrolled_since_glyph_ = false;  // rows scrolled up since the last glyph drawn
};

}  // namespace host
