// The real terminal taken over for a full-screen display, and given back exactly as
// it was: on a normal stop, at process exit (DOS end-program ends the process with
// std::exit) and on a fatal signal.
//
// While active, the terminal is in raw mode with ncurses drawing on it (the alternate
// screen where the terminal has one); keys are read by the caller straight from
// standard input, so that the bytes of each key stay known.
#pragma once

#include <signal.h>

namespace host {

class terminal {
public:
    terminal() = default;
    ~terminal();
    terminal(const terminal&) = delete;
    terminal& operator=(const terminal&) = delete;

    // Takes the terminal over.  Returns null on success, otherwise why it cannot (no
    // terminal on standard input and output, or one too small for the display), and
    // the terminal is left untouched.
    const char* start();
    // Gives the terminal back; does nothing when not active.
    void stop();
    bool active() const;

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

// Why this process's terminal cannot take a full-screen display (no terminal on
// standard input and output, too small, of an unknown type), null when it can; the
// terminal is not touched.
const char* terminal_problem();

// True when some terminal is active in this process: BIOS teletype output then stays
// on the emulated screen instead of also going to standard output.
bool full_screen_active();

}  // namespace host
