// Any bytes a program writes, through the output guard into libvterm and the kept
// cells, with the terminal resized in between: nothing may crash, hang or read out
// of place, and after every write libvterm's cursor is on the screen and the copy
// into the PC puts the BIOS cursor on the PC's.
//
// The input is the program's output, except that a NUL (which a terminal ignores)
// and the byte after it end one write and pick the next size: 25 or 24 rows of 80
// columns mostly, now and then another size that fits the PC's screen.
#include <stddef.h>
#include <stdint.h>

#include "fuzz/fuzz_pc.h"
#include "host/child_screen.h"
#include "pc/bios_video.h"

namespace {

struct size {
    int rows, cols;
};

// Sizes the PC's screen can show, as a session's always are.
const size SIZES[] = {{25, 80}, {24, 80}, {25, 80}, {24, 80}, {25, 80}, {24, 80},
                      {1, 80},  {12, 80}, {25, 40}, {24, 1},  {2, 2},  {25, 79}};

void check(host::child_screen& screen, fuzz::fuzz_pc& pc) {
    VTermPos cursor = screen.cursor();
    if (cursor.row < 0 || cursor.row >= screen.rows() || cursor.col < 0 || cursor.col >= screen.cols())
        fuzz::fail("the program's cursor is off the screen");
    screen.copy_to(pc.m);
    pc::cursor_pos shown = pc::get_page_cursor(pc.m, 0);
    if (shown.row >= pc::TEXT_ROWS || shown.col >= 80) fuzz::fail("the BIOS cursor is off the PC's screen");
    screen.output().clear();  // the program's input
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t length) {
    // One machine for every input: making one takes far longer than a run, and the
    // screen under test starts afresh each time (its first copy sets the cursor).
    static fuzz::fuzz_pc pc;
    host::child_screen screen(25, 80);
    size_t start = 0;
    for (size_t i = 0; i < length; ++i) {
        if (data[i] != 0) continue;
        screen.write(reinterpret_cast<const char*>(data + start), i - start);
        check(screen, pc);
        if (++i < length) {
            const size& s = SIZES[data[i] % (sizeof SIZES / sizeof SIZES[0])];
            screen.resize(s.rows, s.cols);
            check(screen, pc);
        }
        start = i + 1;
    }
    if (start < length) {
        screen.write(reinterpret_cast<const char*>(data + start), length - start);
        check(screen, pc);
    }
    return 0;
}
