/*
 * Bytes enter the decoder through take, and deliver moves finished keys on into the machine's
 * ring. Between the two, settle_if_due ends a sequence that no further byte has completed in time.
 */
#include "host/typed_input.h"

#include <time.h>

#include <cstring>

namespace host {

int64_t monotonic_ms() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void typed_input::take(const uint8_t* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) decoder_.feed(bytes[i]);
    last_input_ms_ = monotonic_ms();
}

int typed_input::settle_wait_ms() const {
    if (!decoder_.pending()) return -1;
    int64_t waited = monotonic_ms() - last_input_ms_;
    // At least 1 here, so 0 always means the pause is over, which is what settle_if_due tests for.
    return waited >= ESCAPE_TIMEOUT_MS ? 0 : int(ESCAPE_TIMEOUT_MS - waited);
}

void typed_input::settle_if_due() {
    if (settle_wait_ms() == 0) decoder_.timeout();
}

static_assert(KEY_BYTES_MAX <= pc::TYPED_BYTES_MAX, "a key's bytes fit the BIOS ring's record of them");

bool typed_input::deliver(pc::machine& m, bool unnamed_too) {
    bool any = false;
    for (;;) {
        // A key the ring refused earlier is still in held_ and is tried again before the decoder
        // is asked for another, which keeps keys in typing order.
        if (!holding_) {
            if (!decoder_.next(held_)) return any;
            // No PC key for these bytes: only the program underneath may want them.
            if (held_.word == 0 && !unnamed_too) continue;
            holding_ = true;
        }
        pc::typed_key typed;
        typed.length = held_.length;
        std::memcpy(typed.bytes, held_.bytes, held_.length);
        if (!m.push_key(held_.word, typed)) return any;  // ring full: keep it for later
        holding_ = false;
        any = true;
    }
}

}  // namespace host
