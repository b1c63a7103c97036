#include "builder/sort_table.h"

#include "builder/console_output.h"
#include "common/collation_by_eight.h"

namespace kel {

const char SORTING_WORDS[] = "Sorting words --> ";

namespace {

// The passes, copied into each call below so that a comparison known there is
// called directly, and inlined.
inline __attribute__((always_inline)) void shell_sort(char** table, int32_t n, text_compare compare,
                                                      bool progress) {
    for (int32_t gap = n / 2; gap > 0; gap /= 2) {
        for (int32_t i = gap; i < n; ++i) {
            for (int32_t j = i - gap; j >= 0; j -= gap) {
                char* left = table[j];
                char* right = table[j + gap];
                if (compare(left, right) <= 0) break;
                table[j] = right;
                table[j + gap] = left;
            }
        }
        if (progress) print_out("\r%s%ld", SORTING_WORDS, as_long(n / gap));
    }
}

}  // namespace

void sort_table(char** table, int32_t n, text_compare compare, bool progress) {
    if (n < 2) return;
    // The word sort's comparison runs some 20 million times on a large list.
    if (compare == word_compare_by_eight)
        shell_sort(table, n, word_compare_by_eight, progress);
    else
        shell_sort(table, n, compare, progress);
}

int16_t compare_bytes(const char* a, const char* b) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
    while (*p && *p == *q) ++p, ++q;
    return int16_t(*p - *q);
}

}  // namespace kel
