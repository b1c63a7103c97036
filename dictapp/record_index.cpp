// An entry of the table is the key's eight bytes and the record's position in four,
// little-endian, so that the eight bytes from its fifth on hold the position high.
// The table is read only through the huge-block accessors.
//
// The run after an indexed record is read as a front-coded search reads it: when the
// target sorts after a word and the compare was settled at byte q of it, every word
// after it that shares more than q bytes with the one before sorts before the target
// too, and its bytes need not be looked at; the scan goes on at the next word that
// shares q or fewer, and builds that word's text on the one it holds.
#include "dictapp/record_index.h"

#include "common/char_class.h"
#include "common/collation.h"
#include "common/dictionary_limits.h"
#include "common/word_stepping.h"
#include "dictapp/dict_state.h"

namespace kel {

namespace {

const uint32_t KEY_BYTES = uint32_t(INDEX_KEY_BYTES);
const uint32_t ENTRY_BYTES = INDEX_ENTRY_BYTES;

// A text of at most WORD_MAX characters; a key of eight bytes fits at its start.
struct text_room {
    char c[WORD_MAX + 1];
};

uint16_t significant_count(const char* text) {
    uint16_t n = 0;
    for (; *text != 0; ++text)
        if (CHAR_CLASS.bits[uint8_t(*text)] != 0) ++n;
    return n;
}

uint32_t entry_position(const record_index& x, uint16_t e) {
    return uint32_t(huge_get8(x.table, e * ENTRY_BYTES + 4) >> 32);
}

// Compares the target with entry e's record: by its key when the key settles it,
// else by the record read whole.  t holds what was compared, settled where.
int16_t compare_entry(const record_index& x, const word_area& area, uint16_t e, const char* target, text_room& t,
                      int16_t& settled) {
    const uint64_t key = huge_get8(x.table, e * ENTRY_BYTES);
    __builtin_memcpy(t.c, &key, KEY_BYTES);  // both hosts are little-endian
    t.c[KEY_BYTES] = '\0';
    const int16_t r = word_compare_settled(target, t.c, settled);
    if (settled < INDEX_KEY_BYTES) return r;
    lay_word(area, entry_position(x, e), t.c);
    return word_compare_settled(target, t.c, settled);
}

// From the word at w, which sorts before the target with the compare settled at
// `settled` of its text t, on to the first word that does not: w and t become it and
// the result is its compare.  w becomes NO_WORD past the last word.
int16_t run_to_target(const word_area& area, const char* target, uint32_t& w, text_room& t, int16_t settled) {
    for (;;) {
        w = next_word_sharing_less(area, w, settled < MAX_SHARED_PREFIX ? int16_t(settled + 1) : int16_t(10));
        if (w == NO_WORD) return 1;
        lay_word(area, w, t.c);
        const int16_t r = word_compare_settled(target, t.c, settled);
        if (r <= 0) return r;
    }
}

// Whether the word after w (whose text t is) equals the target as well.
bool next_also_equal(const word_area& area, uint32_t w, const text_room& t, const char* target) {
    const uint32_t n = next_word(area, w);
    if (n == NO_WORD) return false;
    text_room next = t;
    lay_word(area, n, next.c);
    return word_compare(target, next.c) == 0;
}

}  // namespace

void begin_record_index(record_index& x, uint32_t area_bytes) {
    x = record_index{};
    // Entries at least `spacing` bytes apart in an area of this size are never more
    // than the table holds.
    uint32_t capacity = area_bytes / INDEX_MIN_SPACING + 1;
    if (capacity > INDEX_MAX_ENTRIES) capacity = INDEX_MAX_ENTRIES;
    x.table = mem_alloc_huge(capacity * ENTRY_BYTES);
    if (!huge_valid(x.table)) return;
    x.capacity = uint16_t(capacity);
    x.spacing = area_bytes / capacity + 1;
}

void take_whole_record(record_index& x, uint32_t pos, const char* text, int16_t length) {
    if (length >= INDEX_CUT_LENGTH) {
        const uint16_t significant = significant_count(text);
        if (significant < x.long_target) x.long_target = significant;
    }
    if (x.entries == x.capacity || pos < x.next_at) return;
    x.next_at = pos + x.spacing;
    uint8_t entry[ENTRY_BYTES];
    for (uint32_t i = 0; i < KEY_BYTES; ++i) entry[i] = int16_t(i) < length ? uint8_t(text[i]) : uint8_t(0);
    for (uint32_t i = 0; i < 4; ++i) entry[KEY_BYTES + i] = uint8_t(pos >> (8 * i));
    huge_write(x.table, x.entries * ENTRY_BYTES, entry, ENTRY_BYTES);
    ++x.entries;
}

// An area out of order, or damaged (a coded first word, an empty word inside), gets
// an index all the same: its entries and the words a lookup finds are still words of
// the area, as the bisection's are, only not the same ones.  The table is sized for
// the block the header asks for, as the loader sizes it before it reads a word.
void build_record_index(dictionary& d) {
    const word_area& area = d.steps.area;
    begin_record_index(d.index, d.end_limit + 1);
    text_room t = {};
    for (uint32_t w = d.first_word; w != NO_WORD; w = next_word_sharing_less(area, w, 1)) {
        const int16_t length = lay_word(area, w, t.c);
        if (is_whole_record(area_byte(area, w), uint16_t(length))) take_whole_record(d.index, w, t.c, length);
    }
}

uint32_t indexed_closest(const dictionary& d, const char* target) {
    const record_index& x = d.index;
    const word_area& area = d.steps.area;
    if (x.entries == 0 || significant_count(target) >= x.long_target) return NO_WORD;
    uint16_t lo = 0;
    uint16_t hi = x.entries;
    text_room t;
    int16_t settled;
    while (lo < hi) {
        const uint16_t mid = uint16_t(unsigned(lo + hi) / 2u);
        if (compare_entry(x, area, mid, target, t, settled) > 0)
            lo = uint16_t(mid + 1);
        else
            hi = mid;
    }
    // The target sorts after the entry before lo, if any, and not after entry lo:
    // at or before the first word, or in the run after that entry.
    const uint16_t e = lo > 0 ? uint16_t(lo - 1) : uint16_t(0);
    uint32_t w = entry_position(x, e);
    int16_t r = compare_entry(x, area, e, target, t, settled);
    if (r > 0) {
        r = run_to_target(area, target, w, t, settled);
        if (w == NO_WORD) return d.last_word;
    }
    // Of two equal words the bisection gives the one its probes meet first.
    if (r == 0 && next_also_equal(area, w, t, target)) return NO_WORD;
    return w;
}

uint32_t record_index_bytes(const record_index& x) { return x.capacity * ENTRY_BYTES; }

}  // namespace kel
