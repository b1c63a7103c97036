// BIOS teletype output copied to standard output as plain text.
//
// Programs write their sign-on and their loading errors through the BIOS teletype
// onto the emulated screen; while no full-screen display runs, the user would never
// see them, so each character also goes to standard output: a line ends with a line
// feed (the carriage return before it is dropped), a carriage return that starts a
// line over again (a progress count rewriting its line) stays one, bells are
// dropped, backspace stays a backspace, and every other byte is its code page 437
// glyph in UTF-8.
//
// A line started over shows what it held so far, but not more often than the eye can
// follow: a loader rewrites its progress line every hundred words, a thousand times
// in a few milliseconds, and a write to the terminal for each would cost more than
// the loading.  The bytes are the same either way.
#pragma once

#include <cstdint>
#include <cstdio>

namespace host {

// Milliseconds of a steady clock.
int64_t steady_ms();

// Whether a line started over `since_shown` ms after the output was last shown
// shows now.
inline bool shows_line_started_over(int64_t since_shown) { return since_shown >= 40; }

class teletype_echo {
public:
    explicit teletype_echo(std::FILE* out, int64_t (*now_ms)() = steady_ms) : out_(out), now_ms_(now_ms) {}
    // One teletype byte.  A carriage return waits for the byte after it.
    void put(uint8_t byte);

private:
    std::FILE* out_;
    int64_t (*now_ms_)();
    bool held_return_ = false;
    int64_t shown_at_ = -1000000;  // when the output was last flushed
};

// The plain-text form of one teletype byte other than CR on `out` (nothing for BEL).
void write_teletype_byte(std::FILE* out, uint8_t byte);

}  // namespace host
