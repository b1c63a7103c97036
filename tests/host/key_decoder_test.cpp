// Terminal bytes to PC key words: plain and control keys, Alt in both forms, UTF-8,
// function and cursor keys with modifiers and in the forms programs turn on, ESC
// timing, unknown and long sequences; and the terminal's answers, which are never keys.
#include "host/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace host {
namespace {

// Feeds byte streams to a key_decoder and compares the units it hands back with the expected ones.
// Both sides are turned into text by describe_one, so one string comparison covers the words, the
// bytes, the kinds and the place where each unit ends. The table goes through decode(), which uses
// a new decoder for each row and plays the pauses after the input. The later tests drive a decoder
// by hand, because their results depend on where a pause falls or on what earlier bytes left
// behind. There take_all() empties the decoder, so a second call shows only what came since the
// first.
struct expected_key {
    uint16_t word;
    std::string bytes;
    input_kind kind = input_kind::key;
};

// Keeps the rows of the table short. A row that names no kind gets input_kind::key from the
// default in expected_key.
const input_kind ANSWER = input_kind::answer;

// One unit per item, "WORD:hex bytes" ("answer:hex bytes" for an answer), so that a
// failure shows the whole stream.
std::string describe_one(uint16_t word, const std::string& bytes, input_kind kind = input_kind::key) {
    // Room for the longer of the two formats: "1E61:" is five characters and the terminating null,
    // and " 1B" needs four bytes in all.
    char text[8];
    std::snprintf(text, sizeof text, "%04X:", word);
    // An answer is shown without its word, so the 0 in the answer rows only fills the field and is
    // not compared.
    std::string out = kind == input_kind::answer ? "answer:" : text;
    // The bytes must be read as unsigned: where char is signed, C3 would become a negative int and
    // print as FFFFFFC3, cut off by the size of the buffer.
    for (unsigned char c : bytes) {
        std::snprintf(text, sizeof text, " %02X", c);
        out += text;
    }
    return out;
}

std::string describe(const std::vector<expected_key>& keys) {
    std::string out;
    // The newline closes each unit, so ESC [ A as one unit and the same three bytes as two units
    // give different text.
    for (const expected_key& k : keys) out += describe_one(k.word, k.bytes, k.kind) + "\n";
    return out;
}

// Each unit taken is gone from the decoder, so an empty result means that nothing was ready, not
// that nothing is held back.
std::string take_all(key_decoder& d) {
    std::string out;
    terminal_key k;
    while (d.next(k)) out += describe_one(k.word, k.bytes, k.kind) + "\n";
    return out;
}

// Bytes go in one at a time with no mark of the end, so the decoder can learn of a pause only from
// timeout() or end_string(). The length of the std::string ends the loop, which lets a zero byte
// through.
void feed(key_decoder& d, const std::string& bytes) {
    for (unsigned char c : bytes) d.feed(c);
}

// The whole input, then the pauses after it.
std::string decode(const std::string& input) {
    key_decoder d;
    feed(d, input);
    // The short pause comes first and settles what is pending: a lone ESC becomes 011B, and ESC P
    // becomes Alt-P. A string that is already open is not pending and needs end_string() instead.
    if (d.pending()) d.timeout();
    if (d.in_string()) d.end_string();
    // After both pauses nothing may be held back. These checks are EXPECT and not ASSERT because a
    // fatal assertion needs a function that returns void.
    EXPECT_FALSE(d.pending());
    EXPECT_FALSE(d.in_string());
    return take_all(d);
}

// A std::string, so that + joins it to literals and single characters. Keeping it apart also
// matters for the escape: in "\x1ba" the letter would be read as another hex digit. It stands
// before CASES, whose initialisers use it.
const std::string ESC = "\x1b";

// The input is a std::string because one row holds a zero byte, which would end a plain C string.
struct decode_case {
    const char* name;
    std::string input;
    std::vector<expected_key> keys;
};

// In a word the high byte is the scan code and the low byte the character: 1E61 is "a", while
// Alt-P is 1900 with no character. A word of 0 is a unit that names no PC key. The units of a row,
// joined, give back its whole input. For Alt as the eighth bit, F0 without its top bit is 70, "p",
// hence 1900; but F0 9F 98 80 is one UTF-8 character and stays one unit.
const decode_case CASES[] = {
    // Printable keys with their scan codes.
    {"letters and digits", "aA1 0",
     {{0x1E61, "a"}, {0x1E41, "A"}, {0x0231, "1"}, {0x3920, " "}, {0x0B30, "0"}}},
    {"punctuation", "-+{\"~?|",
     {{0x0C2D, "-"}, {0x0D2B, "+"}, {0x1A7B, "{"}, {0x2822, "\""}, {0x297E, "~"},
      {0x353F, "?"}, {0x2B7C, "|"}}},
    // Control keys keep the byte they came as.
    {"return as CR and as LF", "\r\n", {{0x1C0D, "\r"}, {0x1C0D, "\n"}}},
    {"backspace as DEL and BS", "\x7f\b", {{0x0E08, "\x7f"}, {0x0E08, "\b"}}},
    {"tab", "\t", {{0x0F09, "\t"}}},
    {"ctrl letters", "\x01\x0c\x15\x1a",
     {{0x1E01, "\x01"}, {0x260C, "\x0c"}, {0x1615, "\x15"}, {0x2C1A, "\x1a"}}},
    {"other control bytes", std::string("\0\x1c\x1d\x1e\x1f", 5),
     {{0x0300, std::string("\0", 1)}, {0x2B1C, "\x1c"}, {0x1B1D, "\x1d"}, {0x071E, "\x1e"},
      {0x0C1F, "\x1f"}}},
    // Alt as an ESC prefix.
    {"alt letters", ESC + "p" + ESC + "e" + ESC + "S",
     {{0x1900, ESC + "p"}, {0x1200, ESC + "e"}, {0x1F00, ESC + "S"}}},
    {"alt digit row", ESC + "1" + ESC + "0" + ESC + "-" + ESC + "=",
     {{0x7800, ESC + "1"}, {0x8100, ESC + "0"}, {0x8200, ESC + "-"}, {0x8300, ESC + "="}}},
    {"alt with a non-ASCII character", ESC + "\xc3\xa9", {{0, ESC + "\xc3\xa9"}}},
    // Alt as the eighth bit, told from UTF-8.
    {"eighth-bit alt-p alone", "\xf0", {{0x1900, "\xf0"}}},
    {"eighth-bit alt-p before ASCII", "\xf0x", {{0x1900, "\xf0"}, {0x2D78, "x"}}},
    {"eighth-bit alt that starts no UTF-8", "\xb1\xe5", {{0x7800, "\xb1"}, {0x1200, "\xe5"}}},
    {"eighth-bit alt-a alone", "\xe1", {{0x1E00, "\xe1"}}},
    {"eighth bit on punctuation", "\xa1", {{0, "\xa1"}}},
    // UTF-8: the code page 437 byte, or 0 for a character the PC lacks.
    {"utf-8 in code page 437", "\xc3\xa9\xc2\xa3\xe2\x96\x91\xc2\xa0",
     {{0x0082, "\xc3\xa9"}, {0x009C, "\xc2\xa3"}, {0x00B0, "\xe2\x96\x91"}, {0x00FF, "\xc2\xa0"}}},
    {"utf-8 outside code page 437", "\xe2\x82\xac\xf0\x9f\x98\x80",
     {{0, "\xe2\x82\xac"}, {0, "\xf0\x9f\x98\x80"}}},
    {"overlong utf-8 is not a character", "\xf0\x80\x80\x80",
     {{0x1900, "\xf0"}, {0, "\x80"}, {0, "\x80"}, {0, "\x80"}}},
    {"utf-8 surrogate is not a character", "\xed\xa0\x80",
     {{0x3200, "\xed"}, {0, "\xa0"}, {0, "\x80"}}},
    // Function keys in every form.
    {"function keys, SS3 form", ESC + "OP" + ESC + "OS",
     {{0x3B00, ESC + "OP"}, {0x3E00, ESC + "OS"}}},
    {"function keys, tilde form",
     ESC + "[11~" + ESC + "[15~" + ESC + "[17~" + ESC + "[21~" + ESC + "[23~" + ESC + "[24~",
     {{0x3B00, ESC + "[11~"}, {0x3F00, ESC + "[15~"}, {0x4000, ESC + "[17~"},
      {0x4400, ESC + "[21~"}, {0x8500, ESC + "[23~"}, {0x8600, ESC + "[24~"}}},
    {"function keys, Linux console", ESC + "[[A" + ESC + "[[E",
     {{0x3B00, ESC + "[[A"}, {0x3F00, ESC + "[[E"}}},
    // The cursor block.
    {"cursor keys, CSI form",
     ESC + "[A" + ESC + "[B" + ESC + "[C" + ESC + "[D" + ESC + "[H" + ESC + "[F",
     {{0x4800, ESC + "[A"}, {0x5000, ESC + "[B"}, {0x4D00, ESC + "[C"}, {0x4B00, ESC + "[D"},
      {0x4700, ESC + "[H"}, {0x4F00, ESC + "[F"}}},
    {"cursor keys, SS3 form", ESC + "OA" + ESC + "OD" + ESC + "OH" + ESC + "OF",
     {{0x4800, ESC + "OA"}, {0x4B00, ESC + "OD"}, {0x4700, ESC + "OH"}, {0x4F00, ESC + "OF"}}},
    {"cursor keys, tilde form",
     ESC + "[1~" + ESC + "[2~" + ESC + "[3~" + ESC + "[4~" + ESC + "[5~" + ESC + "[6~" + ESC +
         "[7~" + ESC + "[8~",
     {{0x4700, ESC + "[1~"}, {0x5200, ESC + "[2~"}, {0x5300, ESC + "[3~"}, {0x4F00, ESC + "[4~"},
      {0x4900, ESC + "[5~"}, {0x5100, ESC + "[6~"}, {0x4700, ESC + "[7~"},
      {0x4F00, ESC + "[8~"}}},
    {"keypad in application mode", ESC + "OM" + ESC + "Ow",
     {{0x1C0D, ESC + "OM"}, {0x4737, ESC + "Ow"}}},
    // Modifier parameters.
    {"ctrl cursor keys",
     ESC + "[1;5D" + ESC + "[1;5C" + ESC + "[1;5H" + ESC + "[1;5F" + ESC + "[5;5~" + ESC +
         "[6;5~" + ESC + "[1;5A" + ESC + "[1;5B",
     {{0x7300, ESC + "[1;5D"}, {0x7400, ESC + "[1;5C"}, {0x7700, ESC + "[1;5H"},
      {0x7500, ESC + "[1;5F"}, {0x8400, ESC + "[5;5~"}, {0x7600, ESC + "[6;5~"},
      {0x8D00, ESC + "[1;5A"}, {0x9100, ESC + "[1;5B"}}},
    {"alt and shift cursor keys",
     ESC + "[1;3A" + ESC + "[1;3D" + ESC + "[5;3~" + ESC + "[3;3~" + ESC + "[1;2A",
     {{0x9800, ESC + "[1;3A"}, {0x9B00, ESC + "[1;3D"}, {0x9900, ESC + "[5;3~"},
      {0xA300, ESC + "[3;3~"}, {0x4800, ESC + "[1;2A"}}},
    {"modified function keys",
     ESC + "[1;5P" + ESC + "[21;5~" + ESC + "[1;2P" + ESC + "[11;3~" + ESC + "[21;3~" + ESC +
         "[23;2~",
     {{0x5E00, ESC + "[1;5P"}, {0x6700, ESC + "[21;5~"}, {0x5400, ESC + "[1;2P"},
      {0x6800, ESC + "[11;3~"}, {0x7100, ESC + "[21;3~"}, {0x8700, ESC + "[23;2~"}}},
    {"shift-tab", ESC + "[Z", {{0x0F00, ESC + "[Z"}}},
    // ESC and what the pause after it settles.
    {"lone ESC", ESC, {{0x011B, ESC}}},
    {"ESC ESC", ESC + ESC, {{0x011B, ESC}, {0x011B, ESC}}},
    {"ESC before a sequence", ESC + ESC + "[A", {{0x011B, ESC}, {0x4800, ESC + "[A"}}},
    {"ESC [ alone is alt-[", ESC + "[", {{0x1A00, ESC + "["}}},
    {"ESC O alone is alt-O", ESC + "O", {{0x1800, ESC + "O"}}},
    {"unfinished sequence", ESC + "[1;", {{0, ESC + "[1;"}}},
    {"sequence broken by a control byte", ESC + "[1\x01",
     {{0, ESC + "[1"}, {0x1E01, "\x01"}}},
    // Sequences naming no PC key stay whole.
    {"unknown tilde key", ESC + "[99~", {{0, ESC + "[99~"}}},
    {"bracketed paste", ESC + "[200~ab" + ESC + "[201~",
     {{0, ESC + "[200~"}, {0x1E61, "a"}, {0x3062, "b"}, {0, ESC + "[201~"}}},
    {"SGR mouse report", ESC + "[<0;10;20M", {{0, ESC + "[<0;10;20M"}}},
    {"X10 mouse report with letter-like bytes", ESC + "[Mabc", {{0, ESC + "[Mabc"}}},
    {"focus events", ESC + "[I" + ESC + "[O", {{0, ESC + "[I"}, {0, ESC + "[O"}}},
    // Keys in the forms programs turn on: modifyOtherKeys and CSI u.
    {"modifyOtherKeys",
     ESC + "[27;3;112~" + ESC + "[27;4;80~" + ESC + "[27;5;117~" + ESC + "[27;3;101~" + ESC + "[27;2;9~" +
         ESC + "[27;5;13~",
     {{0x1900, ESC + "[27;3;112~"}, {0x1900, ESC + "[27;4;80~"}, {0x1615, ESC + "[27;5;117~"},
      {0x1200, ESC + "[27;3;101~"}, {0x0F00, ESC + "[27;2;9~"}, {0, ESC + "[27;5;13~"}}},
    {"CSI u",
     ESC + "[112;3u" + ESC + "[27u" + ESC + "[117;5u" + ESC + "[13u" + ESC + "[97;2u" + ESC + "[49;2u" + ESC +
         "[233u" + ESC + "[112;9u",
     {{0x1900, ESC + "[112;3u"}, {0x011B, ESC + "[27u"}, {0x1615, ESC + "[117;5u"}, {0x1C0D, ESC + "[13u"},
      {0x1E41, ESC + "[97;2u"}, {0x0221, ESC + "[49;2u"}, {0x0082, ESC + "[233u"}, {0x1900, ESC + "[112;9u"}}},
    {"CSI u: the keypad, a key let go, a key the PC lacks",
     ESC + "[57401u" + ESC + "[57419u" + ESC + "[57414u" + ESC + "[112;3:3u" + ESC + "[57376u",
     {{0x5032, ESC + "[57401u"}, {0x4800, ESC + "[57419u"}, {0x1C0D, ESC + "[57414u"}, {0, ESC + "[112;3:3u"},
      {0, ESC + "[57376u"}}},
    // The terminal's answers: whole, and never keys.
    {"strings to ST or BEL",
     ESC + "P1+r6b6263=1b4f41" + ESC + "\\" + ESC + "]11;rgb:ffff/ffff/ffff\x07" + ESC + "_Gi=1;OK" + ESC +
         "\\" + ESC + "^pm" + ESC + "\\" + ESC + "Xsos\x07",
     {{0, ESC + "P1+r6b6263=1b4f41" + ESC + "\\", ANSWER}, {0, ESC + "]11;rgb:ffff/ffff/ffff\x07", ANSWER},
      {0, ESC + "_Gi=1;OK" + ESC + "\\", ANSWER}, {0, ESC + "^pm" + ESC + "\\", ANSWER},
      {0, ESC + "Xsos\x07", ANSWER}}},
    {"a long string with controls and UTF-8 inside", ESC + "]2;" + std::string(3000, 'x') + "\r\n\xc3\xa9\x07",
     {{0, ESC + "]2;" + std::string(3000, 'x') + "\r\n\xc3\xa9\x07", ANSWER}}},
    {"a string ended by an ESC that is not ST", ESC + "Pabc" + ESC + "[A",
     {{0, ESC + "Pabc", ANSWER}, {0x4800, ESC + "[A"}}},
    {"reports", ESC + "[?64;1;2;6;9;15;16;17;18;21;22;28c" + ESC + "[>41;379;0c" + ESC + "[?1036;2$y" + ESC +
         "[2;1$y" + ESC + "[0n" + ESC + "[8;24;80t" + ESC + "[?1u" + ESC + "[>4;2m" + ESC + "[?12;1R",
     {{0, ESC + "[?64;1;2;6;9;15;16;17;18;21;22;28c", ANSWER}, {0, ESC + "[>41;379;0c", ANSWER},
      {0, ESC + "[?1036;2$y", ANSWER}, {0, ESC + "[2;1$y", ANSWER}, {0, ESC + "[0n", ANSWER},
      {0, ESC + "[8;24;80t", ANSWER}, {0, ESC + "[?1u", ANSWER}, {0, ESC + "[>4;2m", ANSWER},
      {0, ESC + "[?12;1R", ANSWER}}},
    {"keys around an answer", "a" + ESC + "[>84;0;0c" + "b",
     {{0x1E61, "a"}, {0, ESC + "[>84;0;0c", ANSWER}, {0x3062, "b"}}},
    // CSI row ; column R is a cursor report, unless it has the old form of a modified F3.
    {"cursor report or modified F3", ESC + "[24;80R" + ESC + "[1;5R" + ESC + "[1;40R",
     {{0, ESC + "[24;80R", ANSWER}, {0x6000, ESC + "[1;5R"}, {0, ESC + "[1;40R", ANSWER}}},
    // ESC and a string's introducer with a pause after it is Alt with that key.
    {"alt with a string's introducer", ESC + "P",  {{0x1900, ESC + "P"}}},
    {"alt-], alt-_, alt-^, alt-X", ESC + "]", {{0x1B00, ESC + "]"}}},
    {"an introducer before a control byte is alt", ESC + "P\r" + ESC + "_" + ESC + "X",
     {{0x1900, ESC + "P"}, {0x1C0D, "\r"}, {0x8200, ESC + "_"}, {0x2D00, ESC + "X"}}},
};

TEST(KeyDecoder, DecodesByteStreams) {
    for (const decode_case& c : CASES) {
        // The rows share one EXPECT_EQ, so only this name tells which of them failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode(c.input), describe(c.keys));
    }
}

TEST(KeyDecoder, HoldsWhatMayStillGrowUntilTheTimeout) {
    // Each prefix can still go on: ESC [ M and a space has one of the three bytes that an X10
    // mouse report carries, E2 82 lacks the third byte of its character, and C3 alone could also
    // be Alt in the eighth-bit form.
    const std::string prefixes[] = {ESC,         ESC + "[",    ESC + "[1;", ESC + "O",
                                    ESC + "[[",  ESC + "[M ",  "\xc3",      "\xe2\x82",
                                    ESC + "\xc3"};
    for (const std::string& prefix : prefixes) {
        // The prefixes hold unprintable bytes, so the trace shows them in hex; the word 0 is only
        // a filler.
        SCOPED_TRACE(describe_one(0, prefix));
        key_decoder d;
        feed(d, prefix);
        EXPECT_TRUE(d.pending());
        EXPECT_EQ(take_all(d), "");
        d.timeout();
        EXPECT_FALSE(d.pending());
        // Only asks that the timeout gives something up. The table checks what comes out for
        // several of these prefixes.
        EXPECT_NE(take_all(d), "");
    }
}

TEST(KeyDecoder, CompleteKeysNeedNoTimeout) {
    key_decoder d;
    // The last byte of each key settles it: "a" after ESC, the final A of the sequence, and A9 as
    // the second of two UTF-8 bytes.
    feed(d, ESC + "a" + ESC + "[A\xc3\xa9");
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(take_all(d),
              describe({{0x1E00, ESC + "a"}, {0x4800, ESC + "[A"}, {0x0082, "\xc3\xa9"}}));
}

TEST(KeyDecoder, EscEscGivesEscAndHoldsTheSecond) {
    key_decoder d;
    feed(d, ESC + ESC);
    EXPECT_TRUE(d.pending());
    // The second ESC releases the first as a key of its own. It is held itself, since it may begin
    // a sequence, as the next feed shows.
    EXPECT_EQ(take_all(d), describe({{0x011B, ESC}}));
    feed(d, "[B");
    EXPECT_EQ(take_all(d), describe({{0x5000, ESC + "[B"}}));
}

TEST(KeyDecoder, ALongSequenceIsOneUnitAndNoKey) {
    // Already two bytes longer than KEY_BYTES_MAX before any final byte has come.
    const std::string body = ESC + "[" + std::string(KEY_BYTES_MAX, '1');
    // The unit keeps all its bytes and ends at the tilde, not at some length, so the x after it is
    // a plain key again.
    EXPECT_EQ(decode(body + ";5~x"), describe({{0, body + ";5~"}, {0x2D78, "x"}}));
    key_decoder d;
    feed(d, body);
    EXPECT_TRUE(d.pending());
    d.timeout();
    // After the pause the same digit is the key "1" and no longer a parameter of the sequence.
    feed(d, "1");
    EXPECT_EQ(take_all(d), describe({{0, body}, {0x0231, "1"}}));
}

TEST(KeyDecoder, AnIntroducerIsAltOnlyWhenAPauseFollowsIt) {
    const char introducers[] = "P]_^X";
    // In the order of the introducers. Alt has one word for both characters of a key, so "_" gives
    // 8200 as "-" does in the table, and "^" gives the word of the 6 key.
    const uint16_t alt_words[] = {0x1900, 0x1B00, 0x8200, 0x7D00, 0x2D00};
    // Five and not sizeof introducers, which would count the terminating null too.
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(introducers[i]);
        const std::string intro = ESC + introducers[i];
        key_decoder typed;
        feed(typed, intro);
        EXPECT_TRUE(typed.pending());
        // The pause between the introducer and the x is what makes this Alt and a plain key;
        // without it, below, the x opens the string's contents.
        typed.timeout();
        feed(typed, "x");
        EXPECT_EQ(take_all(typed), describe({{alt_words[i], intro}, {0x2D78, "x"}}));

        key_decoder answered;  // the same bytes in one burst: a string
        feed(answered, intro + "x" + ESC + "\\");
        EXPECT_EQ(take_all(answered), describe({{0, intro + "x" + ESC + "\\", ANSWER}}));
    }
}

