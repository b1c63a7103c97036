// PC key words sent to a program as a terminal's keys: every kind of key word, the
// words that name no key, the program's cursor-key and newline modes, and agreement
// with the key decoder, which reads the same keys the other way.
#include "host/session/child_keys.h"

#include <gtest/gtest.h>

#include <vterm.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/terminal/key_decoder.h"

namespace host {
namespace {

std::string hex(const std::string& bytes) {
    std::string out;
    char text[4];
    for (unsigned char c : bytes) {
        std::snprintf(text, sizeof text, " %02X", c);
        out += text;
    }
    return out;
}

std::string word_name(uint16_t word) {
    char text[16];
    std::snprintf(text, sizeof text, "word %04X", word);
    return text;
}

// A libvterm terminal whose keyboard output is read back directly.
class child_terminal {
public:
    child_terminal() {
        vt_ = vterm_new(25, 80);
        vterm_set_utf8(vt_, 1);
        vterm_screen_reset(vterm_obtain_screen(vt_), 1);
    }
    ~child_terminal() { vterm_free(vt_); }
    child_terminal(const child_terminal&) = delete;
    child_terminal& operator=(const child_terminal&) = delete;

    // What the program writes, such as mode changes.
    void program_writes(const std::string& bytes) {
        vterm_input_write(vt_, bytes.data(), bytes.size());
        output();
    }

    // Sends `word`; `sent` is false when send_key_word refused it.
    std::string send(uint16_t word, bool& sent) {
        sent = send_key_word(vt_, word);
        return output();
    }

    std::string send(uint16_t word) {
        bool sent = false;
        std::string bytes = send(word, sent);
        EXPECT_TRUE(sent) << word_name(word);
        return bytes;
    }

private:
    std::string output() {
        std::string out;
        char buffer[64];
        size_t n;
        while ((n = vterm_output_read(vt_, buffer, sizeof buffer)) > 0) out.append(buffer, n);
        return out;
    }

