// What comes from the real terminal, on its way into the emulated PC's BIOS key ring
// and to the program underneath: bytes decoded into units, each key with the bytes the
// terminal sent for it, and the pauses that settle held bytes measured from when the
// last bytes came.  Cursor reports are told apart by who asked for them: the program
// (they are its answers) or the session itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "host/terminal/key_decoder.h"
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
    void expect_cursor_reports(unsigned count);
    // The session asks where the cursor is (it writes the question itself): the next
    // cursor report after those the program is owed is the session's.
    void expect_own_cursor_report();
    // The session's report, once it has come: the cursor's row and column from 0.
    bool take_own_cursor_report(int& row, int& col);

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
    bool holding() const { return !units_.empty(); }
    // The bytes of every key not delivered yet, held ones included, as typed; the
    // terminal's answers among them are dropped, since whoever asked has gone.
    std::string take_unread_keys();

private:
    // Moves what the decoder made into units_, taking out the session's own reports.
    void collect();

    key_decoder decoder_;
    std::deque<terminal_key> units_;  // decoded, oldest first, not yet delivered
    // Who the cursor reports to come are for, oldest question first: true for the
    // session.
    std::deque<bool> report_askers_;
    bool own_report_ = false;
    int own_row_ = 0;
    int own_col_ = 0;
    int64_t last_input_ms_ = 0;  // when bytes last came (monotonic clock)
};

int64_t monotonic_ms();

}  // namespace host
