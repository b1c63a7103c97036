// What comes from the terminal, on its way to the PC's keys and to the program: keys
// go through the BIOS ring, everything else goes to the program in its place among
// them, the terminal's answers reach the program even while a pop-up is open, and
// held bytes wait for the pause that fits them.
#include "host/terminal/typed_input.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "tests/support/test_host.h"

namespace host {
namespace {

const std::string ESC = "\x1b";
const std::string MOUSE = ESC + "[<0;10;20M";
const std::string DEVICE_ATTRIBUTES = ESC + "[?64;1;2c";
const std::string VERSION = ESC + "P>|XTerm(379)" + ESC + "\\";

void take(typed_input& in, const std::string& bytes) {
    in.take(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The program's side of the session: each key read through the BIOS goes on as the
// bytes typed for it, after what went to the program before; while a pop-up is open,
// the pop-up reads them.
struct program_side {
    pc::test_pc pc;
    typed_input in;
    std::string program;
    std::string pop_up;

    // Delivers, then reads every key the ring holds, until nothing more moves.
    void run(bool pop_up_open) {
        for (;;) {
            in.deliver(pc.m, &program, pop_up_open);
            if (!pc.m.key_waiting()) return;
            while (pc.m.key_waiting()) {
                kel::regs r;
                r.ax = 0x0000;
                kel::int86(0x16, r);
                pc::typed_key typed;
                ASSERT_TRUE(pc.m.take_typed_key(r.ax, typed));
                (pop_up_open ? pop_up : program) += std::string(typed.bytes, typed.length);
            }
        }
    }
};

TEST(TypedInput, WhatIsNoPcKeyReachesTheProgramInItsPlaceAmongTheKeys) {
    program_side s;
    const std::string typed = "a" + MOUSE + "b" + DEVICE_ATTRIBUTES + ESC + "[200~c" + ESC + "[201~\xe2\x82\xac" + VERSION;
    take(s.in, typed);
    s.run(false);
    EXPECT_EQ(s.program, typed);
}

TEST(TypedInput, WhileAPopUpIsOpenAnswersReachTheProgramAndOtherUnitsAreDropped) {
    program_side s;
    take(s.in, "x" + MOUSE + VERSION + "y" + DEVICE_ATTRIBUTES + ESC + "[I");
    s.run(true);
    EXPECT_EQ(s.pop_up, "xy");
    EXPECT_EQ(s.program, VERSION + DEVICE_ATTRIBUTES);  // what it asked for, and only that
}

TEST(TypedInput, AUnitThatMustWaitHoldsBackWhatComesAfterIt) {
    program_side s;
    take(s.in, "a" + MOUSE + "b");
    EXPECT_TRUE(s.in.deliver(s.pc.m, &s.program, false));  // a into the ring
    EXPECT_TRUE(s.in.holding());                           // the report waits for a's turn
    EXPECT_FALSE(s.in.deliver(s.pc.m, &s.program, false));
    EXPECT_EQ(s.program, "");
    s.run(false);
    EXPECT_EQ(s.program, "a" + MOUSE + "b");
    EXPECT_FALSE(s.in.holding());
}

TEST(TypedInput, WithoutAProgramOnlyKeysGoOn) {
    program_side s;
    take(s.in, MOUSE + "q" + VERSION);
    EXPECT_TRUE(s.in.deliver(s.pc.m, nullptr, false));
    kel::regs r;
    r.ax = 0x0000;
    kel::int86(0x16, r);
    EXPECT_EQ(r.ax, 0x1071);
    EXPECT_FALSE(s.pc.m.key_waiting());
}

TEST(TypedInput, DroppingKeysStillLetsAnswersThrough) {
    program_side s;
    take(s.in, VERSION);
    EXPECT_FALSE(s.in.drop_keys(&s.program));
    take(s.in, "z" + DEVICE_ATTRIBUTES);
    EXPECT_TRUE(s.in.drop_keys(&s.program));
    EXPECT_EQ(s.program, VERSION + DEVICE_ATTRIBUTES);
    EXPECT_FALSE(s.pc.m.key_waiting());
}

// Each cursor report goes to whoever asked: the program, or the session itself, in
// the order of the questions; a report comes out of the stream at once, even behind
// a unit that waits.
TEST(TypedInput, ACursorReportGoesToWhoAskedForIt) {
    program_side s;
    s.in.expect_cursor_reports(1);   // the program asked first
    s.in.expect_own_cursor_report();  // then the session
    int row = -1, col = -1;
    EXPECT_FALSE(s.in.take_own_cursor_report(row, col));
    take(s.in, "a" + MOUSE + ESC + "[3;7R" + "b" + ESC + "[12;80R" + "c");
    ASSERT_TRUE(s.in.take_own_cursor_report(row, col));
    EXPECT_EQ(row, 11);
    EXPECT_EQ(col, 79);
    EXPECT_FALSE(s.in.take_own_cursor_report(row, col));  // taken
    s.run(false);
    EXPECT_EQ(s.program, "a" + MOUSE + ESC + "[3;7R" + "bc");

    s.in.expect_own_cursor_report();  // with nothing owed to the program
    take(s.in, ESC + "[1;5R");        // also in the form of a modified F3
    ASSERT_TRUE(s.in.take_own_cursor_report(row, col));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 4);
}

TEST(TypedInput, HeldBytesWaitForThePauseThatFitsThem) {
    typed_input in;
    EXPECT_EQ(in.settle_wait_ms(), -1);
    take(in, ESC);
    int wait = in.settle_wait_ms();
    EXPECT_GT(wait, 0);
    EXPECT_LE(wait, ESCAPE_TIMEOUT_MS);
    take(in, "]0;title");  // now a string: only its terminator or the long pause ends it
    wait = in.settle_wait_ms();
    EXPECT_GT(wait, ESCAPE_TIMEOUT_MS);
    EXPECT_LE(wait, STRING_TIMEOUT_MS);
    take(in, "\x07");
    EXPECT_EQ(in.settle_wait_ms(), -1);
}

}  // namespace
}  // namespace host
