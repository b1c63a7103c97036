// The program run under the resident one, in a pseudo-terminal.
#include "host/session.h"

#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "host/resident_kernels.h"
#include "platform/pc_services.h"
#include "platform/platform.h"

namespace host {

namespace {

const int SESSION_COLS = 80;
const char SESSION_TERM[] = "xterm-256color";  // what libvterm understands
// A program that writes without pause is read for at most this long before the
// display is brought up to date and the keyboard looked at again.
const int64_t READ_SLICE_NS = 16 * 1000 * 1000;

volatile sig_atomic_t child_changed = 0;

void on_child(int) { child_changed = 1; }

void watch_child() {
    struct sigaction action = {};
    action.sa_handler = on_child;
    action.sa_flags = SA_NOCLDSTOP;
    sigemptyset(&action.sa_mask);
    sigaction(SIGCHLD, &action, nullptr);
}

int64_t monotonic_ns() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The kernels this process has resident, with those it runs under itself.  A chain
// of kernels answers the installation query with the top one's identifier when
// asked for one none of them has.
std::vector<uint16_t> resident_kernels(pc::machine& m) {
    std::vector<uint16_t> ids = m.settings().resident_kernel_ids;
    kel::regs r;
    r.set_ah(kel::KEYBOARD_INSTALLED_QUERY);
    r.cx = 0;
    kel::int86(kel::KEYBOARD_SERVICE, r);
    bool answered = r.ax != uint16_t(kel::KEYBOARD_INSTALLED_QUERY << 8);
    if (answered && std::find(ids.begin(), ids.end(), r.ax) == ids.end()) ids.push_back(r.ax);
    return ids;
}

}  // namespace

std::vector<std::string> default_session_command() {
    const char* shell = std::getenv("SHELL");
    return {shell && *shell ? shell : "/bin/sh"};
}

int session_rows(int terminal_rows) { return terminal_rows >= 25 ? 25 : 24; }

session::session(pc::machine& m, full_screen& screen, std::vector<std::string> command)
    : machine_(m),
      screen_(screen),
      command_(std::move(command)),
      child_screen_(session_rows(screen.term().rows()), SESSION_COLS) {}

const char* session::start() {
    std::vector<environment_setting> environment = {
        {"TERM", SESSION_TERM},
        {RESIDENT_KERNELS_VARIABLE, format_kernel_ids(resident_kernels(machine_))},
        {"LINES", "", true},
        {"COLUMNS", "", true},
    };
    watch_child();
    screen_.term().take_in_wait(SIGCHLD);
    if (const char* problem = child_.start(command_, child_screen_.rows(), SESSION_COLS, environment))
        return problem;
    child_screen_.seed_from(machine_);
    child_screen_.copy_to(machine_);
    screen_.keyboard().set_companion(this);
    return nullptr;
}

void session::run() {
    for (;;) {
        kel::regs r;
        r.set_ah(kel::KEYBOARD_READ);
        kel::int86(kel::KEYBOARD_SERVICE, r);
        terminal_key typed;
        if (screen_.keyboard().take_typed(r.ax, typed))
            child_screen_.output().append(typed.bytes, typed.length);
        else
            child_screen_.send_key_word(r.ax);
        write_program_input();
    }
}

void session::before_wait(pc::machine& m) {
    // A pop-up is open: the program underneath is stalled until it closes.
    if (m.interrupting_program()) return;
    follow_terminal_size();
    if (child_changed || hung_up_) {
        child_changed = 0;
        int status = 0;
        if (child_.ended(status)) {
            finish(status);
        }
    }
    child_screen_.copy_to(m);
    write_program_input();
}

int session::watched_fd(pc::machine& m, short& events) {
    if (m.interrupting_program() || hung_up_) return -1;
    events = POLLIN;
    if (!child_screen_.output().empty()) events |= POLLOUT;
    return child_.master();
}

void session::on_ready(pc::machine&, short revents) {
    if (revents & POLLOUT) write_program_input();
    if (revents & (POLLIN | POLLHUP | POLLERR)) read_program_output();
}

bool session::takes_unnamed_keys(pc::machine& m) { return !m.interrupting_program(); }

void session::read_program_output() {
    char buffer[65536];
    int64_t until = monotonic_ns() + READ_SLICE_NS;
    for (;;) {
        ssize_t n = read(child_.master(), buffer, sizeof buffer);
        if (n > 0) {
            child_screen_.write(buffer, size_t(n));
            if (monotonic_ns() >= until) return;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return;
        // EIO: every holder of the program's side has closed it.
        hung_up_ = true;
        return;
    }
}

void session::write_program_input() {
    std::string& pending = child_screen_.output();
    while (!pending.empty() && !hung_up_) {
        ssize_t n = write(child_.master(), pending.data(), pending.size());
        if (n > 0) {
            pending.erase(0, size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return;  // the rest goes when the program reads
        pending.clear();                       // nobody will read it
        return;
    }
    if (hung_up_) pending.clear();
}

void session::follow_terminal_size() {
    int rows = session_rows(screen_.term().rows());
    if (rows == child_screen_.rows()) return;
    child_screen_.resize(rows, SESSION_COLS);
    child_.resize(rows, SESSION_COLS);
}

void session::finish(int status) {
    screen_.stop();
    std::exit(status);
}

}  // namespace host
