// The front coder and decoder.  Both keep their texts in fixed 21-byte buffers and
// cut to WORD_MAX wherever input could be longer, so malformed records (a prefix
// digit beyond the previous word, a coded first record) stay inside them.
#include "common/front_coding.h"

#include "platform/ascii.h"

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

}  // namespace

const char* encode_word(word_encoder& encoder, const char* word) {
    if (word == nullptr) {
        encoder.previous[0] = '\0';
        encoder.record[0] = '\0';
        encoder.restart_counter = 0;
        return nullptr;
    }
    char cut[WORD_MAX + 1];
    copy_cut(cut, word, WORD_MAX);

    ++encoder.restart_counter;
    int16_t shared = 0;
    if (encoder.restart_counter < RESTART_LIMIT) {
        while (shared < MAX_SHARED_PREFIX && cut[shared] != '\0' &&
               cut[shared] == encoder.previous[shared])
            ++shared;
    }
    if (shared >= 2) {
        encoder.record[0] = char('0' + shared);
        copy_cut(encoder.record + 1, cut + shared, WORD_MAX - 1);
    } else {
        // One shared letter is not worth a digit; none (or a forced restart) starts
        // a new run of coded records.
        if (shared == 0) encoder.restart_counter = 0;
        copy_cut(encoder.record, cut, WORD_MAX);
    }
    copy_cut(encoder.previous, cut, WORD_MAX);
    return encoder.record;
}

const char* decode_word(word_decoder& decoder, const char* record) {
    if (record == nullptr) {
        decoder.previous[0] = '\0';
        return nullptr;
    }
    const char first = record[0];
    if (first >= '0' && first <= '9') {
        // The shared prefix stays in place; a digit beyond the previous word keeps
        // only what there is of it.
        int16_t keep = int16_t(first - '0');
        const int16_t have = int16_t(text_length(decoder.previous));
        if (keep > have) keep = have;
        copy_cut(decoder.previous + keep, record + 1, int16_t(WORD_MAX - keep));
    } else {
        copy_cut(decoder.previous, record, WORD_MAX);
    }
    return decoder.previous;
}

}  // namespace kel
