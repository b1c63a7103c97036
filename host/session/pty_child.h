// A program started on a new pseudo-terminal, as a terminal emulator starts one: its
// own session with the terminal as its controlling terminal and standard streams, a
// clean signal state (default dispositions, nothing blocked, whatever this process
// holds back), and the environment changes asked for.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace host {

struct environment_setting {
    std::string name;
    std::string value;
    bool remove = false;  // unset the variable instead
};

class pty_child {
public:
    pty_child() = default;
    ~pty_child();
    pty_child(const pty_child&) = delete;
    pty_child& operator=(const pty_child&) = delete;

    // Runs `command` (its first word looked up on PATH) on a pseudo-terminal of
    // rows × cols.  Null once it runs, otherwise why it could not start (no
    // pseudo-terminal, or the program cannot be run); `problem_detail` then names
    // the program and the system's reason.
    const char* start(const std::vector<std::string>& command, int rows, int cols,
                      const std::vector<environment_setting>& environment);

    // Whether start() could run `command`, asked before anything is started: null,
    // or the problem it would give, with the program and the system's reason in
    // `detail`.  The program is looked for as start() looks for it.
    static const char* run_problem(const std::vector<std::string>& command, std::string& detail);

    // The terminal's controlling side, non-blocking; -1 before start.
    int master() const { return master_; }
    // Input written to the program that it has not read, taken out: once the program
    // has ended, what was typed after its last read.  The terminal's program side is
    // held open here for it (so the controlling side never reads the end of the
    // terminal: the program's end is told by its exit alone).
    std::string take_unread_input();
    pid_t pid() const { return pid_; }
    // Tells the program its terminal's new size (it gets SIGWINCH).
    void resize(int rows, int cols);
    // True once the program has ended, with its status as a shell reports it: the
    // exit status, or 128 + the signal that ended it.  Never waits.
    bool ended(int& status);

    const std::string& problem_detail() const { return problem_detail_; }

private:
    int master_ = -1;
    int program_side_ = -1;
    pid_t pid_ = -1;
    std::string problem_detail_;
};

}  // namespace host
