// The sort of the builder's tables of texts: file lists and the word table.
#pragma once

#include <stdint.h>

namespace kel {

typedef int16_t (*text_compare)(const char* a, const char* b);

// The progress line of the word sort.
extern const char SORTING_WORDS[];

// Shell sort with the halving gap sequence, moving pointers only.  With `progress`
// set, each pass prints "\r" SORTING_WORDS and n / gap.
void sort_table(char** table, int32_t n, text_compare compare, bool progress);

// Byte-wise comparison as unsigned values; a prefix sorts first.
int16_t compare_bytes(const char* a, const char* b);

}  // namespace kel
