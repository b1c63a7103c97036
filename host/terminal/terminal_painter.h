// Drawing over the real terminal through its terminfo entry: PC cells of a pop-up
// with the renditions and colours that stand for their attributes, the cursor, a
// notice line, lines into the scrollback and the alternate screen.  What terminfo has
// no capability for (an SGR pen, cursor visibility without side effects) is written
// as the control sequences themselves.  The program's own screen is drawn on these
// by program_painter.
//
// Output collects here until it is taken.  Needs setupterm for the terminal first.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "host/terminal/narrow_glyphs.h"
#include "host/terminal/sgr_pen.h"

namespace host {

class terminal_painter {
public:
    // `utf8`: the terminal takes UTF-8 (else PC glyphs go as ASCII look-alikes).
    explicit terminal_painter(bool utf8);

    // PC cells at terminal row `row` from column `col`.
    void pc_cells(int row, int col, const uint16_t* words, int count, bool mono);
    // `count` line feeds at the last of `rows` rows: what the terminal shows above
    // goes into its scrollback.
    void scroll_into_history(int rows, int count);
    // A line of plain text over row `row`, the rest of the row cleared.
    void notice(int row, const char* text);
    void place_cursor(int row, int col, bool visible);
    // Whether the terminal has an alternate screen to draw on (terminfo's smcup).
    static bool has_alternate_screen();
    // Onto the terminal's alternate screen and back to its main screen, by a form that
    // keeps the cursor save slot the program may use: 1047, or where it puts the
    // cursor back as it was (`restoring_cursor`) 1049.  The main screen comes back as
    // the terminal kept it.
    void enter_alternate_screen(bool restoring_cursor);
    void leave_alternate_screen(bool restoring_cursor);

    // What collected, and the same taken out to be written.
    const std::string& pending() const { return out_; }
    std::string take_pending() { return std::exchange(out_, std::string()); }

protected:
    static bool has_capability(const char* name);
    void capability(const char* name);
    void capability(const char* name, int a);
    void move(int row, int col);
    void cursor_visibility(bool visible);
    // The pen as SGR, unless the terminal has it already.
    void program_pen(const sgr_pen& pen);
    void g0_line_drawing(bool on);

    // The terminal's pen and G0 set while drawing.
    bool pen_known_ = false;
    sgr_pen pen_;
    bool g0_line_drawing_ = false;
    bool alternate_charset_enabled_ = false;  // enacs sent: G1 to be given back
    std::string out_;

private:
    void narrow(uint8_t cp437);
    char alternate_char(line_drawing line) const;

    bool utf8_;
    int colors_;
    bool alternate_charset_ = false;  // smacs in force while drawing PC cells
};

// Code point `cp` onto `out` in UTF-8.
void append_utf8(uint32_t cp, std::string& out);

// Loads the terminfo entry of terminal type `type` for painting, without a terminal
// (a session's terminal loads its own); false when there is none.
bool use_terminal_type(const char* type);

}  // namespace host
