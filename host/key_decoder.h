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
// "ESC [" and "ESC O" with nothing after them are Alt-[ and Alt-O, which is what those
// keys send; a longer unfinished sequence becomes one key with word 0 and its bytes.
//
// A sequence longer than KEY_BYTES_MAX is cut: its first bytes become a key with
// word 0 and the rest of it is skipped up to its final byte (or the next timeout).
// Keys wait in a ring of DECODED_KEYS_MAX; when it is full the oldest is dropped.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/key_ring.h"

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
    // True while bytes are held that may still become part of a longer sequence, or
    // while the rest of a cut sequence is being skipped.
    bool pending() const;
    // No more input came within the timeout: decode what is held as it stands.
    void timeout();
    // Takes the oldest decoded key; false when none is waiting.
    bool next(terminal_key& key);

private:
    // Decodes what is held; `at_end` means no more bytes will come for it.
    void decode_held(bool at_end);
    void emit(uint16_t word, size_t length);

    uint8_t held_[KEY_BYTES_MAX] = {};
    size_t held_length_ = 0;
    bool skipping_ = false;  // dropping the tail of a sequence that was too long

    key_ring<terminal_key, DECODED_KEYS_MAX> keys_;
};

}  // namespace host
