// INT 21h services of the program on the emulated PC: version, end and keep, the
// memory block resize, Ctrl-Break state.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/pc/pc_fixture.h"
#include "tests/support/temp_folder.h"

namespace pc {
namespace {

// Raises INT 21h services on an emulated PC and compares the registers that come back with what a
// DOS program would see. Settings are filled in before the powered_pc is built, because its
// constructor takes them. Services that end the program do not return: they surface as the C++
// exceptions program_end and program_kept, which the tests catch. Ctrl-Break state lasts from one
// call to the next on the same machine, so cases that must not affect each other get a machine of
// their own.
TEST(ProgramServices, VersionIsTheMachineSetting) {
    struct version_case {
        uint8_t major, minor;
    };
    for (version_case v : {version_case{3, 30}, version_case{1, 25}, version_case{0, 0}, version_case{6, 22}}) {
        machine_settings s;
        s.dos_major = v.major;
        s.dos_minor = v.minor;
        powered_pc pc(s);
        // BX and CX go in as FFFFh, so the zeros checked below can only come from the service.
        // Version 3.30 comes back as AX = 1E03h, major in AL and minor in AH.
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
        // Reached only if the call comes back. FAIL() leaves the test by returning, not by
        // throwing, so the handler below cannot swallow it.
        FAIL() << "end program returned";
    } catch (const program_end& e) {
        EXPECT_EQ(e.exit_code, 1);
    }
    // AL of `ax` is the exit code and `dx` the paragraphs asked for: 3102h with 6 gives code 2 and
    // 6 kept, while 5 or 0 is raised to 6.
    struct keep_case {
        uint16_t ax, dx;
        int exit_code;
        uint16_t kept;
    };
    // DOS never keeps less than the 6 paragraphs of the program segment prefix.
    for (keep_case c : {keep_case{0x3100, 0x1234, 0, 0x1234}, keep_case{0x3102, 6, 2, 6},
                        keep_case{0x3100, 5, 0, 6}, keep_case{0x3100, 0, 0, 6}}) {
        SCOPED_TRACE(c.dx);
        try {
            call_int(0x21, c.ax, 0, 0, c.dx);
            FAIL() << "keep process returned";
        } catch (const program_kept& k) {
            EXPECT_EQ(k.exit_code, c.exit_code);
            EXPECT_EQ(k.paragraphs, c.kept);
        }
    }
    // The machine goes on for the next program.
    EXPECT_EQ(call_int(0x21, 0x3000).al(), 3);
}

TEST(ProgramServices, EndProgramWritesOutWhatItsFilesHold) {
    kel_test::temp_folder folder;
    std::string path = (folder.path / "OUT.TXT").string();
    {
        powered_pc pc;
        kel::dos_stream* s = kel::stream_open(path.c_str(), kel::write_binary);
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(kel::stream_puts(s, "kept"));
        // The stream is deliberately still open here, so ending the program has to write out
        // whatever is buffered.
        EXPECT_THROW(call_int(0x21, 0x4C00), program_end);
        // Read while the machine still exists, so its destructor cannot be what put the bytes on
        // disk.
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
    }
}

TEST(ProgramServices, ResizeIsCheckedAgainstConventionalMemory) {
    // A refusal for size leaves in BX the most paragraphs the block could have; a refusal for a
    // wrong ES leaves BX as it was, as success does.
    struct resize_case {
        uint16_t es, bx;
        bool refused;
        uint16_t bx_after;
        uint16_t memory_kb = 640;
    };
    const uint16_t room = CONVENTIONAL_TOP_SEG - FIXED_PSP_SEG;
    // 512 KB is 512 * 64 = 8000h paragraphs, the segment where that memory ends.
    const uint16_t room_512k = 0x8000 - FIXED_PSP_SEG;
    const resize_case cases[] = {
        {FIXED_PSP_SEG, 0x1000, false, 0x1000},
        {FIXED_PSP_SEG, room, false, room},
        {FIXED_PSP_SEG, uint16_t(room + 1), true, room},
        {FIXED_PSP_SEG, 0xFFFF, true, room},
        {0x1234, 0x0010, true, 0x0010},  // not the program's block
        // DOS ends its memory where the BIOS memory size does.
        {FIXED_PSP_SEG, room_512k, false, room_512k, 512},
        {FIXED_PSP_SEG, uint16_t(room_512k + 1), true, room_512k, 512},
        {FIXED_PSP_SEG, 0x1000, true, 0x0000, 32},  // nothing above the program
    };
    for (const resize_case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.es << ":" << c.bx << " in " << std::dec << c.memory_kb << " KB");
        machine_settings s;
        s.memory_kb = c.memory_kb;
        powered_pc pc(s);
        // Filled by hand because call_int has no parameters for ES or the carry flag.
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
    // DL goes in as FFh, so the 0 has to be written by the service.
    EXPECT_EQ(call_int(0x21, 0x3300, 0, 0, 0x00FF).dl(), 0);
    call_int(0x21, 0x3301, 0, 0, 0x0001);
    EXPECT_EQ(call_int(0x21, 0x3300).dl(), 1);
    call_int(0x21, 0x3301, 0, 0, 0x0000);
    EXPECT_EQ(call_int(0x21, 0x3300, 0, 0, 0x00FF).dl(), 0);
}

TEST(ProgramServices, CtrlBreakKeepsBitZeroOfWhatIsSet) {
    struct break_case {
        uint8_t set;
        uint8_t read;
    };
    for (break_case c : {break_case{2, 0}, break_case{3, 1}, break_case{0xFF, 1}, break_case{0xFE, 0}}) {
        SCOPED_TRACE(int(c.set));
        powered_pc pc;
        // Starting from 1 makes 2 and FEh prove that they clear the state, rather than find it
        // still 0 from power-on.
        call_int(0x21, 0x3301, 0, 0, 0x0001);
        call_int(0x21, 0x3301, 0, 0, c.set);
        EXPECT_EQ(call_int(0x21, 0x3300).dl(), c.read);
    }
    powered_pc pc;
    EXPECT_EQ(call_int(0x21, 0x3302).al(), 0xFF);  // no further sub-functions
}

TEST(ProgramServices, UnknownFunctionIsRefused) {
    powered_pc pc;
    kel::regs r = call_int(0x21, 0x6C00);
    EXPECT_TRUE(r.carry);
    // The error code 1, DOS's invalid function, replaces the 6C00h passed in AX.
    EXPECT_EQ(r.ax, 1);
}

}  // namespace
}  // namespace pc
