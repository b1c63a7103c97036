// The two forms of a key: the BIOS key word and the kernel's key code.
#include <gtest/gtest.h>

#include "kernel/key_codes.h"

namespace kel {
namespace {

struct key_pair {
    const char* key;
    uint16_t key_word;  // with the scan code an ordinary key brings along
    int16_t key_code;
};

const key_pair KEYS[] = {
    {"Alt-P", 0x1900, 1025}, {"Alt-E", 0x1200, 1018}, {"Alt-S", 0x1F00, 1031}, {"F1", 0x3B00, 1059},
    {"F2", 0x3C00, 1060},    {"F3", 0x3D00, 1061},    {"Home", 0x4700, 1071},  {"Up", 0x4800, 1072},
    {"PgUp", 0x4900, 1073},  {"Left", 0x4B00, 1075},  {"Right", 0x4D00, 1077}, {"End", 0x4F00, 1079},
    {"Down", 0x5000, 1080},  {"PgDn", 0x5100, 1081},  {"ESC", 0x011B, 27},     {"Return", 0x1C0D, 13},
    {"Backspace", 0x0E08, 8}, {"Ctrl-L", 0x260C, 12}, {"Ctrl-U", 0x1615, 21},  {"a", 0x1E61, 97},
    {"char 255", 0x00FF, 255},
};

TEST(KeyConversion, KeyWordGivesItsCharacterOrThe1000PlusScanCode) {
    for (const key_pair& k : KEYS) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(key_word_to_code(k.key_word), k.key_code);
    }
}

TEST(KeyConversion, KeyCodeGivesTheCharacterAloneOrTheScanCodeHigh) {
    for (const key_pair& k : KEYS) {
        SCOPED_TRACE(k.key);
        uint16_t expected = k.key_code < 1000 ? uint16_t(k.key_word & 0x00FF) : k.key_word;
        EXPECT_EQ(key_code_to_word(k.key_code), expected);
        EXPECT_EQ(key_word_to_code(key_code_to_word(k.key_code)), k.key_code);
    }
}

}  // namespace
}  // namespace kel
