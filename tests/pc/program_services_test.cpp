// INT 21h services of the program on the emulated PC: version, end and keep, the
// memory block resize, Ctrl-Break state.
#include <gtest/gtest.h>

#include "tests/pc/pc_fixture.h"

namespace pc {
namespace {

TEST(ProgramServices, VersionIsTheMachineSetting) {
    struct version_case {
        uint8_t major, minor;
    };
    for (version_case v : {version_case{3, 30}, version_case{1, 25}, version_case{0, 0}, version_case{6, 22}}) {
        machine_settings s;
        s.dos_major = v.major;
        s.dos_minor = v.minor;
        powered_pc pc(s);
        kel::regs r = call_int(0x21, 0x3000, 0xFFFF, 0xFFFF);
        EXPECT_EQ(r.al(), v.major);
        EXPECT_EQ(r.ah(), v.minor);
        EXPECT_EQ(r.bx, 0);
        EXPECT_EQ(r.cx, 0);
    }
}

TEST(ProgramServices, EndAndKeepAreReportedToTheTest) {
    powered_pc pc;
    try {
        call_int(0x21, 0x4C01);
        FAIL() << "end program returned";
    } catch (const program_end& e) {
        EXPECT_EQ(e.exit_code, 1);
    }
    try {
        call_int(0x21, 0x3100, 0, 0, 0x1234);
        FAIL() << "keep process returned";
    } catch (const program_kept& k) {
        EXPECT_EQ(k.exit_code, 0);
        EXPECT_EQ(k.paragraphs, 0x1234);
    }
    // The machine goes on for the next program.
    EXPECT_EQ(call_int(0x21, 0x3000).al(), 3);
}

TEST(ProgramServices, ResizeIsCheckedAgainst640K) {
    struct resize_case {
        uint16_t es, bx;
        bool refused;
        uint16_t bx_after;
    };
    const uint16_t room = CONVENTIONAL_TOP_SEG - FIXED_PSP_SEG;
    const resize_case cases[] = {
        {FIXED_PSP_SEG, 0x1000, false, 0x1000},
        {FIXED_PSP_SEG, room, false, room},
        {FIXED_PSP_SEG, uint16_t(room + 1), true, room},
        {FIXED_PSP_SEG, 0xFFFF, true, room},
        {0x1234, 0x0010, true, 0x0010},  // not the program's block
    };
    for (const resize_case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.es << ":" << c.bx);
        powered_pc pc;
        kel::regs r;
        r.ax = 0x4A00;
        r.es = c.es;
        r.bx = c.bx;
        r.carry = !c.refused;  // the service must set the flag either way
        kel::int86(0x21, r);
        EXPECT_EQ(r.carry, c.refused);
        EXPECT_EQ(r.bx, c.bx_after);
    }
}

TEST(ProgramServices, CtrlBreakStateReadsBackWhatWasSet) {
    powered_pc pc;
    EXPECT_EQ(call_int(0x21, 0x3300, 0, 0, 0x00FF).dl(), 0);
    call_int(0x21, 0x3301, 0, 0, 0x0001);
    EXPECT_EQ(call_int(0x21, 0x3300).dl(), 1);
    call_int(0x21, 0x3301, 0, 0, 0x0000);
    EXPECT_EQ(call_int(0x21, 0x3300, 0, 0, 0x00FF).dl(), 0);
}

TEST(ProgramServices, UnknownFunctionIsRefused) {
    powered_pc pc;
    kel::regs r = call_int(0x21, 0x6C00);
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, 1);
}

}  // namespace
}  // namespace pc
