// What comes from the real terminal, on its way into the emulated PC's BIOS key ring
// and to the program underneath: bytes decoded into units, each key with the bytes the
// terminal sent for it, and the pauses that settle held bytes measured from when the
// last bytes came.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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
    // The program asked where the cursor is, `count` more times.
    void expect_cursor_reports(unsigned count) { decoder_.expect_cursor_reports(count); }

    // Moves PC keys into m's BIOS ring, each with its bytes; true when any went in.
    // What is not a PC key goes to `program` (null: dropped): the terminal's answers
    // always, other units (mouse reports, paste brackets, keys the PC lacks) only
    // while no pop-up is open.  While the program runs, such a unit waits until the
    // ring is empty, so that the program gets everything in the order it came.  A unit
    // that must wait (for that, or for room in the ring) waits for the next call, and
    // so does everything after it.
    bool deliver(pc::machine& m, std::string* program, bool pop_up_open);
    // Takes every decoded unit without a key going into the ring: answers go to
    // `program`, keys are dropped.  True when a key was among them.
    bool drop_keys(std::string* program);
    // A decoded unit waits for its turn.
    bool holding() const { return holding_; }
    // The bytes of every key not delivered yet, held ones included, as typed; the
    // terminal's answers among them are dropped, since whoever asked has gone.
    std::string take_unread_keys();

private:
    key_decoder decoder_;
    terminal_key held_{};
    bool holding_ = false;
    int64_t last_input_ms_ = 0;  // when bytes last came (monotonic clock)
};

int64_t monotonic_ms();

}  // namespace host
