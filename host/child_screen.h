// The screen of the program running in the pseudo-terminal, as a model of what the
// real terminal shows: libvterm's terminal state follows the program's output (through
// the output guard), and this keeps every cell as the program drew it (its
// characters, width, pen and character set), together with its code page 437
// look-alike for the emulated PC's text screen.
//
// The cells are kept here rather than in libvterm's own screen so that a scroll of
// the whole screen, the usual effect of a program writing line after line, is a turn
// of a ring of rows instead of a move of every cell.  The primary and the alternate
// screen (full-screen programs) are kept apart, as a terminal keeps them, and rows
// that scroll off the top of the primary screen are kept a while, so that a taller
// terminal gets them back as a terminal gives them back.
//
// libvterm 0.1.4 does not report what a terminal also keeps: the whole SGR pen (dim,
// conceal, overline, underline styles and colour, and how a colour was chosen), the
// character sets and their shift, origin and insert mode, and a cursor save slot that
// holds the pen and character sets but not the cursor's visibility.  Those are followed
// here from the controls the guard hands on.
//
// Bytes libvterm answers the program with are dropped: the real terminal answers.
// Keys sent to the program through libvterm's keyboard functions collect in
// `to_program()`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include <vterm.h>

#include "host/output_guard.h"
#include "host/program_modes.h"
#include "host/sgr_pen.h"
#include "pc/machine.h"

namespace host {

const size_t CELL_CHARS_MAX = VTERM_MAX_CHARS_PER_CELL;
// Rows kept above the primary screen, for a terminal that grows to take back.
const int SCROLLBACK_ROWS_MAX = 500;

// One cell, small, since a program writing lines fills a row of them per line: its
// pen and combining marks are kept once for all cells in tables of the screen's.
struct screen_cell {
    uint32_t ch = 0;       // the character; 0: blank (erased, or never drawn)
    uint16_t pen = 0;      // the pen, in the screen's table (0: the plain pen)
    uint16_t marks = 0;    // combining marks after `ch`, in the screen's table (0: none)
    uint8_t width = 1;     // 2 for a wide character, 0 for its right half
    bool line_drawing = false;  // drawn while DEC line drawing was the character set
    // In a row's last cell: the row's text ran on into the next row (it wrapped), as
    // terminals keep it to join the two when copied or shown at another width.
    bool runs_on = false;
    // Its look-alike on the PC: code page 437 glyph, colour and monochrome attribute.
    uint8_t pc_glyph = ' ';
    uint8_t pc_color = 0x07;
    uint8_t pc_mono = 0x07;
};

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
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // Where libvterm has the program's cursor.
    VTermPos cursor() const;
    // How many of the bytes written so far belong to a unit not complete yet.
    size_t bytes_in_unit() const { return guard_.bytes_in_unit(); }

    const screen_cell* row(int r) const;
    // A cell's pen, and its characters (the character and its combining marks) into
    // `chars`, how many.
    const sgr_pen& pen_of(const screen_cell& cell) const { return pens_[cell.pen]; }
    size_t chars_of(const screen_cell& cell, uint32_t (&chars)[CELL_CHARS_MAX]) const;
    // True (once) when row r changed since the last call for it.
    bool take_row_change(int r);
    void mark_all_changed();

    // The cursor waits past the last column to wrap (the glyph before it filled the
    // row's end): where that glyph starts, or false.
    bool wrap_pending(VTermPos& glyph) const;

    const sgr_pen& pen() const { return pen_; }
    const terminal_modes& modes() const { return modes_; }
    bool alternate() const { return alternate_; }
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
    bool send_key_word(uint16_t key_word);
    // What is to be written to the program, oldest first; the caller takes from it.
    std::string& to_program() { return to_program_; }

private:
    // A screen's rows as a ring of `total` rows: screen row r is stored at
    // (top + r) % total, and the `kept` rows before `top` are what scrolled off the
    // top, newest last.  A scroll of the whole screen only turns the ring.
    struct grid {
        std::vector<screen_cell> cells;
        int total = 0;
        int top = 0;
        int kept = 0;
    };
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

    static int on_glyph(VTermGlyphInfo* info, VTermPos pos, void* user);
    static int on_scroll(VTermRect rect, int downward, int rightward, void* user);
    static int on_move(VTermRect dest, VTermRect src, void* user);
    static int on_erase(VTermRect rect, int selective, void* user);
    static int on_pen(VTermAttr attr, VTermValue* value, void* user);
    static int on_term_prop(VTermProp prop, VTermValue* value, void* user);
    static int on_resize(int rows, int cols, VTermPos* delta, void* user);
    static int on_cursor(VTermPos pos, VTermPos old_pos, int visible, void* user);
    static void on_output(const char* bytes, size_t length, void* user);

