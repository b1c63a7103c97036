// Reading the real keyboard for the emulated PC.
#include "host/terminal_keyboard.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "host/display.h"
#include "host/terminal.h"

namespace host {

namespace {

int64_t monotonic_ms() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

terminal_keyboard::terminal_keyboard(int input_fd, display* shown, terminal* term)
    : fd_(input_fd), shown_(shown), term_(term) {}

terminal_keyboard::input terminal_keyboard::read_input(pc::machine& m, int timeout_ms) {
    struct pollfd p[2] = {{fd_, POLLIN, 0}, {-1, 0, 0}};
    if (companion_) p[1].fd = companion_->watched_fd(m, p[1].events);
    struct timespec limit = {timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
    int ready = ::ppoll(p, p[1].fd >= 0 ? 2 : 1, timeout_ms >= 0 ? &limit : nullptr,
                        term_ ? term_->wait_mask() : nullptr);
    if (ready == 0) return input::none;
    // A signal (a resize) woke the wait; any other failure would fail again at once.
    if (ready < 0) return errno == EINTR || errno == EAGAIN ? input::none : input::ended;
    if (p[1].fd >= 0 && p[1].revents != 0) companion_->on_ready(m, p[1].revents);
    if (p[0].revents == 0) return input::none;
    // Every byte may complete a key: no more bytes than the decoder can hold keys.
    uint8_t bytes[DECODED_KEYS_MAX];
    ssize_t n = ::read(fd_, bytes, sizeof bytes);
    if (n < 0) return (errno == EINTR || errno == EAGAIN) ? input::none : input::ended;
    if (n == 0) return input::ended;
    for (ssize_t i = 0; i < n; ++i) decoder_.feed(bytes[i]);
    last_input_ms_ = monotonic_ms();
    return input::some;
}

bool terminal_keyboard::deliver(pc::machine& m) {
    bool any = false;
    for (;;) {
        if (!holding_) {
            if (!decoder_.next(held_)) return any;
            // No PC key for these bytes: only a companion may want them.
            if (held_.word == 0 && !(companion_ && companion_->takes_unnamed_keys(m))) continue;
            holding_ = true;
        }
        if (!m.push_key(held_.word)) return any;  // ring full: keep it for later
        holding_ = false;
        any = true;
        typed_.push(held_);
    }
}

int terminal_keyboard::escape_wait_left() const {
    int64_t waited = monotonic_ms() - last_input_ms_;
    return waited >= ESCAPE_TIMEOUT_MS ? 0 : int(ESCAPE_TIMEOUT_MS - waited);
}

void terminal_keyboard::poll(pc::machine& m) {
    deliver(m);
    if (holding_) return;  // the BIOS ring is full; the decoder keeps the rest
    read_input(m, 0);
    // A program that only looks for keys never waits, so the pause that settles held
    // bytes (a lone ESC) is measured from when they came.
    if (decoder_.pending() && escape_wait_left() == 0) decoder_.timeout();
    deliver(m);
}

void terminal_keyboard::wait_for_key(pc::machine& m) {
    for (;;) {
        if (deliver(m)) return;
        if (term_ && term_->take_resize() && shown_) shown_->invalidate();
        if (companion_) companion_->before_wait(m);
        if (shown_) shown_->refresh();
        input got = read_input(m, decoder_.pending() ? escape_wait_left() : -1);
        // Nothing followed the held bytes in time: they are all there is (a lone ESC).
        // Other wake-ups (the companion, a resize) do not settle them early.
        if (decoder_.pending() && got != input::some && escape_wait_left() == 0) decoder_.timeout();
        if (got == input::ended) {
            if (deliver(m)) return;
            // The terminal has gone: nothing will ever be typed again.  It is given
            // back first, so that the message stays where it can still be read.
            if (term_) term_->stop();
            std::fprintf(stderr, "The terminal has closed\n");
            std::exit(1);
        }
    }
}

void terminal_keyboard::set_companion(wait_companion* companion) { companion_ = companion; }

bool terminal_keyboard::take_typed(uint16_t word, terminal_key& key) {
    for (size_t i = 0; i < typed_.size(); ++i) {
        if (typed_[i].word != word) continue;
        key = typed_[i];
        // Older kept keys were taken by the program itself (a hotkey): forget them too.
        typed_.drop(i + 1);
        return true;
    }
    return false;
}

}  // namespace host
