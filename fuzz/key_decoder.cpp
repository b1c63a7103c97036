// The key decoder over any terminal input, with the escape timeout falling anywhere.
// Every key it makes is 1 to KEY_BYTES_MAX bytes that the terminal sent in that order
// (only the tail of a cut sequence is skipped), the same bytes decode to the same key
// on their own, and after a timeout at the end nothing is held.
//
// The input alternates: a byte of terminal input, then a byte whose lowest bit says
// whether the timeout falls after it.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "fuzz/fuzz_pc.h"
#include "host/key_decoder.h"

namespace {

// The word the key's bytes make alone, typed and then followed by the timeout.
uint16_t word_alone(const host::terminal_key& key) {
    host::key_decoder alone;
    for (size_t i = 0; i < key.length; ++i) alone.feed(uint8_t(key.bytes[i]));
    alone.timeout();
    host::terminal_key first;
    if (!alone.next(first) || first.length != key.length) fuzz::fail("a key's bytes make another key alone");
    return first.word;
}

struct checker {
    const uint8_t* input;
    size_t sent = 0;      // input bytes given to the decoder so far
    size_t consumed = 0;  // input bytes accounted for by keys so far

    void take_keys(host::key_decoder& decoder) {
        host::terminal_key key;
        while (decoder.next(key)) {
            if (key.length == 0 || key.length > host::KEY_BYTES_MAX) fuzz::fail("a key of no bytes or too many");
            // The key's bytes come next in the input, perhaps after a skipped tail.
            size_t at = consumed;
            while (at + key.length <= sent && memcmp(input + at, key.bytes, key.length) != 0) ++at;
            if (at + key.length > sent) fuzz::fail("a key's bytes are not what the terminal sent");
            consumed = at + key.length;
            if (word_alone(key) != key.word) fuzz::fail("a key's word depends on what came before it");
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t length) {
    host::key_decoder decoder;
    checker c{data};
    uint8_t stream[4096];
    size_t n = 0;
    for (size_t i = 0; i < length && n < sizeof stream; i += 2) stream[n++] = data[i];
    c.input = stream;
    for (size_t i = 0; i < n; ++i) {
        decoder.feed(stream[i]);
        c.sent = i + 1;
        if (2 * i + 1 < length && (data[2 * i + 1] & 1)) decoder.timeout();
        c.take_keys(decoder);
    }
    decoder.timeout();
    c.take_keys(decoder);
    if (decoder.pending()) fuzz::fail("bytes still held after the timeout");
    return 0;
}
