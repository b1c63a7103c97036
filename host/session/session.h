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
// output is not read, so the program stalls as a DOS program would.
//
// What the terminal shows is a frame composed from the model, the view's geometry
// and the pop-up's state (frame_compose); the bytes written for it are what differs
// from the frame shown before (frame_diff): at start-up, when the terminal changes
// its size, while a pop-up is open and when it closes.  When it closes, the terminal
// shows the program's screen again, with the terminal's state as the program left it.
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
// or the terminal up to date, then waits for and reads the terminal's input and the
// program's output, and writes the program's input.  The PC's wait for a key runs
// passes until a key is there.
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

#include "host/session/child_screen.h"
#include "host/session/leaving_state.h"
#include "host/session/pc_view.h"
#include "host/session/popup_state.h"
#include "host/session/program_painter.h"
#include "host/session/pty_child.h"
#include "host/session/resident_card.h"
#include "host/session/terminal_frame.h"
#include "host/session/text_before_cursor.h"
#include "host/terminal/terminal.h"
#include "host/terminal/typed_input.h"
#include "pc/machine.h"

namespace host {

// The command run when none is given: the user's shell.
std::vector<std::string> default_session_command();

class session {
public:
    // `term` is already passing through; `card` tells who stays resident.
    session(pc::machine& m, terminal& term, std::vector<std::string> command, const resident_card& card);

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
    // Brings the terminal to the frame it is to show now: the one place that draws.
    void show();
    void watch_signals();
    // How the session begins (session_start.cpp).
    void align_terminal();
    bool ask_cursor(VTermPos& at);
    void close_pop_up();
    void check_program_ended();
    // The bytes both ways (session_streams.cpp).
    void read_terminal_input();
    void read_program_output();
    void pass_through(const char* bytes, size_t length);
    void write_whole_units(const char* bytes, size_t length);
    void write_program_input();
    void follow_leaving_state();
    // Everything the terminal is sent goes here.
    void write_terminal(const char* bytes, size_t length);
    // How the session ends (session_end.cpp).
    [[noreturn]] void finish(int status);
    [[noreturn]] void stop_for_signal(int sig);
    void drain_program_output();
    void give_terminal_back(bool program_ended);
    void give_back_typed_ahead();

    pc::machine& machine_;
    terminal& terminal_;
    std::vector<std::string> command_;
    resident_card card_;
    std::string notice_;  // what a pop-up shows on a terminal too small for its window
    pty_child child_;
    child_screen screen_;
    pc_view view_;
    program_painter painter_;
    typed_input typed_;
    view_geometry geometry_;
    popup_state popup_;
    terminal_frame shown_;  // what the terminal shows now
    std::string unit_tail_;  // program output of a unit not complete yet, for the terminal
    bool hung_up_ = false;   // the program's side of the terminal is closed
    leaving_state leaving_;  // what the terminal has been told to undo at the end
};

}  // namespace host
