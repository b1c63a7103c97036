// The front coder and decoder.  Both keep their texts in fixed 21-byte buffers and
// cut to WORD_MAX wherever input could be longer, so malformed records (a prefix
// digit beyond the previous word, a coded first record) stay inside them.
#include "common/front_coding.h"

namespace kel {

namespace {

// Copies at most `limit` bytes of `from` to `to` and terminates; returns the length.
int16_t copy_cut(char* to, const char* from, int16_t limit) {
    int16_t n = 0;
    while (n < limit && from[n] != '\0') {
        to[n] = from[n];
        ++n;
    }
    to[n] = '\0';
    return n;
}

// Copies `n` bytes.
void copy_bytes(char* to, const char* from, int16_t n) {
    for (int16_t i = 0; i < n; ++i) to[i] = from[i];
}

}  // namespace

const char* encode_word(word_encoder& encoder, const char* word) {
    if (word == nullptr) {
        encoder.previous[0] = '\0';
        encoder.record[0] = '\0';
        encoder.restart_counter = 0;
        encoder.record_length = 0;
        return nullptr;
    }
    // The shared count never reaches WORD_MAX, so it is the same for the word as for
    // its first WORD_MAX bytes.
    ++encoder.restart_counter;
    int16_t shared = 0;
    if (encoder.restart_counter < RESTART_LIMIT) {
        while (shared < MAX_SHARED_PREFIX && word[shared] != '\0' && word[shared] == encoder.previous[shared])
            ++shared;
    }
    const int16_t length = copy_cut(encoder.previous, word, WORD_MAX);
    if (shared >= 2) {
        encoder.record[0] = char('0' + shared);
        copy_bytes(encoder.record + 1, encoder.previous + shared, int16_t(length - shared + 1));
        encoder.record_length = int16_t(length - shared + 1);
    } else {
        // One shared letter is not worth a digit; none (or a forced restart) starts
        // a new run of coded records.
        if (shared == 0) encoder.restart_counter = 0;
        copy_bytes(encoder.record, encoder.previous, int16_t(length + 1));
        encoder.record_length = length;
    }
    return encoder.record;
}

const char* decode_word(word_decoder& decoder, const char* record) {
    if (record == nullptr) {
        decoder.previous[0] = '\0';
        decoder.length = 0;
        return nullptr;
    }
    const char first = record[0];
    if (first >= '0' && first <= '9') {
        // The shared prefix stays in place; a digit beyond the previous word keeps
        // only what there is of it.
        int16_t keep = int16_t(first - '0');
        if (keep > decoder.length) keep = decoder.length;
        decoder.length = int16_t(keep + copy_cut(decoder.previous + keep, record + 1, int16_t(WORD_MAX - keep)));
    } else {
        decoder.length = copy_cut(decoder.previous, record, WORD_MAX);
    }
    return decoder.previous;
}

}  // namespace kel
