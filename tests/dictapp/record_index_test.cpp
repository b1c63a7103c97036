// The lookup through the index of whole records against the bisection of the word
// area, which defines the lookup's word: the same word for every target, on the
// build's dictionary and on random front-coded ones, both laid out as the loader
// leaves them and read by the loader, which cuts records of 20 characters to 19.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/char_class.h"
#include "common/collation.h"
#include "common/word_stepping.h"
#include "dictapp/record_index.h"
#include "dictapp/word_list.h"
#include "tests/dictapp/dictapp_fixture.h"

namespace {

using kel::NO_WORD;

const char* const EDGE_TEXTS[] = {"",     "-",    "'",   " ",    "0",   "A",        "A-",
                                  "AAAA", "ZZZZ", "ZZZZZZZZZZZZZZZZZZZ", "\xC1", "\xFF\xFF", "CO-OP", "CO'OP",
                                  "COOP", "CO-O-P"};

// Texts equal to `w` in dictionary order without being w: each apostrophe made a
// hyphen and the other way round, and the first one moved a place on.
std::vector<std::string> equal_texts(const std::string& w) {
    std::vector<std::string> out;
    for (size_t i = 0; i < w.size(); ++i) {
        if (w[i] != '-' && w[i] != '\'') continue;
        std::string swapped = w;
        swapped[i] = w[i] == '-' ? '\'' : '-';
        out.push_back(swapped);
        if (i + 1 < w.size() && w[i + 1] != '-' && w[i + 1] != '\'') {
            std::string moved = w;
            std::swap(moved[i], moved[i + 1]);
            out.push_back(moved);
        }
    }
    return out;
}

// Every word, every prefix of it, texts equal to it, it with a letter changed and
// with one added; texts before the first word and after the last; random strings.
std::vector<std::string> targets_for(const std::vector<std::string>& words, uint32_t seed) {
    std::mt19937 rng(seed);
    std::set<std::string> texts(std::begin(EDGE_TEXTS), std::end(EDGE_TEXTS));
    for (const std::string& w : words) {
        for (size_t n = 0; n <= w.size(); ++n) texts.insert(w.substr(0, n));
        for (const std::string& e : equal_texts(w)) texts.insert(e);
        std::string changed = w;
        changed[rng() % changed.size()] = char('A' + rng() % 26);
        texts.insert(changed);
        texts.insert(w + char('A' + rng() % 26));
    }
    const char alphabet[] = "AEIMNRSTZ-' 0\xC1";
    for (int i = 0; i < 3000; ++i) {
        std::string t(1 + rng() % 20, ' ');
        for (char& c : t) c = alphabet[rng() % (sizeof alphabet - 1)];
        texts.insert(t);
    }
    return std::vector<std::string>(texts.begin(), texts.end());
}

uint16_t significant(const std::string& t) {
    uint16_t n = 0;
    for (char c : t) n += kel::CHAR_CLASS.bits[uint8_t(c)] != 0;
    return n;
}

// The word the bisection gives equals the target, and so does a neighbour of it.
bool equals_two_neighbours(kel::dictionary& d, const std::string& t, uint32_t word) {
    auto equal_at = [&](uint32_t w) { return w != NO_WORD && kel::word_compare(t.c_str(), kel::expand_word(d.steps, w)) == 0; };
    return equal_at(word) && (equal_at(kel::prev_word(d.steps.area, word)) || equal_at(kel::next_word(d.steps.area, word)));
}

// find_closest gives the bisection's word for every target.  The index settles each
// lookup alone but where the bisection's word depends on its probes: a target equal
// to two neighbouring words, or as long as a record the loader may have cut.
void expect_the_bisections_words(kel::dictionary& d, const std::vector<std::string>& targets) {
    ASSERT_GT(d.index.entries, 0u);
    size_t settled = 0;
    for (const std::string& t : targets) {
        const uint32_t defined = kel::bisect_closest(d, t.c_str(), d.first_word, d.last_word);
        const uint32_t indexed = kel::indexed_closest(d, t.c_str());
        if (indexed != NO_WORD) {
            ++settled;
            ASSERT_EQ(indexed, defined) << "'" << t << "': " << kel::expand_word(d.steps, indexed) << " for "
                                        << kel::expand_word(d.steps, defined);
        } else {
            ASSERT_TRUE(significant(t) >= d.index.long_target || equals_two_neighbours(d, t, defined))
                << "'" << t << "' was left to the bisection";
        }
        ASSERT_EQ(kel::find_closest(d, t.c_str(), d.first_word, d.last_word), defined) << "'" << t << "'";
    }
    EXPECT_GT(settled, targets.size() / 2);
}

#ifdef KEL_DEFAULT_DICTIONARY
TEST(RecordIndex, GivesTheBisectionsWordOnTheBuildsDictionary) {
    kel_test::dict_on_pc pc;
    kel_test::current_folder build(std::filesystem::path(KEL_DEFAULT_DICTIONARY).parent_path());
    ASSERT_EQ(pc.load(), 0) << pc.host.teletype;
    kel::dictionary& d = pc.state.dict;
    // 15 KB of conventional memory at most, the most entries the table holds.
    EXPECT_LE(kel::record_index_bytes(d.index), 15u * 1024);
    EXPECT_EQ(d.index.capacity, kel::INDEX_MAX_ENTRIES);
    std::vector<std::string> words;
    for (const char* w = kel::expand_first(d.steps, d.first_word); w; w = kel::expand_next(d.steps)) words.push_back(w);
    expect_the_bisections_words(d, targets_for(words, 5));
}
#endif

// Random sorted words with texts equal to one another among them (A-BC beside AB-C:
// the same letters, the same length), the builder's front coding.
std::vector<std::string> words_with_equal_ones(size_t count, uint32_t seed) {
    std::vector<std::string> words = kel_test::sample_words(count, seed);
    std::vector<std::string> more;
    for (size_t i = 0; i < words.size(); i += 7) {
        const std::string& w = words[i];
        if (w.size() < 3 || w.size() > 18 || w.find_first_of("-'") != std::string::npos) continue;
        more.push_back(w.substr(0, 1) + "-" + w.substr(1));
        more.push_back(w.substr(0, 2) + "-" + w.substr(2));
        if (i % 3 == 0) more.push_back(w.substr(0, 2) + "'" + w.substr(2));
    }
    words.insert(words.end(), more.begin(), more.end());
    std::stable_sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
        return kel::word_compare(a.c_str(), b.c_str()) < 0;
    });
    return words;
}

