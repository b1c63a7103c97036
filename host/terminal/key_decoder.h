// Terminal input, split into what the terminal sent: keys, and answers to the
// program's questions.
//
// A terminal sends printable characters as themselves (UTF-8 for non-ASCII), control
// keys as control bytes, function and cursor keys as control sequences, and Alt as an
// ESC before the key or as a set eighth bit.  It also answers what a program asks:
// reports in the form of control sequences (device attributes CSI ? ... c and
// CSI > ... c, mode reports CSI ? n ; v $ y, cursor reports CSI row ; column R) and
// strings (DCS ESC P, OSC ESC ], APC ESC _, PM ESC ^ and SOS ESC X, up to ST or BEL).
// The decoder reads the whole input grammar, unit by unit, at any length, and makes
// of each unit one `terminal_key` with the exact bytes the terminal sent: a key, with
// its BIOS key word (scan code high, character low) when a US PC keyboard has it, or
// an answer, which is never a key and belongs to the program that asked.
//
// Answers that look like keys are told apart by their form (a leader or intermediate
// bytes, a final byte no key uses) and, for the one that is also an old form of a
// modified F3 (CSI row ; column R), by whether the program asked where the cursor is.
//
// ESC alone and ESC as the start of a unit look the same until the next byte arrives:
// while `pending()` the caller waits ESCAPE_TIMEOUT_MS for more input and then calls
// `timeout()`, which settles what is held as it stands (a lone ESC is the ESC key).
// The same rule tells Alt with P ] _ ^ X from the start of a string: a terminal's
// answer comes in one burst, so ESC P followed by more input at once starts a string,
// and ESC P followed by a pause is the key Alt-P.  A string, once begun, runs to its
// terminator through any pause; only when STRING_TIMEOUT_MS pass with nothing more
// does `end_string()` take it as it stands, so that keys typed after it are keys
// again.
//
// Decoded keys wait in a ring of DECODED_KEYS_MAX; when it is full the oldest is
// dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/terminal/key_ring.h"
#include "pc/typed_key.h"

namespace host {

const int ESCAPE_TIMEOUT_MS = 25;
const int STRING_TIMEOUT_MS = 500;
// The longest key: what the BIOS ring keeps of the bytes typed for a key.  A longer
// control sequence names no key.
const size_t KEY_BYTES_MAX = pc::TYPED_BYTES_MAX;
// A unit that grows past this without ending (a string without its terminator) is
// handed on in pieces of this size.
const size_t UNIT_BYTES_MAX = size_t(1) << 20;
const size_t DECODED_KEYS_MAX = 64;

enum class input_kind : uint8_t {
    key,     // typed: a PC key, or one the PC has no word for (word 0), a mouse report, a paste bracket
    answer,  // the terminal answering the program
};

struct terminal_key {
    uint16_t word = 0;  // BIOS key word; 0 = the bytes name no PC key
    input_kind kind = input_kind::key;
    std::string bytes;
};

class key_decoder {
public:
    // Takes one byte of terminal input; units it completes become available to next().
    void feed(uint8_t byte);
    // True while bytes are held that may still become part of a longer unit.
    bool pending() const;
    // No more input came within ESCAPE_TIMEOUT_MS: decode what is held as it stands.
    void timeout();
    // True inside a string, which only its terminator ends.
    bool in_string() const;
    // No more input came within STRING_TIMEOUT_MS: the string is taken as it stands.
    void end_string();
    // The program asked where the cursor is, `count` more times: as many cursor
    // reports are answers, not keys.
    void expect_cursor_reports(unsigned count);
    // Takes the oldest decoded unit; false when none is waiting.
    bool next(terminal_key& key);

private:
    enum class state : uint8_t {
        ground,
        escape,        // ESC
        escape_utf8,   // ESC and an unfinished UTF-8 character
        utf8,          // an unfinished UTF-8 character
        csi,           // ESC [ ...
        ss3,           // ESC O ...
        linux_key,     // ESC [ [
        mouse,         // ESC [ M and up to three bytes of an X10 mouse report
        string_start,  // ESC and the introducer of a string, or Alt with that key
        string,        // a string's bytes
        string_escape, // ESC inside a string: ST, or the string ends unterminated
    };

    void take_ground(uint8_t byte);
    void take_escape(uint8_t byte);
    void take_utf8(uint8_t byte, size_t prefix);
    void take_csi(uint8_t byte);
    void take_ss3(uint8_t byte);
    void take_string_start(uint8_t byte);
    void take_string(uint8_t byte);
    void take_string_escape(uint8_t byte);
    void finish_csi(uint8_t final_byte);
    // Makes a unit of the first `length` held bytes; the rest is fed again from the
    // ground state.
    void emit(uint16_t word, input_kind kind, size_t length);
    void emit_all(uint16_t word, input_kind kind) { emit(word, kind, held_.size()); }
    void break_with(uint8_t byte, uint16_t word);

    state state_ = state::ground;
    std::string held_;
    size_t utf8_needed_ = 0;   // bytes of the character being read, lead included
    bool piece_ = false;       // part of a unit longer than UNIT_BYTES_MAX went on already
    unsigned cursor_reports_expected_ = 0;
    key_ring<terminal_key, DECODED_KEYS_MAX> keys_;
};

}  // namespace host
