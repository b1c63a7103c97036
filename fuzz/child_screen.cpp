// Any bytes a program writes, through the output guard into libvterm and the kept
// cells, with the terminal resized in between: nothing may crash, hang or read out
// of place, and after every write libvterm's cursor is on the screen, the copy into
// the PC's view puts the BIOS cursor on the PC's, the whole screen can be drawn
// again for a terminal, and what gives the terminal back can be made and taken in.
//
// The input is the program's output, except that a NUL (which a terminal ignores)
// and the byte after it end one write and pick the next size: 25 or 24 rows of 80
// columns mostly, now and then a larger or a smaller terminal; the same byte picks
// the terminal's flavour from then on.
#include <stddef.h>
#include <stdint.h>

#include "fuzz/fuzz_pc.h"
#include "host/session/child_screen.h"
#include "host/session/leaving_state.h"
#include "host/session/pc_view.h"
#include "host/session/program_painter.h"
#include "pc/bios_video.h"

namespace {

struct size {
    int rows, cols;
};

const size SIZES[] = {{25, 80}, {24, 80}, {25, 80}, {24, 80}, {25, 80}, {24, 80},
                      {1, 80},  {12, 80}, {25, 40}, {24, 1},  {2, 2},  {25, 79}, {43, 132}, {30, 100}};
const size_t SIZE_COUNT = sizeof SIZES / sizeof SIZES[0];
const host::terminal_flavour FLAVOURS[] = {host::terminal_flavour::other, host::terminal_flavour::xterm,
                                           host::terminal_flavour::tmux, host::terminal_flavour::rxvt};
const size_t FLAVOUR_COUNT = sizeof FLAVOURS / sizeof FLAVOURS[0];

void check(host::child_screen& screen, host::pc_view& view, fuzz::fuzz_pc& pc) {
    VTermPos cursor = screen.cursor();
    if (cursor.row < 0 || cursor.row >= screen.rows() || cursor.col < 0 || cursor.col >= screen.cols())
        fuzz::fail("the program's cursor is off the screen");
    view.copy_to(pc.m, screen, host::view_on(screen.rows(), screen.cols(), false));
    pc::cursor_pos shown = pc::get_page_cursor(pc.m, 0);
    if (shown.row >= pc::TEXT_ROWS || shown.col >= 80) fuzz::fail("the BIOS cursor is off the PC's screen");
    screen.to_program().clear();
}

void draw_again(const host::child_screen& screen) {
    host::program_painter painter(true);
    painter.begin(screen);
    painter.program_screen(screen);
    painter.hand_back(screen);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t length) {
    // One machine for every input: making one takes far longer than a run, and the
    // screen under test starts afresh each time (its first copy sets the cursor).
    static fuzz::fuzz_pc pc;
    static bool terminfo = host::use_terminal_type("xterm-256color");
    host::child_screen screen(25, 80);
    host::pc_view view;
    size_t start = 0;
    for (size_t i = 0; i < length; ++i) {
        if (data[i] != 0) continue;
        screen.write(reinterpret_cast<const char*>(data + start), i - start);
        check(screen, view, pc);
        if (++i < length) {
            const size& s = SIZES[data[i] % SIZE_COUNT];
            screen.set_flavour(FLAVOURS[data[i] / SIZE_COUNT % FLAVOUR_COUNT]);
            screen.resize(s.rows, s.cols);
            check(screen, view, pc);
        }
        start = i + 1;
    }
    if (start < length) {
        screen.write(reinterpret_cast<const char*>(data + start), length - start);
        check(screen, view, pc);
    }
    if (terminfo) draw_again(screen);
    VTermPos at = screen.cursor();
    std::string leaving = host::joined(host::leaving_bytes_for(host::leaving_state_of(screen)), at.row, at.col);
    screen.write(leaving.data(), leaving.size());
    check(screen, view, pc);
    return 0;
}
