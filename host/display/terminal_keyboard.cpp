// Reading the real keyboard for the emulated PC.
#include "host/display/terminal_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "host/display/display.h"
#include "host/terminal/terminal.h"

namespace host {

terminal_keyboard::terminal_keyboard(int input_fd, display* shown, terminal* term)
    : fd_(input_fd), shown_(shown), term_(term) {}

terminal_keyboard::input terminal_keyboard::read_input(int timeout_ms) {
    struct pollfd p = {fd_, POLLIN, 0};
    struct timespec limit = {timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
    int ready = ::ppoll(&p, 1, timeout_ms >= 0 ? &limit : nullptr, term_ ? term_->wait_mask() : nullptr);
    if (ready == 0) return input::none;
    // A signal (a resize) woke the wait; any other failure would fail again at once.
    if (ready < 0) return errno == EINTR || errno == EAGAIN ? input::none : input::ended;
    // Every byte may complete a key: no more bytes than the decoder can hold keys.
    uint8_t bytes[DECODED_KEYS_MAX];
    ssize_t n = ::read(fd_, bytes, sizeof bytes);
    if (n < 0) return (errno == EINTR || errno == EAGAIN) ? input::none : input::ended;
    if (n == 0) return input::ended;
    typed_.take(bytes, size_t(n));
    return input::some;
}

void terminal_keyboard::poll(pc::machine& m) {
    typed_.deliver(m, nullptr, false);
    if (typed_.holding()) return;  // the BIOS ring is full; the decoder keeps the rest
    read_input(0);
    // A program that only looks for keys never waits, so the pause that settles held
    // bytes (a lone ESC) is measured from when they came.
    typed_.settle_if_due();
    typed_.deliver(m, nullptr, false);
}

void terminal_keyboard::wait_for_key(pc::machine& m) {
    for (;;) {
        if (typed_.deliver(m, nullptr, false)) return;
        if (term_ && term_->take_resize() && shown_) shown_->invalidate();
        if (shown_) shown_->refresh();
        input got = read_input(typed_.settle_wait_ms());
        // Nothing followed the held bytes in time: they are all there is (a lone ESC).
        // Other wake-ups (a resize) do not settle them early.
        if (got != input::some) typed_.settle_if_due();
        if (got == input::ended) {
            if (typed_.deliver(m, nullptr, false)) return;
            // The terminal has gone: nothing will ever be typed again.  It is given
            // back first, so that the message stays where it can still be read.
            if (term_) term_->stop();
            std::fprintf(stderr, "The terminal has closed\n");
            std::exit(1);
        }
    }
}

}  // namespace host
