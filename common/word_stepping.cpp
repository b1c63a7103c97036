// Word boundaries are found from any byte by looking for NULs, which lets a search
// bisect the area by byte position.  Positions move by unsigned arithmetic: stepping
// back from position 0 lands on NO_WORD, which reads as NUL like every position
// outside the area, so no walk can leave the area or run forever.
//
// The scans test eight neighbouring bytes at a time, held in one 64-bit number with
// the byte at the lowest position lowest (a "lane" each); a mask marks lanes by their
// top bit.  Words are short, so most scans end in their first eight bytes, and the
// long walk back of an expansion takes no branch per byte or per word.
#include "common/word_stepping.h"

namespace kel {

namespace {

const uint64_t ONES = 0x0101010101010101ull;
const uint64_t LOW_BITS = 0x7F7F7F7F7F7F7F7Full;
const uint64_t HIGH_BITS = 0x8080808080808080ull;

// The prefix length a stored word's first byte announces, 0 for a whole word.
int16_t prefix_digit(uint8_t first) {
    return (first >= '1' && first <= '9') ? int16_t(first - '0') : int16_t(0);
}

// The eight bytes from `pos` on, each read as area_byte reads it (positions wrap,
// outside the area is NUL): for the edges of the area.
__attribute__((noinline)) uint64_t eight_bytes_at_edge(word_area area, uint32_t pos) {
    uint64_t v = 0;
    for (uint32_t i = 0; i < 8; ++i) v |= uint64_t(area_byte(area, pos + i)) << (8 * i);
    return v;
}

// The eight bytes from `pos` on, which the caller knows lie inside the area.
inline __attribute__((always_inline)) uint64_t eight_bytes_inside(huge_block b, uint32_t pos) {
    return huge_get8(b, pos);
}

// The eight bytes from `pos` on, the bounds checked once for all eight.
inline __attribute__((always_inline)) uint64_t eight_bytes(word_area area, uint32_t pos) {
    if (uint64_t(pos) + 8 > area.size) return eight_bytes_at_edge(area, pos);
    return eight_bytes_inside(area.block, pos);
}

// Stores eight bytes as they stand in `v`, the lowest first.
inline void put_eight(char* to, uint64_t v) {
    to[0] = char(v);
    to[1] = char(v >> 8);
    to[2] = char(v >> 16);
    to[3] = char(v >> 24);
    to[4] = char(v >> 32);
    to[5] = char(v >> 40);
    to[6] = char(v >> 48);
    to[7] = char(v >> 56);
}

// The lanes of x that hold NUL.
inline uint64_t nul_lanes(uint64_t x) { return ~(((x & LOW_BITS) + LOW_BITS) | x) & HIGH_BITS; }

// The lanes of x holding a byte above lo and below hi (both at most 128), given as
// ONES * (127 - lo) and ONES * (127 + hi).  The sums stay inside each byte, so no
// lane disturbs another.
inline uint64_t lanes_between(uint64_t x, uint64_t above_lo, uint64_t below_hi) {
    const uint64_t low7 = x & LOW_BITS;
    return (below_hi - low7) & ~x & (low7 + above_lo) & HIGH_BITS;
}

// The highest / lowest marked lane of a mask that is not 0.
inline uint32_t top_lane(uint64_t mask) { return uint32_t(63 - __builtin_clzll(mask)) >> 3; }
inline uint32_t bottom_lane(uint64_t mask) { return uint32_t(__builtin_ctzll(mask)) >> 3; }

// The last NUL at or before `pos`.
uint32_t nul_at_or_before(word_area area, uint32_t pos) {
    uint32_t b = pos - 7;
    for (;;) {
        const uint64_t nuls = nul_lanes(eight_bytes(area, b));
        if (nuls != 0) return b + top_lane(nuls);
        b -= 8;
    }
}

// Copies the stored text at `from` (up to its NUL, at most WORD_MAX - at bytes) into
// buf at `at`, and terminates it; gives the length of the text in buf.
int16_t copy_stored(word_area area, uint32_t from, char* buf, int16_t at) {
    while (at < WORD_MAX) {
        const uint8_t c = area_byte(area, from++);
        if (c == 0) break;
        buf[at++] = char(c);
    }
    buf[at] = '\0';
    return at;
}

// Copies a held text with its NUL, and whatever follows in the buffer, at once.
void copy_text(const char* from, char* to) { __builtin_memcpy(to, from, WORD_MAX + 1); }

// Where the shared characters of a front-coded word come from: `count` parts, the
// nearest first, each the stored text at `from` laid from character `at` on, and
// beyond the farthest, when set, the full text `known` from character 0.
struct prefix_parts {
    struct part {
        uint32_t from;
        int16_t at;
    } part[MAX_SHARED_PREFIX + 1];
    int16_t count = 0;
    const char* known = nullptr;
};

const uint64_t DIGIT_BELOW_HI = ONES * (127 + '9' + 1);

// For lanes_between: the digits of words that share at least `count` characters.
inline uint64_t sharing_at_least(int16_t count) { return ONES * uint64_t(127 - ('0' + count - 1)); }

// Eight bytes of the walk back of find_prefix, at b.  A NUL lane ends a word and the
// byte above it ("after") is the first byte of the word that follows.  An empty word
// (a NUL after the NUL) is no digit either, so the walk always stops at one: at the
// area's two leading NULs at the latest.
struct walk_eight {
    uint32_t b;
    uint64_t after, nuls, at_base;
};

// The lanes of the eight that end the walk or supply characters when `remaining`
// are still missing.
inline uint64_t walk_events(const walk_eight& e, int16_t remaining) {
    return e.at_base | (e.nuls & ~lanes_between(e.after, sharing_at_least(remaining), DIGIT_BELOW_HI));
}

// Takes the events of the eight, nearest first, `found` the first of them.  Gives
// the characters still missing to go on below, 0 when the walk has ended at a whole
// word or base, -1 when it has ended without one.
__attribute__((noinline)) int16_t take_events(const walk_eight& e, uint64_t found, int16_t remaining,
                                              const char* base_text, prefix_parts& parts) {
    for (;;) {
        const uint32_t lane = top_lane(found);
        const uint32_t r = e.b + lane + 1;
        if (((e.at_base >> (8 * lane)) & 0x80) != 0) {
            parts.known = base_text;
            return 0;
        }
        const uint8_t first = uint8_t(e.after >> (8 * lane));
        if (first == 0) return -1;  // an empty word: no whole word before
        const int16_t j = prefix_digit(first);
        if (j < remaining) {
            parts.part[parts.count].from = j > 0 ? r + 1 : r;
            parts.part[parts.count].at = j;
            ++parts.count;
            if (j == 0) return 0;
            remaining = j;
        }
        found = walk_events(e, remaining) & ((1ull << (8 * lane)) - 1);
        if (found == 0) return remaining;
    }
}

// Walks back from the front-coded word at q, which shares k characters (1 to 9).
// Each word whose own text starts before the characters still missing supplies
// them; the walk ends at a whole word, or at `base`, a word before q whose full text
// is base_text.  False when it finds no word before to end at (the area's start, or
// an empty word in a damaged area): the shared characters are then missing.
//
// Eight bytes are taken at a time downwards, the first eight ending at q - 2: "here"
// at b, "upper" above them and "lower" below.
bool find_prefix(word_area area, uint32_t q, int16_t k, uint32_t base, const char* base_text, prefix_parts& parts) {
    int16_t remaining = k;
    uint64_t above_lo = sharing_at_least(remaining);
    uint32_t b = q - 9;
    // The eight holding base's NUL, where the walk may end at base.
    const uint32_t base_block = base < q ? b - ((b - (base - 1) + 7) & ~7u) : b + 8;
    const uint64_t base_lane = 0x80ull << (8 * ((base - 1 - base_block) & 7));
    uint64_t upper = eight_bytes(area, q - 1);
    uint64_t here = eight_bytes(area, b);
    uint64_t here_nuls = nul_lanes(here);
    for (;;) {
        const uint64_t lower = eight_bytes(area, b - 8);
        const uint64_t lower_nuls = nul_lanes(lower);
        const uint64_t after = (here >> 8) | (upper << 56);
        const uint64_t at_base = b == base_block ? base_lane : 0;
        const uint64_t found = at_base | (here_nuls & ~lanes_between(after, above_lo, DIGIT_BELOW_HI));
        if (found != 0) {
            const walk_eight e = {b, after, here_nuls, at_base};
            remaining = take_events(e, found, remaining, base_text, parts);
            if (remaining <= 0) return remaining == 0;
            above_lo = sharing_at_least(remaining);
        }
        upper = here;
        here = lower;
        here_nuls = lower_nuls;
        b -= 8;
    }
}

// Lays the parts into buf, the farthest first, so that each nearer part overwrites
// what it supplies.  Each part is copied MAX_SHARED_PREFIX bytes long, NUL and any
// bytes after it included: a part shorter than what it has to supply ends the text
// with its NUL, and the bytes beyond that NUL are never read as text.
void lay_prefix(word_area area, const prefix_parts& parts, char* buf) {
    if (parts.known != nullptr)
        for (int16_t i = 0; i < MAX_SHARED_PREFIX; ++i) buf[i] = parts.known[i];
    for (int16_t n = int16_t(parts.count - 1); n >= 0; --n) {
        const uint32_t from = parts.part[n].from;
        put_eight(buf + parts.part[n].at, eight_bytes(area, from));
        buf[parts.part[n].at + 8] = char(area_byte(area, from + 8));
    }
}

// Copies the stored text at `from` with its NUL into buf at `at` (at most 9), cut
// after WORD_MAX - at bytes; gives the length of the text in buf.  The first eight
// bytes go at once, whatever follows a NUL among them included, which is never read
// as text.
int16_t copy_stored_fast(word_area area, uint32_t from, char* buf, int16_t at) {
    const uint64_t first = eight_bytes(area, from);
    put_eight(buf + at, first);
    const uint64_t nuls = nul_lanes(first);
    if (nuls != 0) return int16_t(at + bottom_lane(nuls));
    return copy_stored(area, from + 8, buf, int16_t(at + 8));
}

}  // namespace

// The start is the byte after the last NUL before pos: pos on its own NUL is then
// taken as the end of its word, as it must be.
uint32_t word_start(const word_area& area, uint32_t pos) {
    if (pos == NO_WORD) return NO_WORD;
    return nul_at_or_before(area, pos - 1) + 1;
}

uint32_t next_word(const word_area& area, uint32_t pos) {
    if (pos == NO_WORD) return NO_WORD;
    uint32_t b = pos;
    uint64_t nuls;
    while ((nuls = nul_lanes(eight_bytes(area, b))) == 0) b += 8;
    const uint32_t next = b + bottom_lane(nuls) + 1;
    return area_byte(area, next) == 0 ? NO_WORD : next;
}

// A NUL lane ends a word and the byte above it ("after") starts the next; the walk
// stops at the first NUL whose next byte is not a digit from count to 9.  Past the
// area every byte reads as NUL, which stops it there.
uint32_t next_word_sharing_less(const word_area& area, uint32_t pos, int16_t count) {
    if (pos == NO_WORD) return NO_WORD;
    const uint64_t above_lo = sharing_at_least(count);
    uint32_t b = pos;
    uint64_t here = eight_bytes(area, b);
    for (;;) {
        const uint64_t upper = eight_bytes(area, b + 8);
        const uint64_t nuls = nul_lanes(here);
        if (nuls != 0) {
            const uint64_t after = (here >> 8) | (upper << 56);
            const uint64_t stops = nuls & ~lanes_between(after, above_lo, DIGIT_BELOW_HI);
            if (stops != 0) {
                const uint32_t next = b + bottom_lane(stops) + 1;
                return area_byte(area, next) == 0 ? NO_WORD : next;
            }
        }
        here = upper;
        b += 8;
    }
}

uint32_t prev_word(const word_area& area, uint32_t pos) {
    if (pos == NO_WORD) return NO_WORD;
    const uint32_t start = word_start(area, pos);
    if (area_byte(area, start - 2) == 0) return NO_WORD;
    return nul_at_or_before(area, start - 2) + 1;
}

const char* expand_word(word_stepping& state, uint32_t pos) {
    if (pos == NO_WORD) return nullptr;
    const word_area area = state.area;
    char* const buf = state.expand_buffer;
    // Lookups mostly ask for a word by its start.
    const uint32_t q = area_byte(area, pos - 1) == 0 ? pos : nul_at_or_before(area, pos - 1) + 1;
    // The remembered word nearest before q, or q itself.
    int16_t below = -1;
    if (state.remembering != 0) {
        for (int16_t s = 0; s < 2; ++s) {
            const uint32_t w = state.known_word[s];
            if (w == q) {
                copy_text(state.known_text[s], buf);
                return buf;
            }
            if (w < q && (below < 0 || w > state.known_word[below])) below = s;
        }
    }
    const int16_t k = prefix_digit(area_byte(area, q));
    if (k == 0) {
        copy_stored_fast(area, q, buf, 0);
    } else {
        prefix_parts parts;
        const uint32_t base = below >= 0 ? state.known_word[below] : NO_WORD;
        if (find_prefix(area, q, k, base, below >= 0 ? state.known_text[below] : nullptr, parts)) {
            lay_prefix(area, parts, buf);
            copy_stored_fast(area, q + 1, buf, k);
        } else {
            buf[0] = '\0';  // nothing supplies the first character
        }
    }
    if (state.remembering != 0) {
        // q takes the place of the one not nearest before it: a bisection's later
        // probes all lie after the nearest one before its latest probe.
        const int16_t into = below == 0 ? 1 : 0;
        state.known_word[into] = q;
        copy_text(buf, state.known_text[into]);
    }
    return buf;
}

void remember_expansions(word_stepping& state, uint16_t on) {
    state.remembering = on != 0 ? 1 : 0;
    state.known_word[0] = NO_WORD;
    state.known_word[1] = NO_WORD;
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

int16_t lay_word(const word_area& area, uint32_t pos, char* text) {
    const int16_t k = prefix_digit(area_byte(area, pos));
    return copy_stored_fast(area, k > 0 ? pos + 1 : pos, text, k);
}

const char* expand_next(word_stepping& state) {
    state.step_cursor = next_word(state.area, state.step_cursor);
    if (state.step_cursor == NO_WORD) return nullptr;
    lay_word(state.area, state.step_cursor, state.step_buffer);
    return state.step_buffer;
}

}  // namespace kel