TEST(RecordIndex, GivesTheBisectionsWordOnRandomDictionaries) {
    const struct {
        size_t count;
        uint32_t seed;
    } sizes[] = {{1, 1}, {2, 2}, {3, 3}, {49, 4}, {50, 5}, {51, 6}, {400, 7}, {6000, 8}, {90000, 9}};
    for (const auto& size : sizes) {
        const std::vector<std::string> words = words_with_equal_ones(size.count, size.seed);
        const std::vector<std::string> records = kel_test::front_coded(words);
        const std::vector<std::string> targets = targets_for(words, size.seed);
        SCOPED_TRACE(std::to_string(words.size()) + " words");
        {
            SCOPED_TRACE("laid out");
            pc::test_pc pc;
            kel_test::laid_out_dictionary l(records);
            kel::dictionary& d = l.state.dict;
            kel::build_record_index(d);
            expect_the_bisections_words(d, targets);
            if (size.count == 90000) {
                // An area long enough that the kept records lie far apart: many whole
                // records in a run.
                const size_t whole = size_t(std::count_if(records.begin(), records.end(), [](const std::string& r) {
                    return r.empty() || r[0] < '1' || r[0] > '9';
                }));
                EXPECT_EQ(d.index.capacity, kel::INDEX_MAX_ENTRIES);
                EXPECT_LT(size_t(d.index.entries) * 3, whole);
            }
        }
        {
            SCOPED_TRACE("loaded");
            kel_test::dict_on_pc pc;
            pc.folder.write("KELSMALL.DCT", kel_test::dct_file(records));
            ASSERT_EQ(pc.load(), 0) << pc.host.teletype;
            expect_the_bisections_words(pc.state.dict, targets);
        }
    }
}

