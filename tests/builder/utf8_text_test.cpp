// Text in UTF-8: which files are read so, and what their characters stand for.
#include "builder/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kel {
namespace {

bool is_utf8(const std::string& bytes) {
    utf8_check check;
    for (char c : bytes) check.feed(uint8_t(c));
    return check.is_utf8();
}

TEST(Utf8Text, AFileIsUtf8OnlyWhenEverySequenceIsWhole) {
    EXPECT_TRUE(is_utf8("caf\xc3\xa9 don\xe2\x80\x99t \xf0\x9f\x98\x80"));
    EXPECT_FALSE(is_utf8("plain ASCII"));             // reads the same either way
    EXPECT_FALSE(is_utf8("Z\xe5hler"));               // an 8-bit word processor's byte
    EXPECT_FALSE(is_utf8("caf\xc3"));                 // cut at the end
    EXPECT_FALSE(is_utf8("\xc0\xaf"));                // overlong
    EXPECT_FALSE(is_utf8("\xed\xa0\x80"));            // a surrogate
    EXPECT_FALSE(is_utf8("\xf4\x90\x80\x80"));        // past 10FFFFh
    EXPECT_FALSE(is_utf8("caf\xc3\xa9 \xe9t\xe9"));   // one stray byte spoils the file
}

std::string word_chars(const std::string& utf8) {
    utf8_decoder decoder;
    std::string out;
    for (char c : utf8) {
        uint32_t cp = 0;
        if (!decoder.feed(uint8_t(c), cp)) continue;
        char chars[2];
        size_t n = word_chars_of(cp, chars);
        out += n == 0 ? std::string(" ") : std::string(chars, n);
    }
    return out;
}

TEST(Utf8Text, CharactersStandForLettersApostrophesHyphensOrBreaks) {
    const struct {
        std::string text;
        std::string chars;
    } cases[] = {
        {"caf\xc3\xa9 Z\xc3\xbcrich", "CAFE ZURICH"},
        {"\xc3\x86sop \xc5\x93uvre Stra\xc3\x9f" "e", "AESOP OEUVRE STRASSE"},
        {"don\xe2\x80\x99t \xe2\x80\x98quoted\xe2\x80\x99 \xca\xbc", "DON'T 'QUOTED' '"},
        {"well\xe2\x80\x90known non\xe2\x80\x91stop", "WELL-KNOWN NON-STOP"},
        {"\xe2\x80\x9cx\xe2\x80\x9d 3\xc3\x97" "4 \xe6\x97\xa5\xe6\x9c\xac \xe2\x82\xac", " X          "},  // digits too
    };
    for (const auto& c : cases) EXPECT_EQ(word_chars(c.text), c.chars) << c.text;
}

}  // namespace
}  // namespace kel
