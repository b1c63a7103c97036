// The screen of the program running in the pseudo-terminal: libvterm's terminal state
// follows the program's output, and this keeps the cells it draws, already as PC
// text cells (code page 437 glyphs, the PC's colours), copying the rows that changed
// into page 0 of the emulated PC's text screen, with the cursor as the BIOS cursor,
// where the display shows it and a pop-up finds it.
//
// The cells are kept here rather than in libvterm's own screen so that a scroll of
// the whole screen, the usual effect of a program writing line after line, is a turn
// of a ring of rows instead of a move of every cell.  The primary and the alternate
// screen (full-screen programs) are kept apart, as a terminal keeps them.
//
// Bytes libvterm answers the program with (to its queries) and the keys sent to it
// through libvterm's keyboard functions collect in `output()` for the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <vterm.h>

#include "host/output_guard.h"
#include "pc/machine.h"
#include "platform/cursor_shapes.h"

namespace host {

class child_screen {
public:
    child_screen(int rows, int cols);
    ~child_screen();
    child_screen(const child_screen&) = delete;
    child_screen& operator=(const child_screen&) = delete;

    // Starts from what m's screen shows: the text of page 0 down to the cursor's row,
    // and the cursor, so that the program goes on below what is there.
    void seed_from(pc::machine& m);
    // Takes bytes the program wrote; they reach libvterm through the output guard.
    void write(const char* bytes, size_t length);
    // Copies the rows changed since the last copy into m's page 0, and the cursor.
    void copy_to(pc::machine& m);
    void resize(int rows, int cols);
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // Where libvterm has the program's cursor.
    VTermPos cursor() const;

    // Sends a key as a terminal would (false: no terminal key for the word).
    bool send_key_word(uint16_t key_word);
    // What is to be written to the program, oldest first; the caller takes from it.
    std::string& output() { return output_; }

    // One kept cell: the glyph, and its attribute for a colour and a monochrome
    // display (the mode in force decides at copy time).
    struct cell {
        uint8_t glyph;
        uint8_t color;
        uint8_t mono;
    };

private:
    // A screen's rows as a ring: row r is stored at (top + r) % rows.
    struct grid {
        std::vector<cell> cells;
        int top = 0;
    };

    static int on_glyph(VTermGlyphInfo* info, VTermPos pos, void* user);
    static int on_scroll(VTermRect rect, int downward, int rightward, void* user);
    static int on_move(VTermRect dest, VTermRect src, void* user);
    static int on_erase(VTermRect rect, int selective, void* user);
    static int on_pen(VTermAttr attr, VTermValue* value, void* user);
    static int on_term_prop(VTermProp prop, VTermValue* value, void* user);
    static int on_resize(int rows, int cols, VTermPos* delta, void* user);
    static void on_output(const char* bytes, size_t length, void* user);

    grid& shown() { return alternate_ ? alternate_grid_ : primary_; }
    cell* row_cells(int row) { return &shown().cells[size_t((shown().top + row) % rows_) * size_t(cols_)]; }
    void fill(int row, int start_col, int end_col, cell with);
    void erase(const VTermRect& rect);
    bool scroll(const VTermRect& rect, int downward, int rightward);
    void move(const VTermRect& dest, const VTermRect& src);
    void set_pen(VTermAttr attr, const VTermValue& value);
    void change_size(int rows, int cols, VTermPos& delta);
    void mark_all();

    output_guard guard_;
    std::string guarded_;  // what the guard lets through of one write
    VTerm* vt_;
    VTermState* state_;
    int rows_;
    int cols_;
    grid primary_;
    grid alternate_grid_;
    bool alternate_ = false;
    // The pen's rendition as a libvterm cell, and the kept cell a blank drawn with it.
    VTermScreenCell pen_{};
    cell pen_blank_{' ', 0x07, 0x07};
    std::vector<uint8_t> dirty_;  // per row: changed since the last copy
    bool cursor_visible_ = true;
    bool cursor_shown_visible_ = true;
    VTermPos cursor_shown_ = {-1, -1};
    uint16_t visible_shape_ = kel::COLOR_CURSOR_SHAPE;
    std::string output_;
};

}  // namespace host