// A word of 20 characters stored whole is cut to 19 by the loader, and then sorts
// before the words ahead of it that start with the same 19: the area is out of order
// there, and a target among those words finds the bisection's word, whichever that is.
// The words after them move the bisection's probes about.
TEST(RecordIndex, ATargetBesideACutRecordFindsTheBisectionsWord) {
    const std::string stem = "COUNTERREVOLUTIONAR";  // 19 characters
    std::vector<std::string> coded = {"BASE"};
    for (int i = 0; i < 100; ++i) coded.push_back("CA" + std::to_string(1000 + i));
    const std::vector<std::string> late = {stem + "A", stem + "I", stem + "Y"};
    // Coded words before the long ones, until the last of them is stored whole again.
    std::vector<std::string> before;
    for (size_t n = 1;; ++n) {
        before.assign(coded.begin(), coded.begin() + long(n));
        before.insert(before.end(), late.begin(), late.end());
        if (kel_test::front_coded(before).back() == late.back()) break;
        ASSERT_LT(n, coded.size());
    }
    const std::vector<std::string> targets = {stem,        stem + "A", stem + "B", stem + "I",
                                              stem + "J", stem + "Y", stem + "Z", "COUNTER"};
    for (int after = 0; after < 120; ++after) {
        SCOPED_TRACE(std::to_string(after) + " words after");
        std::vector<std::string> words = before;
        for (int i = 0; i < after; ++i) words.push_back("Z" + std::to_string(1000 + i));
        kel_test::dict_on_pc pc;
        pc.folder.write("KELSMALL.DCT", kel_test::dct_file(kel_test::front_coded(words)));
        ASSERT_EQ(pc.load(), 0) << pc.host.teletype;
        kel::dictionary& d = pc.state.dict;
        ASSERT_EQ(d.index.long_target, 19u);
        for (const std::string& t : targets) {
            SCOPED_TRACE(t);
            ASSERT_EQ(kel::find_closest(d, t.c_str(), d.first_word, d.last_word),
                      kel::bisect_closest(d, t.c_str(), d.first_word, d.last_word));
        }
    }
}

// The loader hands the index the whole records as it reads them into extended
// memory: the index is the one a walk over the area it made builds, byte for byte,
// on damaged files too, where the walk reads the words in its own way (a coded first
// word laid on nothing, an empty word that ends it), and after the words that leave
// the run table nothing more to fill.  With NOXMS there is none: lookups bisect the
// area, as they always did there.
void expect_the_index_of_a_walk(const std::string& file, size_t& entries) {
    kel_test::dict_on_pc pc;
    pc.folder.write("KELSMALL.DCT", file);
    ASSERT_EQ(pc.load(), 0) << pc.host.teletype;
    const kel::dictionary& d = pc.state.dict;
    kel::dictionary walked = d;
    kel::build_record_index(walked);
    const kel::record_index& x = d.index;
    const kel::record_index& w = walked.index;
    ASSERT_GT(x.capacity, 0u);
    EXPECT_EQ(x.capacity, w.capacity);
    EXPECT_EQ(x.spacing, w.spacing);
    EXPECT_EQ(x.long_target, w.long_target);
    ASSERT_EQ(x.entries, w.entries);
    for (uint32_t i = 0; i < kel::INDEX_ENTRY_BYTES * x.entries; ++i)
        ASSERT_EQ(kel::huge_get(x.table, i), kel::huge_get(w.table, i)) << "byte " << i;
    entries = x.entries;

    kel_test::dict_on_pc noxms;
    noxms.command_tail("NOXMS");
    noxms.folder.write("KELSMALL.DCT", file);
    ASSERT_EQ(noxms.load(), 0) << noxms.host.teletype;
    EXPECT_EQ(noxms.state.dict.index.capacity, 0u);
    EXPECT_EQ(noxms.state.dict.index.entries, 0u);
}