TEST(KeyDecoder, AStringRunsThroughPausesUntilItsTerminator) {
    key_decoder d;
    feed(d, ESC + "P>|XTerm(");
    EXPECT_TRUE(d.in_string());
    // An open string does not count as pending, so the short pause leaves it alone.
    EXPECT_FALSE(d.pending());
    d.timeout();  // a pause between two reads of the answer
    // The next pause falls inside the terminator, between ESC and the backslash. The ESC must stay
    // with the string and not come out as a key.
    feed(d, "379)" + ESC);
    d.timeout();
    EXPECT_EQ(take_all(d), "");
    // A backslash and then the letter a, not the bell escape: the first completes the terminator,
    // the second is a key after it.
    feed(d, "\\a");
    EXPECT_EQ(take_all(d), describe({{0, ESC + "P>|XTerm(379)" + ESC + "\\", ANSWER}, {0x1E61, "a"}}));
}

TEST(KeyDecoder, AStringWithoutItsTerminatorEndsAfterTheLongPause) {
    key_decoder d;
    feed(d, ESC + "Pq");  // Alt-P and q typed at once
    // Ends the string without a terminator. What was gathered comes out as an answer, and the
    // decoder reads keys again, as the "a" shows.
    d.end_string();
    feed(d, "a");
    EXPECT_EQ(take_all(d), describe({{0, ESC + "Pq", ANSWER}, {0x1E61, "a"}}));

    feed(d, ESC + "]x" + ESC);  // ... and an ESC pressed at once after them
    // The ESC held as a possible start of the terminator is not part of the answer; it comes out
    // after it as a key.
    d.end_string();
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(take_all(d), describe({{0, ESC + "]x", ANSWER}, {0x011B, ESC}}));
}

