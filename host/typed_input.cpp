/*
 * Bytes from the terminal go through the decoder and come out as units, which are handed to the
 * BIOS ring, to the program or to nobody. One unit at a time sits in held_, and holding_ says it
 * is still owed; the three draining methods share that slot, so a unit one leaves behind is the
 * first the next one sees.
 */
#include "host/typed_input.h"

#include <time.h>

#include <algorithm>
#include <cstring>

namespace host {

int64_t monotonic_ms() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Whole milliseconds, rounded down: 2 s and 5999999 ns give 2005. Widening first keeps the
    // product from overflowing a 32-bit time_t.
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void typed_input::take(const uint8_t* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) decoder_.feed(bytes[i]);
    last_input_ms_ = monotonic_ms();
}

int typed_input::settle_wait_ms() const {
    int pause = decoder_.pending() ? ESCAPE_TIMEOUT_MS : decoder_.in_string() ? STRING_TIMEOUT_MS : -1;
    if (pause < 0) return -1;
    int64_t waited = monotonic_ms() - last_input_ms_;
    // With a pause of 50 and 20 ms gone this gives 30; 0 means due now, distinct from the -1 for
    // nothing held.
    return waited >= pause ? 0 : int(pause - waited);
}

void typed_input::settle_if_due() {
    if (settle_wait_ms() != 0) return;
    if (decoder_.pending())
        decoder_.timeout();
    else
        decoder_.end_string();
}

bool typed_input::deliver(pc::machine& m, std::string* program, bool pop_up_open) {
    bool any = false;
    for (;;) {
        if (!holding_) {
            if (!decoder_.next(held_)) return any;
            holding_ = true;
        }
        if (held_.word != 0) {
            pc::typed_key typed;  // a key is never longer than the ring keeps
            typed.length = uint8_t(std::min(held_.bytes.size(), size_t(pc::TYPED_BYTES_MAX)));
            std::memcpy(typed.bytes, held_.bytes.data(), typed.length);
            // holding_ stays true on this return, so the next call retries the same unit before
            // decoding another.
            if (!m.push_key(held_.word, typed)) return any;  // ring full: keep it for later
            any = true;
        } else if (program != nullptr && (held_.kind == input_kind::answer || !pop_up_open)) {
            // A pop-up's keys are its own; the program has had every key before this.
            if (!pop_up_open && m.key_waiting()) return any;
            program->append(held_.bytes);
        }
        // Also reached by a unit that matched neither branch, which is thereby dropped.
        holding_ = false;
    }
}

bool typed_input::drop_keys(std::string* program) {
    bool key = false;
    for (;;) {
        // The held unit must be tested first, since next() would overwrite it.
        if (!holding_ && !decoder_.next(held_)) return key;
        holding_ = false;
        if (held_.kind == input_kind::answer) {
            if (program != nullptr) program->append(held_.bytes);
        } else {
            key = true;
        }
    }
}

std::string typed_input::take_unread_keys() {
    // Settles without regard to the pauses, as no more bytes are awaited here.
    decoder_.timeout();
    decoder_.end_string();
    std::string keys;
    for (;;) {
        if (!holding_ && !decoder_.next(held_)) return keys;
        holding_ = false;
        if (held_.kind == input_kind::key) keys += held_.bytes;
    }
}

}  // namespace host
