// What runs under a resident program: "DOS" goes on with a real program (the user's
// shell or a given command) in a pseudo-terminal of the real terminal's size, and the
// program keeps the whole terminal.
//
// While no pop-up is open, every byte the program writes goes to the terminal as it
// comes (a unit not complete yet waits for its end, so that nothing is ever drawn in
// the middle of one), and the same bytes, through the output guard, to a model of the
// program's screen (child_screen).  The PC's text screen is an 80 × 25 view onto that
// model (pc_view), refreshed before each key wait, so that a pop-up saves and
// restores what the program really shows.  While a pop-up is open, the program's
// output is not read, so the program stalls as a DOS program would, and the cells the
// pop-up changed are drawn over the terminal (overlay_plan, terminal_painter); when
// it closes, they are drawn again from the model and the terminal's state is handed
// back as the program left it.
//
// The session behaves as a DOS program waiting for keys: it reads each key with
// INT 16h function 0 through the vector table, so through the resident keyboard
// service, which may swallow a hotkey and run its pop-up inside that call, and hands
// every key it gets to the program: a key that was typed goes on as exactly the bytes
// the terminal sent (carried with the key through the BIOS ring), any other (a word a
// pop-up typed) as the bytes a terminal sends for it.  Bytes that name no PC key
// (mouse reports, paste brackets, characters outside code page 437) travel the same
// way as key word 0 while no pop-up is open.
//
// The session owns the loop: each pass follows the terminal's size, brings the view
// or the pop-up's cells up to date, then waits for and reads the terminal's input
// and the program's output, and writes the program's input.  The PC's wait for a key
// runs passes until a key is there.
//
// On a terminal smaller than 80 × 24 the program runs all the same; a pop-up there
// shows a one-line notice instead, and closes at the next key.
//
// However the session ends (the program's exit, a signal, a fatal one), the
// terminal is given back with the modes the program left set undone
// (leaving_bytes); when the program has ended, keys typed after its last read go
// back to the terminal's input, for the shell keldict was started from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/child_screen.h"
#include "host/leaving_bytes.h"
#include "host/overlay_plan.h"
#include "host/pc_view.h"
#include "host/pty_child.h"
#include "host/terminal.h"
#include "host/terminal_painter.h"
#include "host/terminal_probe.h"
#include "host/text_before_cursor.h"
#include "host/typed_input.h"
#include "pc/machine.h"

namespace host {

// The command run when none is given: the user's shell.
std::vector<std::string> default_session_command();

// What a pop-up shows on a terminal too small for its window.
extern const char SMALL_TERMINAL_NOTICE[];

class session {
public:
    // `term` is already passing through.
    session(pc::machine& m, terminal& term, std::vector<std::string> command);

    // Null once the program runs, otherwise why it cannot (see problem_detail).
    const char* start();
    const std::string& problem_detail() const { return child_.problem_detail(); }

    // The program's side of the loop: reads keys through INT 16h and hands them on;
    // ends the process when the program ends.
    [[noreturn]] void run();

    // The PC's side: a wait for a key (a key is in the BIOS ring afterwards), and a
    // look for keys that never waits.
    void wait_for_key();
    void poll_keys();
    void program_interrupted(bool interrupted);
    void bottom_row_in_use(bool in_use);
    int text_before_cursor(uint8_t* text, int room) const { return host::text_before_cursor(screen_, text, room); }

private:
    // One pass of the loop, waiting at most timeout_ms (-1: until something comes).
    void pass(int timeout_ms);
    // Moves what was typed on towards the pop-up or the program; true when a key for
    // the PC went into its ring.
    bool take_typed();
    void follow_terminal_size();
    void draw();
    void read_terminal_input();
    void read_program_output();
    void write_program_input();
    void pass_through(const char* bytes, size_t length);
    void write_whole_units(const char* bytes, size_t length);
    void align_terminal();
    void open_pop_up();
    bool ask_cursor(VTermPos& at);
    void close_pop_up();
    void paint_program_run(const overlay_run& run, bool closing = false);
    void check_program_ended();
    void follow_leaving_state();
    void drain_program_output();
    void give_terminal_back(bool program_ended);
    void give_back_typed_ahead();
    [[noreturn]] void finish(int status);
    [[noreturn]] void stop_for_signal(int sig);

    pc::machine& machine_;
    terminal& terminal_;
    std::vector<std::string> command_;
    pty_child child_;
    child_screen screen_;
    pc_view view_;
    terminal_painter painter_;
    typed_input typed_;
    view_geometry geometry_;
    bool interrupted_ = false;
    bool bottom_row_ = false;
    bool notice_shown_ = false;  // a pop-up on a terminal too small for it
    bool dismissing_ = false;    // ... and a key has been typed since: it closes
    shown_cells shown_{};
    std::vector<overlay_run> runs_;
    std::string unit_tail_;  // program output of a unit not complete yet, for the terminal
    bool hung_up_ = false;   // the program's side of the terminal is closed
    leaving_state leaving_;  // what the terminal has been told to undo at the end
    // The pop-up open now: drawn on the terminal's alternate screen, where the
    // terminal said its cursor was when it opened, and whether the size changed since.
    bool on_alternate_screen_ = false;
    bool alternate_saves_cursor_ = false;  // ... by a form that puts the cursor back
    bool cursor_reported_ = false;
    VTermPos terminal_cursor_ = {0, 0};
    bool resized_in_pop_up_ = false;
};

}  // namespace host
