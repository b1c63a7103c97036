// BIOS teletype output copied to standard output as plain text.
//
// Programs write their sign-on and their loading errors through the BIOS teletype
// onto the emulated screen; while no full-screen display runs, the user would never
// see them, so each character also goes to standard output: a line ends with a line
// feed (the carriage return before it is dropped), a carriage return that starts a
// line over again (a progress count rewriting its line) stays one, bells are
// dropped, backspace stays a backspace, and every other byte is its code page 437
// glyph in UTF-8.
#pragma once

#include <cstdint>
#include <cstdio>

namespace host {

class teletype_echo {
public:
    explicit teletype_echo(std::FILE* out) : out_(out) {}
    // One teletype byte.  A carriage return waits for the byte after it.
    void put(uint8_t byte);

private:
    std::FILE* out_;
    bool held_return_ = false;
};

// The plain-text form of one teletype byte other than CR on `out` (nothing for BEL).
void write_teletype_byte(std::FILE* out, uint8_t byte);

}  // namespace host
