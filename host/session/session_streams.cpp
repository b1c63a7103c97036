// The session's bytes: what is typed, read from the terminal; what the program
// writes, read from its terminal and passed on to the real one and to the model; what
// the program is to read, written to it; and everything the terminal is sent.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "host/session/session.h"

namespace host {

namespace {

// A program that writes without pause is read for at most this long before the
// keyboard is looked at again.
const int64_t READ_SLICE_MS = 16;
// Output of a unit that never ends (a string without its terminator) goes on to the
// terminal once this much of it has come.
const size_t UNIT_TAIL_MAX = 1 << 20;

}  // namespace

void session::write_terminal(const char* bytes, size_t length) {
    while (length > 0) {
        ssize_t n = ::write(STDOUT_FILENO, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the terminal has gone; the next read says so
        bytes += n;
        length -= size_t(n);
    }
}

void session::read_terminal_input() {
    // Every byte may complete a key: no more bytes than the decoder can hold keys.
    uint8_t bytes[DECODED_KEYS_MAX];
    ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
        // The terminal has gone: nothing will ever be typed again.
        terminal_.stop();
        std::fprintf(stderr, "The terminal has closed\n");
        std::exit(1);
    }
    typed_.take(bytes, size_t(n));
}

void session::read_program_output() {
    char buffer[65536];
    int64_t until = monotonic_ms() + READ_SLICE_MS;
    for (;;) {
        ssize_t n = ::read(child_.master(), buffer, sizeof buffer);
        if (n > 0) {
            pass_through(buffer, size_t(n));
            if (monotonic_ms() >= until) return;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return;
        // EIO: every holder of the program's side has closed it.
        hung_up_ = true;
        return;
    }
}

void session::pass_through(const char* bytes, size_t length) {
    // The terminal has the bytes before the model takes them in, so that the two work
    // side by side.
    screen_.take(bytes, length);
    write_whole_units(bytes, length);
    screen_.apply();
    // The terminal's answers to the program's questions for the cursor come back as
    // input, and must not be read as keys.
    typed_.expect_cursor_reports(screen_.take_cursor_reports_asked());
    follow_leaving_state();
}

// The terminal keeps what undoes the program's modes up to date, for a signal that
// may end the process at any moment; the bytes are made again only when the modes
// changed.
void session::follow_leaving_state() {
    leaving_state now = leaving_state_of(screen_);
    if (!(now == leaving_)) {
        leaving_ = now;
        terminal_.set_leaving_bytes(leaving_bytes_for(now));
    }
    VTermPos at = screen_.cursor();
    terminal_.set_program_cursor(at.row, at.col);
}

void session::write_whole_units(const char* bytes, size_t length) {
    // Up to the end of the last whole unit now; the rest once it is whole.
    size_t held = std::min(screen_.bytes_in_unit(), unit_tail_.size() + length);
    if (held > UNIT_TAIL_MAX) held = 0;
    size_t from_tail = unit_tail_.size();
    size_t whole = from_tail + length - held;
    if (whole <= from_tail) {
        unit_tail_.append(bytes, length);
        return;
    }
    write_terminal(unit_tail_.data(), from_tail);
    write_terminal(bytes, whole - from_tail);
    unit_tail_.assign(bytes + (whole - from_tail), held);
}

void session::write_program_input() {
    std::string& pending = screen_.to_program();
    while (!pending.empty() && !hung_up_) {
        ssize_t n = ::write(child_.master(), pending.data(), pending.size());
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

}  // namespace host
