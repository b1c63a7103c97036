// Moving the top window: where it lands, what the screen shows after, and how much
// of the screen the move reads and writes (counted on the BIOS path, where every
// cell read is one INT 10h 08h and every cell written one 09h).
#include <gtest/gtest.h>

#include "screen/draw.h"
#include "screen/frame_styles.h"
#include "screen/move_window.h"
#include "screen/windows.h"
#include "tests/screen/screen_fixture.h"

namespace screen_test {
namespace {

// A 22 by 15 window is 330 cells. On an 80-column screen it fits no further right than column 58.
const int16_t WIDTH = 22;
const int16_t HEIGHT = 15;
const int CELLS = WIDTH * HEIGHT;

// A movable window on a painted screen, with copies of the background and of the window's own
// cells, from which expected_at composes the whole screen a move should leave.
struct moving_window {
    screen_pc pc;
    kel::window* w = nullptr;
    std::vector<uint8_t> background;
    std::vector<uint8_t> contents;

    moving_window(path p, int16_t row, int16_t col) : pc(p) {
        pc.paint_pattern();
        // Taken before the window opens, so it holds the true cells beneath, against which both
        // moving and closing are checked.
        background = pc.screen_bytes();
        w = kel::create_window(pc.s, row, col, WIDTH, HEIGHT);
        w->movable = 1;
        kel::open_window(pc.s, w);
        kel::fill_window(pc.s, '.');
        kel::frame_window(pc.s, kel::FRAME_DOUBLE);
        kel::window_goto(pc.s, 1, 1);
        kel::write_string(pc.s, "contents");
        // Taken last, once the window is filled, framed and written in: a move must carry exactly
        // these cells along.
        contents = rect_of(pc.screen_bytes(), row, col, WIDTH, HEIGHT);
    }
    std::vector<uint8_t> expected_at(int row, int col) const {
        return with_rect(background, row, col, WIDTH, HEIGHT, contents);
    }
};

TEST(MoveWindow, ReadsOnlyNewlyCoveredCellsAndWritesBackOnlyTheUncoveredOnes) {
    struct move_case {
        const char* name;
        int16_t row, col;  // requested place, from (5, 20)
        int uncovered;     // cells of old background written back = cells newly read
    };
    // Each count is the window's 330 cells less the overlap of old and new place. Three left and
    // two up share 19 * 13 = 247 cells, so 83 are uncovered; at (0, 0) rows 5 to 14 of columns 20
    // and 21 are shared, so 310 are.
    const move_case cases[] = {
        {"one column right", 5, 21, HEIGHT},
        {"one column left", 5, 19, HEIGHT},
        {"one row down", 6, 20, WIDTH},
        {"one row up", 4, 20, WIDTH},
        {"diagonal", 6, 21, WIDTH + HEIGHT - 1},
        {"three columns left, two rows up", 3, 17, 2 * WIDTH + 3 * (HEIGHT - 2)},
        {"far, corners overlapping", 0, 0, CELLS - 2 * 10},
        {"no column in common, same rows", 5, 50, CELLS},
        {"no column in common, other rows", 0, 50, CELLS},
    };
    for (const move_case& c : cases) {
        SCOPED_TRACE(c.name);
        for (path p : {path::bios, path::direct}) {
            SCOPED_TRACE(path_name(p));
            moving_window mw(p, 5, 20);
            // Opening and drawing the window made BIOS calls of their own; from here only the move
            // is counted.
            mw.pc.m.reset_bios_calls();
            kel::move_window_to(mw.pc.s, c.row, c.col);
            EXPECT_EQ(mw.w->row, c.row);
            EXPECT_EQ(mw.w->col, c.col);
            EXPECT_EQ(first_difference(mw.expected_at(c.row, c.col), mw.pc.screen_bytes()), "");
            if (p == path::bios) {
                // The window's own cells are read once and written once more.
                EXPECT_EQ(mw.pc.m.bios_calls(0x10, 0x08), uint32_t(CELLS + c.uncovered));
                // One column right gives 330 + 15 = 345; handling the whole area beneath as well
                // would make 660.
                EXPECT_EQ(mw.pc.m.bios_calls(0x10, 0x09), uint32_t(CELLS + c.uncovered));
            }
            // What it keeps beneath is the true background, so closing restores it.
            kel::close_window(mw.pc.s);
            EXPECT_EQ(first_difference(mw.background, mw.pc.screen_bytes()), "");
        }
    }
}

TEST(MoveWindow, RepeatedMovesOverOtherWindowsRestoreOnClose) {
    screen_pc pc;
    pc.paint_pattern();
    std::vector<uint8_t> original = pc.screen_bytes();
    kel::window* lower = kel::create_window(pc.s, 2, 2, 30, 10);
    kel::window* upper = kel::create_window(pc.s, 0, 58, WIDTH, HEIGHT);
    upper->movable = 1;
    kel::open_window(pc.s, lower);
    kel::fill_window(pc.s, 'L');
    std::vector<uint8_t> with_lower = pc.screen_bytes();
    kel::open_window(pc.s, upper);
    kel::fill_window(pc.s, 'U');
    // From (0, 58) the upper window goes to (0, 53), (0, 43), (2, 33), (5, 26), (4, 6) and (4,
    // 36). At (5, 26) it covers part of the lower one, and the last step asks for row 13, past the
    // lowest place allowed, row 9.
    const int16_t steps[][2] = {{0, -5}, {0, -10}, {2, -10}, {3, -7}, {-1, -20}, {0, 30}, {9, 0}};
    for (const auto& s : steps) kel::move_window_by(pc.s, s[0], s[1]);
    // The upper window was opened last, so it closes first and must give back the lower one
    // intact.
    kel::close_window(pc.s);
    EXPECT_EQ(first_difference(with_lower, pc.screen_bytes()), "");
    kel::close_window(pc.s);
    EXPECT_EQ(first_difference(original, pc.screen_bytes()), "");
}

TEST(MoveWindow, ClampsToTheScreenAboveTheBottomLine) {
    struct clamp_case {
        int16_t row, col;
        int16_t want_row, want_col;
    };
    // The limits are row 24 - 15 = 9, which leaves row 24 free, and column 80 - 22 = 58. Each
    // coordinate is clamped alone: (8, 79) keeps its row.
    const clamp_case cases[] = {
        {20, 10, 9, 10}, {10, 79, 9, 58}, {8, 79, 8, 58}, {-4, -9, 0, 0}, {9, 58, 9, 58}, {30, 100, 9, 58},
    };
    for (const clamp_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
        moving_window mw(path::direct, 5, 20);
        kel::move_window_to(mw.pc.s, c.row, c.col);
        EXPECT_EQ(mw.w->row, c.want_row);
        EXPECT_EQ(mw.w->col, c.want_col);
        EXPECT_EQ(first_difference(mw.expected_at(c.want_row, c.want_col), mw.pc.screen_bytes()), "");
    }
}

TEST(MoveWindow, TheCursorTravelsWithTheWindow) {
    moving_window mw(path::direct, 5, 20);
    // Counted from the window's corner, so the cursor stands at (5 + 3, 20 + 4) = (8, 24), and the
    // move by (2, -6) takes it to (10, 18).
    kel::window_goto(mw.pc.s, 3, 4);
    kel::move_window_by(mw.pc.s, 2, -6);
    EXPECT_EQ(mw.pc.cursor_row(), 10);
    EXPECT_EQ(mw.pc.cursor_col(), 18);
}

TEST(MoveWindow, ItsOwnPlaceOrAFixedWindowChangesNothing) {
    for (bool movable : {true, false}) {
        SCOPED_TRACE(movable ? "own place" : "not movable");
        moving_window mw(path::bios, 5, 20);
        mw.w->movable = movable;
        // Outside the window, so a cursor set by the move would show. This is itself an INT 10h
        // 02h call, hence the reset after it.
        mw.pc.put_bios_cursor(2, 3);
        std::vector<uint8_t> before = mw.pc.screen_bytes();
        mw.pc.m.reset_bios_calls();
        if (movable)
            kel::move_window_to(mw.pc.s, 5, 20);
        else
            kel::move_window_by(mw.pc.s, 1, 1);
        EXPECT_EQ(mw.w->row, 5);
        EXPECT_EQ(mw.w->col, 20);
        EXPECT_EQ(first_difference(before, mw.pc.screen_bytes()), "");
        EXPECT_EQ(mw.pc.m.bios_calls(0x10, 0x02), 0u);
        EXPECT_EQ(mw.pc.cursor_row(), 2);
        EXPECT_EQ(mw.pc.cursor_col(), 3);
    }
}

}  // namespace
}  // namespace screen_test
