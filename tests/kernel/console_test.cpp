// Console output through the BIOS teletype, the console key read and the fatal exit,
// seen on the emulated PC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/console.h"
#include "platform/platform.h"
#include "tests/kernel/kernel_fixture.h"
#include "tests/support/screen_dump.h"

namespace kel {
namespace {

TEST(Console, NewLineReachesTheScreenAsCarriageReturnAndLineFeed) {
    kernel_on_pc pc;
    put_text("Kelvane\nDictionary\n  ok");
    // The raw teletype bytes show what the screen alone can't: each '\n' went out as 13, 10.
    // Without the 13, "Dictionary" would start at column 7, where "Kelvane" ended.
    EXPECT_EQ(std::vector<uint8_t>(pc.host.teletype.begin(), pc.host.teletype.end()), (std::vector<uint8_t>{'K', 'e', 'l', 'v', 'a', 'n', 'e', 13, 10, 'D', 'i', 'c', 't', 'i',
                                                'o', 'n', 'a', 'r', 'y', 13, 10, ' ', ' ', 'o', 'k'}));
    pc::screen_dump d = pc::dump_screen(pc.m);
    EXPECT_EQ(d.lines[0], "Kelvane");
    EXPECT_EQ(d.lines[1], "Dictionary");
    EXPECT_EQ(d.lines[2], "  ok");
    EXPECT_EQ(d.cursor_row, 2);
    EXPECT_EQ(d.cursor_col, 4);
}

TEST(Console, WritesOnTheActiveDisplayPage) {
    kernel_on_pc pc;
    regs r;
    r.ax = 0x0501;  // select display page 1
    int86(0x10, r);
    put_text("on page one\n");
    pc::screen_dump page1 = pc::dump_screen(pc.m);
    EXPECT_EQ(page1.lines[0], "on page one");
    EXPECT_EQ(page1.cursor_row, 1);
    EXPECT_EQ(page1.cursor_col, 0);
    // Back on page 0, whose first line must still be blank: the dump follows the page on show, so
    // text written to the wrong page would turn up here.
    r.ax = 0x0500;
    int86(0x10, r);
    EXPECT_EQ(pc::dump_screen(pc.m).lines[0], "");
}

TEST(Console, FatalTextWritesTheTextAndEndsWithExitCode1) {
    kernel_on_pc pc;
    // On the emulated PC the program's end arrives as a C++ exception, so the line after the call
    // runs only if fatal_text comes back.
    try {
        fatal_text("Cannot install\n");
        FAIL() << "fatal_text returned";
    } catch (const pc::program_end& end) {
        EXPECT_EQ(end.exit_code, 1);
    }
    EXPECT_EQ(pc::dump_screen(pc.m).lines[0], "Cannot install");
}

TEST(Console, ReadKeyCodeGivesCharactersAndExtendedKeys) {
    struct key_case {
        uint16_t key_word;
        int16_t key_code;
    };
    // A nonzero low byte is the character itself; a zero one gives 1000 plus the scan code, so
    // 0x1900 is 1000 + 25 = 1025. 0x48E0 has E0h low and therefore reads as 224, not 1072.
    const key_case cases[] = {
        {0x1E61, 'a'}, {0x1C0D, 13}, {0x011B, 27}, {0x0E08, 8},   {0x260C, 12},
        {0x1900, 1025}, {0x1200, 1018}, {0x3B00, 1059}, {0x5000, 1080}, {0x48E0, 224},
    };
    kernel_on_pc pc;
    for (const key_case& c : cases) pc.host.keys.push_back(c.key_word);
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.key_word);
        EXPECT_EQ(read_key_code(), c.key_code);
    }
    EXPECT_THROW(read_key_code(), pc::keys_exhausted);
}

// A handler hooked into INT 16h sees the read: the key read goes through the vector.
struct hooked_read {
    far_addr previous;
    int calls = 0;
};

void hooked_keyboard(regs& r, void* context) {
    hooked_read& h = *static_cast<hooked_read*>(context);
    ++h.calls;
    // Goes through the saved address, since INT 16h now leads back here. It runs first so that AX
    // holds the key tested next.
    call_far(h.previous, r);
    if (r.ax == 0x1900) r.ax = 0x1E41;  // the hook turns Alt-P into 'A'
}

TEST(Console, ReadKeyCodeGoesThroughTheCurrentVector) {
    kernel_on_pc pc;
    pc.host.keys = {0x1900};
    hooked_read h;
    // The vector lies at 0:0058h, offset word first, and must be saved before the pokes below
    // replace it.
    h.previous = far_addr{peek_word(0, 0x16 * 4 + 2), peek_word(0, 0x16 * 4)};
    far_addr hook = register_routine(hooked_keyboard, &h);
    poke_word(0, 0x16 * 4, hook.off);
    poke_word(0, 0x16 * 4 + 2, hook.seg);
    EXPECT_EQ(read_key_code(), 'A');
    // Exactly one call: a separate key check through INT 16h would be counted too.
    EXPECT_EQ(h.calls, 1);
}

}  // namespace
}  // namespace kel
