// Front coding of sorted words into dictionary records and back.
//
// A record is either a word whole or a digit '2'..'9' giving how many leading
// characters it shares with the previous word, followed by the rest of the word.
#pragma once

#include <stdint.h>

#include "common/dictionary_limits.h"

namespace kel {

// One coding pass of the writer.  Zero-initialised it is a reset coder.
struct word_encoder {
    char previous[WORD_MAX + 1];
    int16_t restart_counter;      // words coded since the last whole record
    char record[WORD_MAX + 1];    // the record last returned
    int16_t record_length;        // its length, for writers that would measure it
};

// One decoding pass of a reader.  Zero-initialised it is a reset decoder.
struct word_decoder {
    char previous[WORD_MAX + 1];  // also the word last returned
    int16_t length;               // of previous
};

// Returns the record to store for `word` (in encoder.record) and makes the word the
// previous one.  A word longer than WORD_MAX is coded as its first WORD_MAX bytes.
// A null word resets the coder and returns null.
const char* encode_word(word_encoder& encoder, const char* word);

// Returns the word of `record` (at most WORD_MAX characters, in decoder.previous)
// and makes it the previous word.  A null record resets the decoder and returns null.
const char* decode_word(word_decoder& decoder, const char* record);

}  // namespace kel
