// What runs under a resident program: "DOS" goes on with a real program (the user's
// shell or a given command) in a pseudo-terminal, its screen copied into the
// emulated PC's.
//
// The session behaves as a DOS program waiting for keys: it reads each key with
// INT 16h function 0 through the vector table, so through the resident keyboard
// service, which may swallow a hotkey and run its pop-up inside that call, and hands
// every key it gets to the program: a key the user typed goes on as exactly the bytes
// the terminal sent, a key the resident program stuffed as the bytes a terminal sends
// for it.  Typed bytes the PC has no key for (a character outside code page 437)
// go the same way while no pop-up is open, as key word 0.  While the wait for a key
// goes on, the program's output is read and shown;
// while a pop-up is open nothing is read, so the program stalls as a DOS program
// would and nothing it writes lands in the pop-up.
//
// The program gets 80 columns and 25 rows, 24 on a terminal of 24 rows (row 24 is
// then the pop-ups'), and follows the terminal between the two.  When it ends, the
// terminal is given back and the process ends with its status.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/child_screen.h"
#include "host/full_screen.h"
#include "host/pty_child.h"
#include "host/terminal_keyboard.h"
#include "pc/machine.h"

namespace host {

// The command run when none is given: the user's shell.
std::vector<std::string> default_session_command();

// Rows the program gets on a terminal of `terminal_rows`.
int session_rows(int terminal_rows);

class session : public wait_companion {
public:
    // `screen` is m's display, already started.
    session(pc::machine& m, full_screen& screen, std::vector<std::string> command);

    // Null once the program runs, otherwise why it cannot (see problem_detail).
    const char* start();
    const std::string& problem_detail() const { return child_.problem_detail(); }

    // The foreground loop; ends the process when the program ends.
    [[noreturn]] void run();

    void before_wait(pc::machine& m) override;
    int watched_fd(pc::machine& m, short& events) override;
    void on_ready(pc::machine& m, short revents) override;
    bool takes_unnamed_keys(pc::machine& m) override;

private:
    void read_program_output();
    void write_program_input();
    void follow_terminal_size();
    [[noreturn]] void finish(int status);

    pc::machine& machine_;
    full_screen& screen_;
    std::vector<std::string> command_;
    pty_child child_;
    child_screen child_screen_;
    bool hung_up_ = false;  // the program's side of the terminal is closed
};

}  // namespace host
