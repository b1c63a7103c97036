// The machine's fixed parts: ROM text, memory size, the status port, BIOS data at
// power-on.
#include <gtest/gtest.h>

#include <string>

#include "tests/pc/pc_fixture.h"

namespace pc {
namespace {

std::string rom_bytes(uint16_t from, uint16_t count) {
    std::string s;
    for (uint16_t i = 0; i < count; ++i) s += char(kel::peek_byte(kel::ROM_TEXT_SEGMENT, uint16_t(from + i)));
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
        for (uint16_t i = c.zeros_from; i < ROM_TEXT_SIZE; ++i) EXPECT_EQ(kel::peek_byte(kel::ROM_TEXT_SEGMENT, i), 0) << i;
        EXPECT_EQ(kel::peek_byte(kel::ROM_TEXT_SEGMENT, ROM_TEXT_SIZE), 0);  // nothing written past the text
    }
}

TEST(Hardware, MemorySizeIsTheSetting) {
    for (uint16_t kb : {640, 512, 256}) {
        machine_settings s;
        s.memory_kb = kb;
        powered_pc pc(s);
        EXPECT_EQ(call_int(0x12, 0).ax, kb);
        EXPECT_EQ(kel::peek_word(0x0040, 0x0013), kb);
    }
}

// Polling loops a program may run on the status port: each returns the reads it took,
// giving up after a thousand so that a port stuck in one state fails the test instead
// of hanging it.
const uint32_t POLL_GIVE_UP = 1000;

uint32_t poll_until(uint8_t mask, bool set) {
    uint32_t reads = 1;
    while (((kel::port_in(STATUS_PORT) & mask) != 0) != set && reads < POLL_GIVE_UP) ++reads;
    return reads;
}
uint32_t wait_for_retrace() { return poll_until(0x01, true); }
uint32_t wait_for_retrace_end() { return poll_until(0x01, false); }
uint32_t wait_for_vertical_retrace_end() { return poll_until(0x08, false); }

TEST(Hardware, StatusPortPollingLoopsEndAndReadsAreCounted) {
    struct poll_case {
        const char* name;
        uint32_t (*first)();
        uint32_t (*second)();  // null: one loop only
        uint32_t reads;        // in all
    };
    const poll_case cases[] = {
        {"retrace", wait_for_retrace, nullptr, 1},
        {"end of retrace", wait_for_retrace_end, nullptr, 2},
        {"end of vertical retrace", wait_for_vertical_retrace_end, nullptr, 2},
        {"end, then the next retrace", wait_for_retrace_end, wait_for_retrace, 3},
        {"retrace, then its end", wait_for_retrace, wait_for_retrace_end, 2},
    };
    for (const poll_case& c : cases) {
        SCOPED_TRACE(c.name);
        powered_pc pc;
        c.first();
        if (c.second) c.second();
        EXPECT_EQ(pc.m.status_port_reads(), c.reads);
    }
}

TEST(Hardware, StatusPortPolledBeforeEachVideoByteCostsOneReadPerByte) {
    powered_pc pc;
    for (uint16_t off = 0; off < 100; off += 2) {
        EXPECT_EQ(wait_for_retrace(), 1u);
        kel::poke_byte(kel::COLOR_TEXT_SEGMENT, off, kel::peek_byte(kel::COLOR_TEXT_SEGMENT, uint16_t(off + 1)));
    }
    EXPECT_EQ(pc.m.status_port_reads(), 50u);
    EXPECT_EQ(kel::port_in(0x3BA), 0xFF);  // no other port answers, nor is counted
    EXPECT_EQ(pc.m.status_port_reads(), 50u);
    pc.m.reset_status_port_reads();
    EXPECT_EQ(pc.m.status_port_reads(), 0u);
}

// Where a PC keeps its BIOS state, written out as the PC's own addresses rather than
// the emulation's names for them, so that a wrong offset cannot pass.
TEST(Hardware, BiosDataAtPowerOnStandsAtThePcAddresses) {
    struct bios_field {
        const char* name;
        uint16_t off;  // in segment 0040h
        bool word;
        uint16_t value;
    };
    const bios_field fields[] = {
        {"memory size 0040:0013", 0x0013, true, 640},
        {"keyboard head 0040:001A", 0x001A, true, 0x001E},
        {"keyboard tail 0040:001C", 0x001C, true, 0x001E},
        {"video mode 0040:0049", 0x0049, false, 3},
        {"columns 0040:004A", 0x004A, true, 80},
        {"page start 0040:004E", 0x004E, true, 0},
        {"cursor shape 0040:0060", 0x0060, true, 0x0607},
        {"active page 0040:0062", 0x0062, false, 0},
        {"keyboard ring start 0040:0080", 0x0080, true, 0x001E},
        {"keyboard ring end 0040:0082", 0x0082, true, 0x003E},
    };
    powered_pc pc;
    for (const bios_field& f : fields) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.word ? kel::peek_word(0x0040, f.off) : kel::peek_byte(0x0040, f.off), f.value);
    }
    for (uint16_t page = 0; page < 8; ++page)  // cursor of each page from 0040:0050 on
        EXPECT_EQ(kel::peek_word(0x0040, uint16_t(0x0050 + page * 2)), 0) << page;
}

// The BIOS services keep their state at those addresses too: a program that reads
// 0040:0050 or 0040:0062 directly sees what INT 10h set.
TEST(Hardware, BiosServicesKeepTheirStateAtThePcAddresses) {
    powered_pc pc;
    call_int(0x10, 0x0501);                  // page 1
    call_int(0x10, 0x0200, 0x0100, 0, 0x0A05);  // page 1: row 10, column 5
    call_int(0x10, 0x0100, 0, 0x0D0E);       // cursor shape: lines 13 to 14
    EXPECT_EQ(kel::peek_byte(0x0040, 0x0062), 1);
    EXPECT_EQ(kel::peek_word(0x0040, 0x0052), 0x0A05);
    EXPECT_EQ(kel::peek_word(0x0040, 0x0060), 0x0D0E);
    pc.m.push_key(0x1E61);
    EXPECT_EQ(kel::peek_word(0x0040, 0x001E), 0x1E61);
    EXPECT_EQ(kel::peek_word(0x0040, 0x001C), 0x0020);
    call_int(0x10, 0x0007);  // mode 7
    EXPECT_EQ(kel::peek_byte(0x0040, 0x0049), 7);
}

}  // namespace
}  // namespace pc