// Sorted words, every one whole: no two share their first two characters.
std::vector<std::string> whole_words(const std::string& firsts, const std::string& seconds, size_t length) {
    std::vector<std::string> words;
    for (char a : firsts)
        for (char b : seconds) words.push_back(std::string{a, b} + std::string(length - 2, 'Q'));
    return words;
}

TEST(RecordIndex, TheLoadersIndexIsTheOneAWalkOverTheAreaBuilds) {
    const std::string stem = "COUNTERREVOLUTIONAR";
    // A first letter above Z (bytes 193 on are upper-case letters) leaves the run
    // table nothing to fill.
    std::vector<std::string> past_the_table = whole_words("ABC", "AEIOU", 12);
    for (const std::string& w : whole_words("\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA", "AEIOUY", 14))
        past_the_table.push_back(w);
    std::vector<std::string> long_first = {"9ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
    for (const std::string& w : whole_words("ABCD", "AEIOU", 16)) long_first.push_back(w);
    const struct {
        const char* name;
        std::vector<std::string> records;
        size_t least_entries;  // the walk keeps at least so many
    } cases[] = {
        {"plain words", {"ABLE", "ACE", "BAKER", "BE", "C", "CHARLIE", "DOG", "EASEL", "EASY", "FOX", "ZZ"}, 1},
        {"coded words", kel_test::front_coded(words_with_equal_ones(3000, 21)), 500},
        {"whole words after the run table is complete", past_the_table, 20},
        {"a coded first word", {"3ABC", "2X", "DEF", "3G", "HIJKLMNOPQRSTUVWXYZ", "IJKLMNOP"}, 2},
        {"a long coded first word", long_first, 10},
        {"an empty first word", {"", "ABC", "3D", "XY"}, 1},
        {"an empty word later", {"ABCDEFGHIJKLMNOPQRST", "3D", "", "XYZ", "ZZ"}, 1},
        {"whole records of 19 characters and more", {stem + "A", "9IES", stem + "Y", "DOG", stem}, 2},
        {"digits, spaces and signs first", {"0", "1 A", "A B", "A-B", "[", "~"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t entries = 0;
        expect_the_index_of_a_walk(kel_test::dct_file(c.records), entries);
        EXPECT_GE(entries, c.least_entries);
    }
    // A header that asks for more than the words take sizes the table as the loader
    // must, before it reads them.
    const std::vector<std::string> records = kel_test::front_coded(words_with_equal_ones(500, 22));
    size_t entries = 0;
    expect_the_index_of_a_walk(kel_test::dct_file(std::to_string(records.size()), "90000", records), entries);
    expect_the_index_of_a_walk(kel_test::dct_file("6", "40", {"5ABC", "9XYZ", "0LD", "CAT", "", "DOG"}), entries);
}

// The index takes memory of its own, counted as the program's; where there is none
// left for it, lookups bisect the area and find the same words.
TEST(RecordIndex, WithoutMemoryForItLookupsBisect) {
    const std::vector<std::string> words = kel_test::sample_words(3000, 11);
    pc::test_pc pc;
    kel_test::laid_out_dictionary l(kel_test::front_coded(words));
    kel::dictionary& d = l.state.dict;
    while (kel::huge_valid(kel::mem_alloc_huge(4096))) {
    }
    kel::build_record_index(d);
    EXPECT_EQ(d.index.entries, 0u);
    for (const std::string& t : targets_for(std::vector<std::string>(words.begin(), words.begin() + 200), 3)) {
        EXPECT_EQ(kel::indexed_closest(d, t.c_str()), NO_WORD);
        EXPECT_EQ(kel::find_closest(d, t.c_str(), d.first_word, d.last_word),
                  kel::bisect_closest(d, t.c_str(), d.first_word, d.last_word));
    }
}

}  // namespace