    VTerm* vt_ = nullptr;
};

// The keys the decoder makes of `bytes`, the pause after them included.
std::vector<terminal_key> decode(const std::string& bytes) {
    key_decoder d;
    for (unsigned char c : bytes) d.feed(c);
    if (d.pending()) d.timeout();
    std::vector<terminal_key> keys;
    terminal_key k;
    while (d.next(k)) keys.push_back(k);
    return keys;
}

// The word of `bytes` read as one key; 0 when they are not exactly one key.
uint16_t decode_one(const std::string& bytes) {
    std::vector<terminal_key> keys = decode(bytes);
    EXPECT_EQ(keys.size(), 1u) << hex(bytes);
    return keys.size() == 1 ? keys[0].word : 0;
}

struct word_bytes {
    uint16_t word;
    std::string bytes;
};

const std::string ESC = "\x1b";

const word_bytes SENT[] = {
    // Printable characters as themselves, whatever the scan code.
    {0x1E61, "a"}, {0x1E41, "A"}, {0x2C7A, "z"}, {0x1950, "P"}, {0x3920, " "},
    {0x0231, "1"}, {0x0B30, "0"}, {0x0C2D, "-"}, {0x0D2B, "+"}, {0x1A7B, "{"},
    {0x2822, "\""}, {0x297E, "~"}, {0x2B5C, "\\"}, {0x353F, "?"}, {0x0340, "@"},
    {0x4737, "7"}, {0x372A, "*"}, {0xE02F, "/"}, {0x0061, "a"},
    // Code page 437 characters as UTF-8.
    {0x0082, "\xc3\xa9"}, {0x0080, "\xc3\x87"}, {0x009C, "\xc2\xa3"},
    {0x00B0, "\xe2\x96\x91"}, {0x00E0, "\xce\xb1"}, {0x00FE, "\xe2\x96\xa0"},
    {0x00FF, "\xc2\xa0"},
    // Enter, Backspace, Tab and ESC as those keys.
    {0x1C0D, "\r"}, {0xE00D, "\r"}, {0x0E08, "\x7f"}, {0x0F09, "\t"}, {0x0F00, ESC + "[Z"},
    {0x011B, ESC},
    // Other control characters as their byte.
    {0x1E01, "\x01"}, {0x2C1A, "\x1a"}, {0x2308, "\x08"}, {0x1C0A, "\n"}, {0xE00A, "\n"},
    {0x1709, "\t"}, {0x1A1B, ESC}, {0x2B1C, "\x1c"}, {0x0C1F, "\x1f"}, {0x0E7F, "\x7f"},
    {0x0300, std::string("\0", 1)},
    // The cursor block, in both its keypad (00h) and its own (E0h) form.
    {0x4800, ESC + "[A"}, {0x5000, ESC + "[B"}, {0x4D00, ESC + "[C"}, {0x4B00, ESC + "[D"},
    {0x4700, ESC + "[H"}, {0x4F00, ESC + "[F"}, {0x4900, ESC + "[5~"}, {0x5100, ESC + "[6~"},
    {0x5200, ESC + "[2~"}, {0x5300, ESC + "[3~"}, {0x48E0, ESC + "[A"}, {0x53E0, ESC + "[3~"},
    {0x7300, ESC + "[1;5D"}, {0x7400, ESC + "[1;5C"}, {0x8D00, ESC + "[1;5A"},
    {0x9100, ESC + "[1;5B"}, {0x7700, ESC + "[1;5H"}, {0x7500, ESC + "[1;5F"},
    {0x8400, ESC + "[5;5~"}, {0x7600, ESC + "[6;5~"}, {0x9200, ESC + "[2;5~"},
    {0x9300, ESC + "[3;5~"}, {0x73E0, ESC + "[1;5D"},
    {0x9800, ESC + "[1;3A"}, {0xA000, ESC + "[1;3B"}, {0x9D00, ESC + "[1;3C"},
    {0x9B00, ESC + "[1;3D"}, {0x9700, ESC + "[1;3H"}, {0x9F00, ESC + "[1;3F"},
    {0x9900, ESC + "[5;3~"}, {0xA100, ESC + "[6;3~"}, {0xA200, ESC + "[2;3~"},
    {0xA300, ESC + "[3;3~"},
    // Function keys alone and with Shift, Ctrl and Alt.
    {0x3B00, ESC + "OP"}, {0x3E00, ESC + "OS"}, {0x3F00, ESC + "[15~"}, {0x4000, ESC + "[17~"},
    {0x4400, ESC + "[21~"}, {0x8500, ESC + "[23~"}, {0x8600, ESC + "[24~"},
    {0x5400, ESC + "[1;2P"}, {0x5D00, ESC + "[21;2~"}, {0x8700, ESC + "[23;2~"},
    {0x8800, ESC + "[24;2~"}, {0x5E00, ESC + "[1;5P"}, {0x6700, ESC + "[21;5~"},
    {0x8900, ESC + "[23;5~"}, {0x8A00, ESC + "[24;5~"}, {0x6800, ESC + "[1;3P"},
    {0x6C00, ESC + "[15;3~"}, {0x7100, ESC + "[21;3~"}, {0x8B00, ESC + "[23;3~"},
    {0x8C00, ESC + "[24;3~"},
    // Alt with letters, digits and punctuation: ESC and the unshifted character.
    {0x1900, ESC + "p"}, {0x1000, ESC + "q"}, {0x1E00, ESC + "a"}, {0x2600, ESC + "l"},
    {0x2C00, ESC + "z"}, {0x3200, ESC + "m"}, {0x7800, ESC + "1"}, {0x8000, ESC + "9"},
    {0x8100, ESC + "0"}, {0x8200, ESC + "-"}, {0x8300, ESC + "="}, {0x1A00, ESC + "["},
    {0x1B00, ESC + "]"}, {0x2700, ESC + ";"}, {0x2800, ESC + "'"}, {0x2900, ESC + "`"},
    {0x2B00, ESC + "\\"}, {0x3300, ESC + ","}, {0x3400, ESC + "."}, {0x3500, ESC + "/"},
    {0x19E0, ESC + "p"},
    // Alt with Backspace, Enter and Tab.
    {0x0E00, ESC + "\x7f"}, {0x1C00, ESC + "\r"}, {0xA500, ESC + "\t"},
};

TEST(ChildKeys, SendsEachKeyAsATerminalDoes) {
    child_terminal t;
    for (const word_bytes& c : SENT) {
        SCOPED_TRACE(word_name(c.word));
        EXPECT_EQ(hex(t.send(c.word)), hex(c.bytes));
    }
}

TEST(ChildKeys, WordsNamingNoKeySendNothing) {
    // Zero, keys a terminal has no bytes for (Alt-Esc, keypad 5, Alt-keypad keys,
    // Ctrl-Tab), scan codes no key has, and E0h keys with unknown scan codes.
    const uint16_t words[] = {0x0000, 0x0100, 0x4C00, 0x9C00, 0xA400, 0xA600, 0x9400,
                              0x7200, 0xB000, 0xFF00, 0x01E0, 0xFFE0};
    child_terminal t;
    for (uint16_t word : words) {
        SCOPED_TRACE(word_name(word));
        bool sent = true;
        EXPECT_EQ(hex(t.send(word, sent)), "");
        EXPECT_FALSE(sent);
    }
}

TEST(ChildKeys, CursorKeysFollowTheApplicationCursorMode) {
    child_terminal t;
    t.program_writes(ESC + "[?1h");
    EXPECT_EQ(hex(t.send(0x4800)), hex(ESC + "OA"));
    EXPECT_EQ(hex(t.send(0x50E0)), hex(ESC + "OB"));
    EXPECT_EQ(hex(t.send(0x4700)), hex(ESC + "OH"));
    EXPECT_EQ(hex(t.send(0x4F00)), hex(ESC + "OF"));
    // With a modifier the key keeps its CSI form.
    EXPECT_EQ(hex(t.send(0x8D00)), hex(ESC + "[1;5A"));
    // Keys outside the cursor block do not change.
    EXPECT_EQ(hex(t.send(0x4900)), hex(ESC + "[5~"));
    EXPECT_EQ(hex(t.send(0x1E61)), hex("a"));

    t.program_writes(ESC + "[?1l");
    EXPECT_EQ(hex(t.send(0x4800)), hex(ESC + "[A"));
    EXPECT_EQ(hex(t.send(0x4700)), hex(ESC + "[H"));
}

TEST(ChildKeys, EnterFollowsNewlineMode) {
    child_terminal t;
    t.program_writes(ESC + "[20h");
    EXPECT_EQ(hex(t.send(0x1C0D)), hex("\r\n"));
    EXPECT_EQ(hex(t.send(0xE00D)), hex("\r\n"));
    EXPECT_EQ(hex(t.send(0x1C0A)), hex("\n"));  // Ctrl-Enter is a plain line feed
    t.program_writes(ESC + "[20l");
    EXPECT_EQ(hex(t.send(0x1C0D)), hex("\r"));
}

// Bytes a terminal sends, and what is sent again for the key the decoder makes of
// them: the same bytes, or for keys that a terminal may send in more than one form
// (or that a PC word folds together), the form libvterm uses.
struct round_trip_case {
    std::string typed;
    std::string sent;
};

const round_trip_case ROUND_TRIPS[] = {
    {ESC + "[A", ESC + "[A"}, {ESC + "[B", ESC + "[B"}, {ESC + "[C", ESC + "[C"},
    {ESC + "[D", ESC + "[D"}, {ESC + "[H", ESC + "[H"}, {ESC + "[F", ESC + "[F"},
    {ESC + "[2~", ESC + "[2~"}, {ESC + "[3~", ESC + "[3~"}, {ESC + "[5~", ESC + "[5~"},
    {ESC + "[6~", ESC + "[6~"}, {ESC + "[1;5D", ESC + "[1;5D"}, {ESC + "[1;3A", ESC + "[1;3A"},
    {ESC + "[5;5~", ESC + "[5;5~"}, {ESC + "[3;3~", ESC + "[3;3~"},
    {ESC + "OP", ESC + "OP"}, {ESC + "OS", ESC + "OS"}, {ESC + "[15~", ESC + "[15~"},
    {ESC + "[21~", ESC + "[21~"}, {ESC + "[23~", ESC + "[23~"}, {ESC + "[24~", ESC + "[24~"},
    {ESC + "[1;2P", ESC + "[1;2P"}, {ESC + "[1;5P", ESC + "[1;5P"},
    {ESC + "[21;3~", ESC + "[21;3~"}, {ESC + "[24;5~", ESC + "[24;5~"},
    {ESC + "[Z", ESC + "[Z"},
    {ESC + "p", ESC + "p"}, {ESC + "a", ESC + "a"}, {ESC + "1", ESC + "1"},
    {ESC + "=", ESC + "="}, {ESC + "[", ESC + "["}, {ESC + "o", ESC + "o"},
    {ESC + ";", ESC + ";"}, {ESC + "/", ESC + "/"}, {ESC + "\x7f", ESC + "\x7f"},
    {ESC + "\t", ESC + "\t"}, {ESC + "\r", ESC + "\r"},
    {"a", "a"}, {"Z", "Z"}, {" ", " "}, {"~", "~"}, {"\r", "\r"}, {"\x7f", "\x7f"},
    {"\t", "\t"}, {ESC, ESC}, {"\x01", "\x01"}, {"\x1a", "\x1a"}, {"\x1c", "\x1c"},
    {std::string("\0", 1), std::string("\0", 1)},
    {"\xc3\xa9", "\xc3\xa9"}, {"\xe2\x96\x91", "\xe2\x96\x91"}, {"\xc2\xa0", "\xc2\xa0"},
    {"\xce\xb1", "\xce\xb1"},
    // Other forms of the same keys.
    {ESC + "OA", ESC + "[A"}, {ESC + "OH", ESC + "[H"}, {ESC + "[1~", ESC + "[H"},
    {ESC + "[8~", ESC + "[F"}, {ESC + "[1;2A", ESC + "[A"}, {ESC + "[[A", ESC + "OP"},
    {ESC + "[11~", ESC + "OP"}, {ESC + "[1;9A", ESC + "[1;3A"}, {ESC + "P", ESC + "p"},
    {ESC + "O", ESC + "o"},
    {ESC + "{", ESC + "["}, {"\xe1", ESC + "a"}, {"\n", "\r"}, {"\b", "\x7f"},
    {ESC + "\b", ESC + "\x7f"}, {ESC + "OM", "\r"},
};

TEST(ChildKeys, DecodedKeysAreSentBackAsTheSameKey) {
    child_terminal t;
    for (const round_trip_case& c : ROUND_TRIPS) {
        SCOPED_TRACE("typed" + hex(c.typed));
        uint16_t word = decode_one(c.typed);
        ASSERT_NE(word, 0);
        std::string sent = t.send(word);
        EXPECT_EQ(hex(sent), hex(c.sent));
        EXPECT_EQ(word_name(decode_one(sent)), word_name(word));
    }
}

// Every extended key sent reads back through the decoder as its own word, with the
// E0h form sending what the 00h form does.
TEST(ChildKeys, EveryExtendedKeySentDecodesToItsOwnWord) {
    child_terminal t;
    int sent_count = 0;
    for (unsigned scan = 0; scan <= 0xFF; ++scan) {
        uint16_t word = uint16_t(scan << 8);
        SCOPED_TRACE(word_name(word));
        bool sent = false;
        std::string bytes = t.send(word, sent);
        if (scan != 0) {
            bool enhanced_sent = false;
            EXPECT_EQ(hex(t.send(uint16_t(word | 0xE0), enhanced_sent)), hex(bytes));
            EXPECT_EQ(enhanced_sent, sent);
        }
        if (!sent) continue;
        ++sent_count;
        EXPECT_EQ(word_name(decode_one(bytes)), word_name(word)) << hex(bytes);
    }
    EXPECT_GT(sent_count, 0);
}

// Every character from space up, code page 437 included, reads back as itself.
TEST(ChildKeys, EveryCharacterSentDecodesToItself) {
    child_terminal t;
    for (unsigned c = 0x20; c <= 0xFF; ++c) {
        if (c == 0x7F) continue;
        SCOPED_TRACE(word_name(uint16_t(c)));
        std::string bytes = t.send(uint16_t(c));
        EXPECT_EQ(decode_one(bytes) & 0xFF, c) << hex(bytes);
    }
}

}  // namespace
}  // namespace host
