// The halving-gap Shell sort: order under both comparisons, and its progress values.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "builder/sort_table.h"
#include "common/collation.h"
#include "machine_fixture.h"

namespace kel {
namespace {

// The pointers lead into the strings themselves, so texts must outlive the table and must not be
// resized or changed while it is in use.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> table;
    for (auto& t : texts) table.push_back(t.data());
    return table;
}

// Sorts the same texts under both comparisons, at sizes that include the empty table and a single
// entry.
TEST(BuilderSortTable, SortsByTheGivenComparison) {
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int n : {0, 1, 2, 3, 8, 100, 1001}) {
        std::vector<std::string> texts;
        for (int k = 0; k < n; ++k) {
            std::string t;
            // One to six characters from a set of seven, with marks, a space and both cases of A,
            // so that equal and nearly equal texts are common.
            for (int len = 1 + int(random() % 6); len > 0; --len) t += "AB-C' a"[random() % 7];
            texts.push_back(t);
        }
        for (text_compare compare : {word_compare, compare_bytes}) {
            std::vector<char*> table = pointers(texts);
            sort_table(table.data(), n, compare, false);
            for (int k = 1; k < n; ++k) EXPECT_LE(compare(table[k - 1], table[k]), 0) << n;
            // Only pointers move: the same texts, each once.
            std::vector<char*> before = pointers(texts), after = table;
            // Sorting by address forgets the order of the table and leaves just the set of
            // pointers to compare.
            std::sort(before.begin(), before.end());
            std::sort(after.begin(), after.end());
            EXPECT_EQ(before, after);
        }
    }
}

TEST(BuilderSortTable, ComparesBytesUnsigned) {
    // As a signed char C1h would be negative and come before A.
    EXPECT_LT(compare_bytes("A", "\xC1"), 0);
    EXPECT_LT(compare_bytes("AB", "ABC"), 0);
    EXPECT_GT(compare_bytes("B", "AZ"), 0);
    EXPECT_EQ(compare_bytes("A.DCT", "A.DCT"), 0);
}

// The number shown is the count divided by the gap. Ten entries have gaps 5, 2 and 1 and show 2, 5
// and 10; tables of none or one have no pass and print nothing.
TEST_F(builder_machine, SortProgressShowsOnePassEach) {
    const std::pair<int, const char*> cases[] = {
        {0, ""},
        {1, ""},
        {8, "\rSorting words --> 2\rSorting words --> 4\rSorting words --> 8"},
        {10, "\rSorting words --> 2\rSorting words --> 5\rSorting words --> 10"},
    };
    for (const auto& [n, expected] : cases) {
        // All texts are equal, as the progress depends on the count and not on the order.
        std::vector<std::string> texts(size_t(n), "W");
        std::vector<char*> table = pointers(texts);
        start_capture();
        sort_table(table.data(), n, word_compare, true);
        EXPECT_EQ(captured_out(), expected) << n;
    }
}

}  // namespace
}  // namespace kel
