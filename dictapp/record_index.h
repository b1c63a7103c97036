// An index of whole records for the closest-match lookup, built once at load.
//
// Every k-th whole record of the word area (one stored without a prefix digit) is
// kept with its position and its first eight bytes as a key, in memory of its own.
// A lookup bisects the keys, which settle almost every comparison without touching
// the area, and then reads one stretch of the area: the run of words from the indexed
// record before the target on, passing over the words the front coding shows to sort
// with the last word compared.  The area is read in one place per lookup, not once
// per probe as a bisection of the area reads it.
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

// Bytes of a key: the first bytes of a whole record, those after its NUL zeroed.
const int16_t INDEX_KEY_BYTES = 8;
// At most this many records are indexed (12 bytes each: some 16 KB); a longer area
// indexes every second, third, ... whole record.
const uint16_t INDEX_MAX_ENTRIES = 1365;
// Whole records of this many characters may have been cut by the loader.
const int16_t INDEX_CUT_LENGTH = 19;

struct record_index {
    huge_block table;          // 12 bytes an entry: the key, then the position
    uint16_t entries = 0;      // 0: no index, every lookup bisects the area
    uint32_t every = 0;        // one whole record in this many is indexed
    // Targets with this many significant characters or more are left to the
    // bisection: the fewest of any record that may have been cut.
    uint16_t long_target = 0xFFFF;
};

// Builds the index over the words from first_word on, in memory of its own; it stays
// empty when that memory cannot be had.
void build_record_index(record_index& index, const word_area& area, uint32_t first_word);

// The closest word to `target` between the first and the last word, or NO_WORD when
// the index does not settle it alone and the area must be bisected.
uint32_t indexed_closest(const record_index& index, const word_area& area, const char* target, uint32_t last_word);

// The memory the table takes.
uint32_t record_index_bytes(const record_index& index);

}  // namespace kel
