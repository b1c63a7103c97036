// Programs the real-terminal tests start: run to their end with their output, or left
// running (an X server, a terminal emulator) until stopped.  Arguments go to exec as
// they are, so nothing is quoted for a shell.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace e2e {

struct program_result {
    bool ran = false;    // it started and ended by itself within its time
    int status = -1;     // its exit status when it ran
    std::string output;  // standard output and standard error together
};

// Runs `argv` with `environment` ("NAME=value" entries added to this process's own)
// and waits at most `seconds` for it to end; past that it is killed and `ran` is false.
program_result run_program(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment, double seconds);

// A program running in the background, in a process group of its own, its standard
// output and error going to `log_path`.  Ended (and waited for) by the destructor.
class background_program {
public:
    // `environment` is the program's whole environment; it starts in `folder` (here
    // when empty); `keep_fd` is a descriptor it inherits (Xvfb's -displayfd), -1 for none.
    background_program(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                       const std::string& log_path, const std::string& folder = "", int keep_fd = -1);
    ~background_program();
    background_program(const background_program&) = delete;
    background_program& operator=(const background_program&) = delete;

    pid_t pid() const { return pid_; }
    bool started() const { return pid_ > 0; }
    // True while it has not ended.
    bool running();
    // Waits at most `seconds` for it to end by itself.
    bool wait_for_exit(double seconds);
    // SIGTERM, then SIGKILL to its group when it is still there after a moment.
    void stop();

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

// Whether `name` is a program on PATH.
bool on_path(const std::string& name);

}  // namespace e2e
