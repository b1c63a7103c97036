// The machine's fixed parts: ROM text, memory size, the status port, BIOS data at
// power-on.
#include <gtest/gtest.h>

#include <string>

#include "tests/pc/pc_fixture.h"

namespace pc {
namespace {

std::string rom_bytes(uint16_t from, uint16_t count) {
    std::string s;
    for (uint16_t i = 0; i < count; ++i) s += char(kel::peek_byte(ROM_TEXT_SEG, uint16_t(from + i)));
    return s;
}

TEST(Hardware, RomTextIsTheSettingCutAndPaddedTo128Bytes) {
    struct rom_case {
        std::string text;
        std::string first;  // the first bytes expected
        uint16_t zeros_from;
    };
    const rom_case cases[] = {
        {"MORVO 2000 BIOS", "MORVO 2000 BIOS", 15},
        {"(c) Tandon Corp", "(c) Tandon Corp", 15},
        {std::string(127, 'x') + "TANDON", std::string(127, 'x') + "T", 128},
    };
    for (const rom_case& c : cases) {
        machine_settings s;
        s.rom_text = c.text;
        powered_pc pc(s);
        EXPECT_EQ(rom_bytes(0, uint16_t(c.first.size())), c.first);
        for (uint16_t i = c.zeros_from; i < ROM_TEXT_SIZE; ++i) EXPECT_EQ(kel::peek_byte(ROM_TEXT_SEG, i), 0) << i;
        EXPECT_EQ(kel::peek_byte(ROM_TEXT_SEG, ROM_TEXT_SIZE), 0);  // nothing written past the text
    }
}

TEST(Hardware, MemorySizeIsTheSetting) {
    for (uint16_t kb : {640, 512, 256}) {
        machine_settings s;
        s.memory_kb = kb;
        powered_pc pc(s);
        EXPECT_EQ(call_int(0x12, 0).ax, kb);
        EXPECT_EQ(kel::peek_word(BIOS_DATA_SEG, BDA_MEMORY_KB), kb);
    }
}

TEST(Hardware, StatusPortAlwaysShowsRetraceAndCountsReads) {
    powered_pc pc;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(kel::port_in(STATUS_PORT) & 0x01, 0x01);
    EXPECT_EQ(pc.m.status_port_reads(), 5u);
    EXPECT_EQ(kel::port_in(0x3BA), 0xFF);
    EXPECT_EQ(pc.m.status_port_reads(), 5u);
    pc.m.reset_status_port_reads();
    EXPECT_EQ(pc.m.status_port_reads(), 0u);
}

TEST(Hardware, BiosDataAtPowerOn) {
    powered_pc pc;
    EXPECT_EQ(kel::peek_byte(BIOS_DATA_SEG, BDA_VIDEO_MODE), 3);
    EXPECT_EQ(kel::peek_word(BIOS_DATA_SEG, BDA_SCREEN_COLS), 80);
    EXPECT_EQ(kel::peek_word(BIOS_DATA_SEG, BDA_PAGE_START), 0);
    EXPECT_EQ(kel::peek_byte(BIOS_DATA_SEG, BDA_ACTIVE_PAGE), 0);
    EXPECT_EQ(kel::peek_word(BIOS_DATA_SEG, BDA_CURSOR_SHAPE), 0x0607);
    for (uint16_t page = 0; page < 8; ++page) EXPECT_EQ(kel::peek_word(BIOS_DATA_SEG, uint16_t(BDA_CURSOR_POS + page * 2)), 0);
    EXPECT_EQ(kel::peek_word(BIOS_DATA_SEG, BDA_KBD_HEAD), BDA_KBD_BUFFER);
    EXPECT_EQ(kel::peek_word(BIOS_DATA_SEG, BDA_KBD_TAIL), BDA_KBD_BUFFER);
}

}  // namespace
}  // namespace pc
