// Word boundaries are found from any byte by looking for NULs, which lets a search
// bisect the area by byte position.  Positions move by unsigned arithmetic: stepping
// back from position 0 lands on NO_WORD, which reads as NUL like every position
// outside the area, so no walk can leave the area or run forever.
#include "common/word_stepping.h"

namespace kel {

namespace {

// The prefix length a stored word's first byte announces, 0 for a whole word.
int16_t prefix_digit(uint8_t first) {
    return (first >= '1' && first <= '9') ? int16_t(first - '0') : int16_t(0);
}

// Copies the stored text at `from` (up to its NUL, at most WORD_MAX - at bytes) into
// buf at `at`, and terminates it.
void copy_stored(const word_area& area, uint32_t from, char* buf, int16_t at) {
    while (at < WORD_MAX) {
        const uint8_t c = area_byte(area, from++);
        if (c == 0) break;
        buf[at++] = char(c);
    }
    buf[at] = '\0';
}

}  // namespace

uint32_t word_start(const word_area& area, uint32_t pos) {
    if (pos == NO_WORD) return NO_WORD;
    if (area_byte(area, pos) == 0) --pos;
    while (area_byte(area, pos) != 0) --pos;
    return pos + 1;
}

uint32_t next_word(const word_area& area, uint32_t pos) {
    if (pos == NO_WORD) return NO_WORD;
    while (area_byte(area, pos) != 0) ++pos;
    ++pos;
    return area_byte(area, pos) == 0 ? NO_WORD : pos;
}

uint32_t prev_word(const word_area& area, uint32_t pos) {
    if (pos == NO_WORD) return NO_WORD;
    uint32_t q = word_start(area, pos) - 2;
    if (area_byte(area, q) == 0) return NO_WORD;
    while (area_byte(area, q) != 0) --q;
    return q + 1;
}

const char* expand_word(word_stepping& state, uint32_t pos) {
    if (pos == NO_WORD) return nullptr;
    const word_area& area = state.area;
    char* const buf = state.expand_buffer;
    const uint32_t q = word_start(area, pos);
    const int16_t k = prefix_digit(area_byte(area, q));
    if (k == 0) {
        copy_stored(area, q, buf, 0);
        return buf;
    }
    // Characters a damaged area cannot supply (no whole word before, or a preceding
    // word shorter than the shared count) stay NUL, which ends the text there.
    for (int16_t i = 0; i < k; ++i) buf[i] = '\0';
    int16_t remaining = k;
    uint32_t r = q;
    while (remaining > 0) {
        r = prev_word(area, r);
        if (r == NO_WORD) break;
        const int16_t j = prefix_digit(area_byte(area, r));
        const uint32_t text = j > 0 ? r + 1 : r;
        if (j < remaining) {
            for (int16_t i = 0; i < remaining - j; ++i) {
                const uint8_t c = area_byte(area, text + uint32_t(i));
                if (c == 0) break;
                buf[j + i] = char(c);
            }
            remaining = j;
        }
    }
    copy_stored(area, q + 1, buf, k);
    return buf;
}

const char* expand_first(word_stepping& state, uint32_t pos) {
    state.step_cursor = word_start(state.area, pos);
    if (state.step_cursor == NO_WORD) return nullptr;
    const char* text = expand_word(state, pos);
    int16_t i = 0;
    do {
        state.step_buffer[i] = text[i];
    } while (text[i++] != '\0');
    return state.step_buffer;
}

const char* expand_next(word_stepping& state) {
    state.step_cursor = next_word(state.area, state.step_cursor);
    if (state.step_cursor == NO_WORD) return nullptr;
    const uint32_t p = state.step_cursor;
    const int16_t k = prefix_digit(area_byte(state.area, p));
    if (k > 0)
        copy_stored(state.area, p + 1, state.step_buffer, k);
    else
        copy_stored(state.area, p, state.step_buffer, 0);
    return state.step_buffer;
}

}  // namespace kel
