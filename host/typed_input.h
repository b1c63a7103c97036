// What is typed on the real terminal, on its way into the emulated PC's BIOS key ring:
// bytes decoded into key words, each key with the bytes the terminal sent for it,
// and the pause that settles a lone ESC measured from when the last bytes came.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/key_decoder.h"
#include "pc/machine.h"

namespace host {

class typed_input {
public:
    // Bytes just read from the terminal.
    void take(const uint8_t* bytes, size_t length);
    // Milliseconds to wait for more before held bytes are settled; -1 when nothing
    // is held.
    int settle_wait_ms() const;
    // Settles held bytes when their pause is over.
    void settle_if_due();
    // Moves decoded keys into m's BIOS ring, each with its bytes; true when any went
    // in.  Keys that name no PC key go in as word 0 when `unnamed_too`, else are
    // dropped.  A key the full ring cannot take waits for the next call.
    bool deliver(pc::machine& m, bool unnamed_too);
    // A decoded key waits for room in the ring.
    bool holding() const { return holding_; }

private:
    key_decoder decoder_;
    terminal_key held_{};
    bool holding_ = false;
    int64_t last_input_ms_ = 0;  // when bytes last came (monotonic clock)
};

int64_t monotonic_ms();

}  // namespace host
