// Terminal input bytes to PC key words.
//
// A terminal sends printable characters as themselves (UTF-8 for non-ASCII), control
// keys as control bytes, and function and cursor keys as escape sequences (ESC [ ...,
// ESC O ...).  Alt is sent either as an ESC prefix or as a set eighth bit.  The
// decoder turns that stream into BIOS key words (scan code high, character low) of
// a US PC keyboard, and keeps with each key the exact bytes the terminal sent for
// it, so that a key can be handed on to another program unchanged.
//
// ESC alone and ESC as the start of a sequence look the same until the next byte
// arrives: while `pending()` the caller waits ESCAPE_TIMEOUT_MS for more input and
// then calls `timeout()`, which settles what is held (a lone ESC becomes the ESC key).
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

const int ESCAPE_TIMEOUT_MS = 25;
const size_t KEY_BYTES_MAX = 16;
const size_t DECODED_KEYS_MAX = 64;

struct terminal_key {
    uint16_t word = 0;  // BIOS key word; 0 = the bytes name no PC key
    uint8_t length = 0;
    char bytes[KEY_BYTES_MAX] = {};
};

class key_decoder {
public:
    // Takes one byte of terminal input; keys it completes become available to next().
    void feed(uint8_t byte);
    // True while bytes are held that may still become part of a longer sequence.
    bool pending() const;
    // No more input came within the timeout: decode what is held as it stands.
    void timeout();
    // Takes the oldest decoded key; false when none is waiting.
    bool next(terminal_key& key);

private:
    // implementation-defined state (held bytes, ring of decoded keys)
};

}  // namespace host
