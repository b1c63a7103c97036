// The pop-up records as they start: a chain with no pop-up open, whose handler for a
// window that cannot be made is the console's out-of-memory report.
#include <gtest/gtest.h>

#include "kernel/console.h"
#include "screen/popup_records.h"
#include "tests/support/screen_dump.h"
#include "tests/support/test_host.h"

namespace {

TEST(PopupChain, AWindowThatCannotBeMadeEndsTheProgramWithTheOutOfMemoryReport) {
    pc::test_pc pc;
    kel::popup_chain chain;
    EXPECT_EQ(chain.current_app, nullptr);
    EXPECT_EQ(chain.popup_depth, 0);
    kel::put_text("Loading");
    ASSERT_NE(chain.out_of_memory_handler, nullptr);
    try {
        chain.out_of_memory_handler();
        FAIL() << "the out-of-memory handler returned";
    } catch (const pc::program_end& end) {
        EXPECT_EQ(end.exit_code, 1);
    }
    pc::screen_dump d = pc::dump_screen(pc.m);
    EXPECT_EQ(d.lines[0], "Loading");
    EXPECT_EQ(d.lines[1], "Out of memory - Can't load program");
    EXPECT_EQ(d.cursor_row, 2);
    EXPECT_EQ(d.cursor_col, 0);
}

}  // namespace
