/*
 * Runs word lists through the front coder and back, comparing the stored records, the restart
 * counter and the decoded words with expected values. A record depends on the word before it, so
 * encode_all and decode_all reset their state with a null text and then feed the list in order
 * through one encoder or decoder. The file layout, restart and round-trip tests build on these
 * helpers, while malformed records go to the decoder without passing through the encoder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/front_coding.h"
#include "common/header_field.h"
#include "common_fixtures.h"

namespace {

std::vector<std::string> encode_all(const std::vector<std::string>& words,
                                    kel::word_encoder* out = nullptr) {
    kel::word_encoder encoder{};
    kel::encode_word(encoder, nullptr);
    std::vector<std::string> records;
    for (const std::string& w : words) records.push_back(kel::encode_word(encoder, w.c_str()));
    if (out) *out = encoder;
    return records;
}

std::vector<std::string> decode_all(const std::vector<std::string>& records) {
    kel::word_decoder decoder{};
    kel::decode_word(decoder, nullptr);
    std::vector<std::string> words;
    for (const std::string& r : records) words.push_back(kel::decode_word(decoder, r.c_str()));
    return words;
}

// The bytes of a dictionary file holding `words`, as the writer lays it out.
std::string file_bytes(const std::vector<std::string>& words) {
    std::string body;
    // Each record's NUL counts toward the body size in the second field: CAT, 3S and DOG take 4 +
    // 3 + 4 = 11 bytes.
    for (const std::string& r : encode_all(words)) body += r + '\0';
    char field[kel::HEADER_FIELD_SIZE];
    std::string file;
    kel::format_header_field(int32_t(words.size()), field);
    file += std::string(field) + '\0';
    kel::format_header_field(int32_t(body.size()), field);
    file += std::string(field) + '\0';
    return file + body;
}

TEST(FrontCoding, WorkedExampleGivesTheSixteenFileBytes) {
    // The explicit length keeps the embedded NULs, and splitting the literals stops a digit after
    // \0 from joining the escape: "\011" would be a single tab.
    const std::string expected("3\0" "11\0" "CAT\0" "3S\0" "DOG\0", 16);
    EXPECT_EQ(file_bytes({"CAT", "CATS", "DOG"}), expected);
    EXPECT_EQ(file_bytes({"WORD"}), std::string("1\0" "5\0" "WORD\0", 9));
}

struct coding_case {
    std::vector<std::string> words;
    std::vector<std::string> records;
    // Words since the last restart: DOG shares no letter with CATS and sets it to 0, while BOX
    // shares one with BAT and leaves it at 1.
    int16_t counter_after;
};

TEST(FrontCoding, EncodesSequences) {
    // The shared count stops at 9, so INTERNATIONALLY, with 13 letters in common with the word
    // before, still stores ONALLY.
    const coding_case cases[] = {
        {{"CAT", "CATS", "DOG"}, {"CAT", "3S", "DOG"}, 0},
        {{"BAT", "BOX"}, {"BAT", "BOX"}, 1},  // one shared letter: whole, no restart
        {{"INTERNATIONAL", "INTERNATIONALLY"}, {"INTERNATIONAL", "9ONALLY"}, 1},
        {{"CATS", "CAT"}, {"CATS", "3"}, 1},  // a prefix of the previous word
        {{"AB", "A"}, {"AB", "A"}, 1},
        {{"CAT", "CAT"}, {"CAT", "3"}, 1},
        {{"ABCDEFGHIJKLMNOPQRSTUVWXYZ"}, {"ABCDEFGHIJKLMNOPQRST"}, 0},  // cut to 20
    };
    for (const coding_case& c : cases) {
        SCOPED_TRACE(c.words.back());
        kel::word_encoder encoder{};
        EXPECT_EQ(encode_all(c.words, &encoder), c.records);
        EXPECT_EQ(encoder.restart_counter, c.counter_after);
    }
}

TEST(FrontCoding, LongRunRestartsAtWordsOneAndFiftyOne) {
    std::vector<std::string> words = {"AARDVARK"};
    for (int i = 0; i < 60; ++i) words.push_back(std::string("BE") + char('A' + i / 26) + char('A' + i % 26));
    const std::vector<std::string> records = encode_all(words);
    for (int i = 1; i <= 60; ++i) {
        SCOPED_TRACE(i);
        // BEAA shares nothing with AARDVARK and restarts the count; the next 49 words are coded,
        // and word 51 is forced whole.
        const bool whole = i == 1 || i == 51;
        EXPECT_EQ(records[size_t(i)] == words[size_t(i)], whole);
        EXPECT_EQ(records[size_t(i)][0] >= '2' && records[size_t(i)][0] <= '9', !whole);
    }
}

TEST(FrontCoding, OneLetterMatchesCountTowardTheForcedRestart) {
    // A restart, 48 words sharing one letter with the one before, then a chain of
    // growing words: the 50th word since the restart is stored whole although it
    // could be coded.
    const std::string seconds = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::vector<std::string> words = {"B0"};
    for (int i = 0; i < 48; ++i) words.push_back(std::string("B") + seconds[size_t(i)]);
    // The count is 48 at Bv, so BvX is the 49th word and is coded; BvXY is the 50th and whole;
    // BvXYZ then shares four letters with it.
    for (const char* tail : {"X", "Y", "Z"}) words.push_back(words.back() + tail);
    const std::vector<std::string> records = encode_all(words);
    EXPECT_EQ(records[48], words[48]);
    EXPECT_EQ(records[49], "2X");
    EXPECT_EQ(records[50], words[50]);
    EXPECT_EQ(records[51], "4Z");
}

TEST(FrontCoding, DecodingInvertsEncodingOverAWordList) {
    const std::vector<std::string> words = kel_test::sample_words(3000, 7);
    const std::vector<std::string> records = encode_all(words);
    EXPECT_EQ(decode_all(records), words);
    size_t since_whole = 0;
    for (const std::string& r : records) {
        ASSERT_LE(r.size(), size_t(kel::WORD_MAX));
        const bool coded = r[0] >= '0' && r[0] <= '9';
        if (coded) {
            EXPECT_TRUE(r[0] >= '2' && r[0] <= '9') << r;
        }
        // A word stored whole for a one-letter match zeroes this count but not the encoder's
        // counter, so the limit of 49 coded records in a row still holds.
        since_whole = coded ? since_whole + 1 : 0;
        EXPECT_LE(since_whole, 49u);
    }
}

struct decode_case {
    std::vector<std::string> records;
    std::string last_word;
};

TEST(FrontCoding, DecodesOddAndMalformedRecordsInsideTheBuffers) {
    // A digit takes only the letters the previous word has: 9S after CAT takes three, 3AB with no
    // word before takes none. The joined text is cut to 20, so nine shared letters leave room for
    // eleven X's.
    const decode_case cases[] = {
        {{"CAT", "0DOG"}, "DOG"},                 // digits the encoder never writes
        {{"CAT", "1X"}, "CX"},
        {{"3AB"}, "AB"},                          // a coded first record
        {{"CAT", "9S"}, "CATS"},                  // a digit beyond the previous word
        {{"ABCDEFGHIJKLMNOPQRST", "9XXXXXXXXXXXXXXXXXXX"}, "ABCDEFGHIXXXXXXXXXXX"},
        {{"ABCDEFGHIJKLMNOPQRSTUVWXYZ"}, "ABCDEFGHIJKLMNOPQRST"},
        {{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "2"}, "AB"},
    };
    for (const decode_case& c : cases) {
        SCOPED_TRACE(c.records.back());
        EXPECT_EQ(decode_all(c.records).back(), c.last_word);
    }
}

// Without the null calls, 3S would decode to CATS and CATS would encode to 3S.
TEST(FrontCoding, ResetForgetsThePreviousWord) {
    kel::word_decoder decoder{};
    kel::decode_word(decoder, "CAT");
    kel::decode_word(decoder, nullptr);
    EXPECT_STREQ(kel::decode_word(decoder, "3S"), "S");

    kel::word_encoder encoder{};
    kel::encode_word(encoder, "CAT");
    kel::encode_word(encoder, nullptr);
    EXPECT_STREQ(kel::encode_word(encoder, "CATS"), "CATS");
    EXPECT_EQ(encoder.restart_counter, 0);
}

}  // namespace
