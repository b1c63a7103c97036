// The real terminal taken over for a full-screen display, and given back exactly as
// it was: on a normal stop, at process exit (DOS end-program ends the process with
// std::exit) and on a fatal signal.  Its modes are changed without discarding input
// in either direction, so that keys typed ahead are kept.
//
// While active, the terminal is in raw mode with ncurses drawing on it (the alternate
// screen where the terminal has one); keys are read by the caller straight from
// standard input, so that the bytes of each key stay known.
#pragma once

#include <signal.h>

#include <cstddef>
#include <string>

#include "host/terminal/leaving_bytes.h"

namespace host {

// Why a terminal of `rows` x `cols` is too small for what is to be shown on it, null
// when it is not.
using size_rule = const char* (*)(int rows, int cols);

class terminal {
public:
    terminal() = default;
    ~terminal();
    terminal(const terminal&) = delete;
    terminal& operator=(const terminal&) = delete;

    // Takes the terminal over.  Returns null on success, otherwise why it cannot (no
    // terminal on standard input and output, or one `size_problem` finds too small),
    // and the terminal is left untouched.
    const char* start(size_rule size_problem);
    // Takes the terminal over for a program that runs through it: raw mode and the
    // terminal's terminfo entry for drawing over it, but no display of its own
    // (what is on the screen stays).  Null on success, as start.
    const char* start_pass_through();
    // While passing through: what undoes the modes the program left set (see
    // leaving_bytes), written when the terminal is given back, also by a fatal
    // signal's handler; and where the program has its cursor, for the bytes that
    // need it.
    void set_leaving_bytes(const leaving_bytes& bytes);
    void set_program_cursor(int row, int col);
    // While passing through: keldict draws over the program (a pop-up is open), on
    // the terminal's alternate screen or on the program's own; a fatal signal then
    // also leaves that alternate screen and undoes the pen, character set and cursor
    // of the drawing.
    void set_drawing_over(bool drawing, bool on_alternate_screen = false);
    // What undoes keldict's own changes to the terminal's settings, written last
    // whenever the terminal is given back (at most OWN_SETTINGS_MAX bytes).
    static constexpr size_t OWN_SETTINGS_MAX = 256;
    void undo_own_settings_at_stop(const std::string& bytes);
    // Gives the terminal back; does nothing when not active.  Input typed meanwhile
    // stays for whoever reads the terminal next.
    void stop();
    bool active() const;

    // The terminal's erase character as it was before it was taken over (its VERASE),
    // which a Backspace a pop-up types into the program becomes; DEL where it has none.
    uint8_t erase_character() const;

    // Size of the terminal now.
    int rows() const;
    int cols() const;
    // True once after the terminal changed its size; ncurses has then taken the new
    // size and the display must redraw.
    bool take_resize();
    // The signal mask to wait for input under (ppoll): while active, resizes are held
    // back everywhere else, so that one coming while the screen is drawn still ends
    // the next wait instead of being missed by it.  Null when not active.  A process
    // forked meanwhile inherits the blocked resize and must unblock it before exec.
    const sigset_t* wait_mask() const;
    // Holds signal `sig` back like a resize, so that it too is taken only inside the
    // wait for input and ends that wait.  While active only.
    void take_in_wait(int sig);
};

// Why this process's terminal cannot be taken over (no terminal on standard input
// and output, of an unknown type, or one that cannot place its cursor), null when it
// can; the terminal is not touched.  Its size is not looked at: a resident program's
// session runs on a terminal of any size.
const char* terminal_problem();
// Why this process's terminal is too small for the full-screen display, null when it
// is not (or its size is unknown), by `size_problem`.
const char* terminal_size_problem_now(size_rule size_problem);

// True when some terminal is active in this process: BIOS teletype output then stays
// on the emulated screen instead of also going to standard output.
bool full_screen_active();

}  // namespace host