TEST(KeyDecoder, ACursorReportIsAnAnswerAfterTheProgramAsked) {
    key_decoder d;
    // Two reports are expected, so the first two are answers. The third has the same bytes as the
    // first, but the count is used up and it is the modified F3 again.
    d.expect_cursor_reports(2);
    feed(d, ESC + "[1;5R" + ESC + "[1;1R" + ESC + "[1;5R");
    EXPECT_EQ(take_all(d), describe({{0, ESC + "[1;5R", ANSWER}, {0, ESC + "[1;1R", ANSWER},
                                     {0x6000, ESC + "[1;5R"}}));
    d.expect_cursor_reports(1);
    // The first report would be an answer in any case. Had it not used up the count of one, the
    // second would come out as an answer too.
    feed(d, ESC + "[24;80R" + ESC + "[1;5R");  // a report in no key's form counts too
    EXPECT_EQ(take_all(d), describe({{0, ESC + "[24;80R", ANSWER}, {0x6000, ESC + "[1;5R"}}));
}

TEST(KeyDecoder, FullRingDropsTheOldestKey) {
    key_decoder d;
    const size_t extra = 3;
    // Nothing is taken out meanwhile, so the last three keys push out the first three: a, b and c
    // are lost and the first key taken is d. The repeating alphabet gives each key a letter that
    // follows from its place.
    for (size_t i = 0; i < DECODED_KEYS_MAX + extra; ++i) d.feed(uint8_t('a' + i % 26));
    terminal_key k;
    size_t taken = 0;
    for (; d.next(k); ++taken)
        EXPECT_EQ(k.bytes[0], char('a' + (taken + extra) % 26)) << "key " << taken;
    // The loop above checks only the keys it gets, so the count is needed to show that no more
    // than the extra ones were dropped.
    EXPECT_EQ(taken, DECODED_KEYS_MAX);
}

}  // namespace
}  // namespace host