    // A control the guard handed on, kept until the model has had the bytes before it.
    struct recorded_control {
        size_t start;  // offset in guarded_ of its first byte
        size_t end;    // ... and just after it
        control_sequence::kind_t kind;
        uint8_t final_byte;
        char leader[4];   // "" or the leader, "\x01" for one longer than kept
        char markers[4];  // the same for intermediate bytes
        control_parameter parameters[output_guard::PARAMETERS_READ_MAX];
        uint8_t count;
        bool after_text;
    };

    void on_control(const control_sequence& sequence, std::string& out) override;
    void act_on(const control_sequence& sequence);
    void feed_model(size_t up_to);
    void feed_erase(const recorded_control& r, const control_sequence& sequence);
    bool parked_after_last_glyph() const;
    void pen_changed();
    void update_pen_look();
    uint16_t pen_index(const sgr_pen& pen);
    uint16_t marks_index(const uint32_t* marks, size_t count);
    void set_private_mode(uint32_t mode, bool on);
    void follow_screens_cursor();
    saved_state* saved_place(saving how);
    void save_state(saving how);
    void restore_state(saving how);
    void place_vterm_cursor(VTermPos at, bool origin_changed);
    void keep_above_region(const control_sequence& sequence);
    void place_above_region(VTermPos at);

    grid& shown() { return alternate_ ? alternate_grid_ : primary_; }
    screen_cell* row_cells(int row) { return &shown().cells[size_t((shown().top + row) % shown().total) * size_t(cols_)]; }
    screen_cell blank();
    void fill(int row, int start_col, int end_col, const screen_cell& with);
    void erase(const VTermRect& rect);
    bool scroll(const VTermRect& rect, int downward, int rightward);
    void move(const VTermRect& dest, const VTermRect& src);
    void set_vterm_pen(VTermAttr attr, const VTermValue& value);
    void change_size(int rows, int cols, VTermPos& delta);
    void make_grid(grid& g, int rows, int cols, int kept_max);

    output_guard guard_;
    terminal_flavour flavour_ = terminal_flavour::other;
    std::string guarded_;  // what the guard let through, not yet applied
    size_t fed_ = 0;       // how much of it libvterm has had
    std::vector<recorded_control> controls_;
    VTerm* vt_;
    VTermState* state_;
    int rows_;
    int cols_;
    grid primary_;
    grid alternate_grid_;
    bool alternate_ = false;
    // libvterm's pen, for the PC look-alike, and the pen and modes as the terminal has them.
    VTermScreenCell vterm_pen_{};
    uint8_t pen_color_ = 0x07;
    uint8_t pen_mono_ = 0x07;
    bool pen_look_stale_ = false;  // libvterm's pen changed since the two above
    sgr_pen pen_;
    // Every pen and every run of combining marks drawn so far, each once; a screen
    // that has drawn with more than a table holds draws further ones plain.
    std::vector<sgr_pen> pens_{sgr_pen{}};
    std::map<std::pair<uint64_t, uint64_t>, uint16_t> pen_indexes_;
    std::vector<std::vector<uint32_t>> marks_{{}};
    std::map<std::vector<uint32_t>, uint16_t> marks_indexes_;
    uint16_t pen_index_ = 0;    // pen_'s
    uint16_t blank_index_ = 0;  // of what an erase paints with pen_: its background
    terminal_modes modes_;
    program_modes other_modes_;
    // Where the cursor is saved: [0] DECSC's (on xterm the normal screen's), [1] the
    // alternate screen's on xterm, 1049's on tmux.
    saved_state saved_[2];
    std::vector<uint8_t> changed_;  // per row
    VTermPos last_glyph_ = {-1, -1};  // where the last glyph drawn starts
    bool last_glyph_at_end_ = false;  // ... and it reached the row's end
    bool moved_since_glyph_ = true;   // the cursor went elsewhere since
    // An entry to the alternate screen libvterm is about to clear it for: whether the
    // screen was on already, and whether by 1049.
    bool alternate_entered_ = false;
    bool alternate_entered_again_ = false;
    bool entering_by_1049_ = false;
    VTermPos moved_to_ = {0, 0};      // where it went last
    VTermPos spared_ = {-1, -1};  // an erase starting here leaves its row be
    std::string to_program_;
    bool sending_key_ = false;  // what libvterm writes now is a key for the program
    unsigned cursor_reports_asked_ = 0;
    // Where the cursor was on the normal and the alternate screen, for a terminal
    // that keeps a cursor of each screen's own.
    VTermPos screen_cursor_[2] = {{0, 0}, {0, 0}};
    bool cursor_on_alternate_ = false;
    VTermPos cursor_before_control_ = {0, 0};  // of the control being acted on
    bool scrolls_into_history_ = true;  // a scroll of the whole screen now keeps its rows
    bool plain_glyphs_ = false;  // glyphs drawn now take the plain pen
};

}  // namespace host
