// How a session ends: with the program, or by a signal.  Either way the terminal is
// given back as keldict found it, with what the program left set undone.
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "host/session/session.h"

namespace host {

namespace {

// How long the program's last output is read for once it has ended (a process it
// left behind may write on for ever).
const int64_t LAST_OUTPUT_MS = 250;

}  // namespace

void session::stop_for_signal(int sig) {
    if (popup_.kind != popup_kind::closed) close_pop_up();
    give_terminal_back(false);
    // Ends as the signal would have ended it.
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    std::exit(128 + sig);
}

void session::finish(int status) {
    drain_program_output();
    give_terminal_back(true);
    std::exit(status);
}

// What the program wrote before it ended and is still queued goes to the terminal
// first.  The program's side is held open, so the queue ends in "nothing yet", not
// in the end of the terminal.
void session::drain_program_output() {
    char buffer[65536];
    int64_t until = monotonic_ms() + LAST_OUTPUT_MS;
    while (!hung_up_ && monotonic_ms() < until) {
        ssize_t n = ::read(child_.master(), buffer, sizeof buffer);
        if (n > 0) {
            pass_through(buffer, size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return;
    }
}

void session::give_terminal_back(bool program_ended) {
    // A unit the program never finished stays unwritten: the terminal would take
    // what undoes the modes, and what the shell writes next, as more of it.
    unit_tail_.clear();
    follow_leaving_state();
    if (program_ended) give_back_typed_ahead();
    terminal_.stop();
}

// Keys typed after the program's last read: what it left queued in its terminal and
// what was still on the way to it.  Without keldict they would have stayed in the
// terminal for the shell that started it; they are put back there (TIOCSTI, while
// the terminal is still raw, so that it takes them as they are; a kernel that
// forbids it keeps them from coming back, and nothing else changes).
void session::give_back_typed_ahead() {
    std::string keys = child_.take_unread_input();
    keys += screen_.to_program();
    screen_.to_program().clear();
    keys += typed_.take_unread_keys();
    for (char c : keys)
        if (::ioctl(STDIN_FILENO, TIOCSTI, &c) != 0) break;
}

}  // namespace host
