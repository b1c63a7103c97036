// An index of whole records for the closest-match lookup, built once at load.
//
// Whole records of the word area (stored without a prefix digit) are kept with their
// positions and their first eight bytes as keys, in memory of their own: the first
// word, and after it each whole record that starts some `spacing` bytes or more past
// the last one kept, the spacing chosen from the area's size so that the table holds
// at most INDEX_MAX_ENTRIES (15 KB).  A lookup bisects the keys, which settle
// almost every comparison without touching the area, and then reads one stretch of
// the area, of about that many bytes: the run of words from the kept record before
// the target on, passing over the words the front coding shows to sort with the last
// word compared.  The area is read in one place per lookup, not once per probe as a
// bisection of the area reads it.
//
// It gives the same word as the bisection of the area on an area in dictionary order:
// the first word that sorts at or after the target, or the last word.  Where the
// bisection's word depends on where its probes fall, the index leaves the lookup to
// it: where the target equals two neighbouring words, and for a target as long as a
// record the loader may have cut (19 characters), since a cut record can sort before
// the words ahead of it.
#pragma once

#include <stdint.h>

#include "common/word_area.h"

namespace kel {

struct dictionary;

// Bytes of a key: the first bytes of a whole record, those after its NUL zeroed.
const int16_t INDEX_KEY_BYTES = 8;
// Bytes of an entry of the table: the key, then the record's position.
const uint32_t INDEX_ENTRY_BYTES = uint32_t(INDEX_KEY_BYTES) + 4;
// At most this many records are kept (12 bytes each: 15 KB, which with the resident
// program's 64 KB segment stays within 80 KB), and none closer to the one before
// than this many bytes.
const uint16_t INDEX_MAX_ENTRIES = 1280;
const uint32_t INDEX_MIN_SPACING = 32;
// Whole records of this many characters may have been cut by the loader.
const int16_t INDEX_CUT_LENGTH = 19;

struct record_index {
    huge_block table;          // 12 bytes an entry: the key, then the position
    uint16_t entries = 0;      // 0: no index, every lookup bisects the area
    uint16_t capacity = 0;
    uint32_t spacing = 0;      // bytes from one kept record to the next, at least
    uint32_t next_at = 0;      // while building: where the next record may be kept
    // Targets with this many significant characters or more are left to the
    // bisection: the fewest of any record that may have been cut.
    uint16_t long_target = 0xFFFF;
};

// An index is built by handing it the whole records in their order, as a walk over
// the area meets them, or a loader as it stores them (an empty one, which ends the
// list for the stepping, is none, nor, in a damaged area, a coded first word).
// begin_record_index takes its memory for an area of `area_bytes` (12 bytes for every
// INDEX_MIN_SPACING bytes, at most 15 KB), and leaves it empty when that cannot be
// had; take_whole_record hands it the record at `pos`, whose `length` characters
// stand at `text`.
void begin_record_index(record_index& index, uint32_t area_bytes);
// The records it takes: whole ones (a first byte that is no prefix digit), not empty.
inline bool is_whole_record(uint8_t first_byte, uint16_t length) {
    return length > 0 && uint8_t(first_byte - '1') > 8;
}
void take_whole_record(record_index& index, uint32_t pos, const char* text, int16_t length);

// Builds the dictionary's index over its words, walking the area once: the index
// the loader builds as it reads the words into extended memory, for an area laid
// out otherwise.
void build_record_index(dictionary& d);

// The closest word to `target` between the first and the last word, or NO_WORD when
// the index does not settle it alone and the area must be bisected.
uint32_t indexed_closest(const dictionary& d, const char* target);

// The memory the table takes.
uint32_t record_index_bytes(const record_index& index);

}  // namespace kel
