// Windows on the emulated PC: what opening and closing leave behind, in every path
// and text mode, and the stack of windows.
#include <gtest/gtest.h>

#include "screen/bottom_line.h"
#include "screen/draw.h"
#include "screen/frame_styles.h"
#include "screen/windows.h"
#include "tests/screen/screen_fixture.h"

namespace screen_test {
namespace {

// Draws what a pop-up draws: a filled, framed window with text, and the bottom line.
void draw_popup(screen_pc& pc) {
    // The fill goes first so that the frame and the text land on top of it.
    kel::fill_window(pc.s, ' ');
    kel::frame_window(pc.s, kel::FRAME_DOUBLE);
    kel::window_goto(pc.s, 1, 1);
    kel::write_string(pc.s, "Kelvane");
    // This draws outside the window, so closing the window must undo more than the cells it
    // covered.
    kel::draw_status_line(pc.s, pc.chain);
}

// Each drawing path is run in modes 2, 3 and 7. The window covers rows 3 to 17 only, so the
// comparison of the whole screen also checks that closing puts back row 24, which the status line
// overwrote.
TEST(Windows, OpenAndCloseLeaveTheScreenRow24AndCursorAsTheyWere) {
    struct path_mode {
        path p;
        uint16_t mode;
    };
    const path_mode cases[] = {
        {path::bios, 2},   {path::bios, 3},   {path::bios, 7},
        {path::direct, 2}, {path::direct, 3}, {path::direct, 7},
        {path::retrace, 2}, {path::retrace, 3}, {path::retrace, 7},
    };
    for (const path_mode& c : cases) {
        SCOPED_TRACE(std::string(path_name(c.p)) + " mode " + std::to_string(c.mode));
        screen_pc pc(c.p, c.mode);
        pc.make_app_current();
        pc.paint_pattern();
        pc.put_bios_cursor(5, 7);
        std::vector<uint8_t> before = pc.screen_bytes();

        kel::window* w = kel::create_window(pc.s, 3, 50, 22, 15);
        ASSERT_NE(w, nullptr);
        kel::open_window(pc.s, w);
        draw_popup(pc);
        // The pop-up must really have changed the screen; otherwise the equality after closing
        // would prove nothing.
        ASSERT_NE(first_difference(before, pc.screen_bytes()), "");
        kel::close_window(pc.s);

        EXPECT_EQ(first_difference(before, pc.screen_bytes()), "");
        EXPECT_EQ(pc.cursor_row(), 5);
        EXPECT_EQ(pc.cursor_col(), 7);
        EXPECT_EQ(kel::window_visible(pc.s), 0);
        EXPECT_EQ(pc.s.windows.current_window, nullptr);
    }
}

// Both windows end at column 79 and start at row 0, so the upper one (columns 38 to 79, rows 0 to
// 17) hides the lower one (columns 58 to 79, rows 0 to 14) completely. Closing it has to bring
// back the lower window's contents as well as the background.
TEST(Windows, NestedWindowsCloseInReverseOrder) {
    screen_pc pc;
    pc.make_app_current();
    pc.paint_pattern();
    pc.put_bios_cursor(20, 3);
    std::vector<uint8_t> original = pc.screen_bytes();

    kel::window* lower = kel::create_window(pc.s, 0, 58, 22, 15);
    kel::window* upper = kel::create_window(pc.s, 0, 38, 42, 18);
    kel::open_window(pc.s, lower);
    draw_popup(pc);
    std::vector<uint8_t> with_lower = pc.screen_bytes();
    // Two bytes are saved per cell, here 22 * 15 * 2 = 660. The copy shows later whether opening
    // the upper window disturbed the buffer the lower one still needs.
    std::vector<uint8_t> lower_under(lower->under_save, lower->under_save + lower->cells * 2);
    // Moving the cursor between the two openings gives each window its own position to restore:
    // (4, 60) for the upper, (20, 3) for the lower.
    pc.put_bios_cursor(4, 60);

    kel::open_window(pc.s, upper);
    EXPECT_EQ(upper->prev, lower);
    draw_popup(pc);
    kel::close_window(pc.s);
    EXPECT_EQ(first_difference(with_lower, pc.screen_bytes()), "");
    EXPECT_EQ(std::vector<uint8_t>(lower->under_save, lower->under_save + lower->cells * 2), lower_under);
    EXPECT_EQ(pc.cursor_row(), 4);
    EXPECT_EQ(pc.cursor_col(), 60);
    EXPECT_EQ(pc.s.windows.current_window, lower);

    kel::close_window(pc.s);
    EXPECT_EQ(first_difference(original, pc.screen_bytes()), "");
    EXPECT_EQ(pc.cursor_row(), 20);
    EXPECT_EQ(pc.cursor_col(), 3);
}

TEST(Windows, CloseWindowsToClosesDownToTheGivenWindowOnly) {
    screen_pc pc;
    pc.paint_pattern();
    std::vector<uint8_t> original = pc.screen_bytes();
    kel::window* a = kel::create_window(pc.s, 1, 1, 10, 5);
    kel::window* b = kel::create_window(pc.s, 2, 2, 10, 5);
    kel::window* c = kel::create_window(pc.s, 3, 3, 10, 5);
    // Created but never opened, so it is a valid window that the stack does not contain.
    kel::window* stray = kel::create_window(pc.s, 4, 4, 10, 5);
    kel::open_window(pc.s, a);
    kel::fill_window(pc.s, 'a');
    std::vector<uint8_t> with_a = pc.screen_bytes();
    kel::open_window(pc.s, b);
    kel::fill_window(pc.s, 'b');
    kel::open_window(pc.s, c);
    kel::fill_window(pc.s, 'c');

    kel::close_windows_to(pc.s, stray);  // not on the stack: nothing
    EXPECT_EQ(pc.s.windows.current_window, c);

    // The given window is closed too: from a, b, c the call removes c and then b, leaving a
    // current and the screen as it was before b opened.
    kel::close_windows_to(pc.s, b);
    EXPECT_EQ(pc.s.windows.current_window, a);
    EXPECT_EQ(first_difference(with_a, pc.screen_bytes()), "");
    kel::close_windows_to(pc.s, a);
    EXPECT_EQ(pc.s.windows.current_window, nullptr);
    EXPECT_EQ(first_difference(original, pc.screen_bytes()), "");
}

// A second push would make prev point at the window itself, and closing would never empty the
// stack. One close must be enough after two opens.
TEST(Windows, OpeningAnOpenWindowAgainChangesNothing) {
    screen_pc pc;
    kel::window* w = kel::create_window(pc.s, 1, 1, 10, 5);
    kel::open_window(pc.s, w);
    kel::open_window(pc.s, w);
    EXPECT_EQ(w->prev, nullptr);
    kel::close_window(pc.s);
    EXPECT_EQ(pc.s.windows.current_window, nullptr);
}

// With an empty stack each of these calls, the close included, must leave both screen and cursor
// alone.
TEST(Windows, WindowDrawingDoesNothingWithoutAVisibleWindow) {
    screen_pc pc;
    pc.paint_pattern();
    pc.put_bios_cursor(7, 7);
    std::vector<uint8_t> before = pc.screen_bytes();
    kel::fill_window(pc.s, 'x');
    kel::frame_window(pc.s, kel::FRAME_SINGLE);
    kel::window_goto(pc.s, 1, 1);
    kel::close_window(pc.s);
    EXPECT_EQ(first_difference(before, pc.screen_bytes()), "");
    EXPECT_EQ(pc.cursor_row(), 7);
    EXPECT_EQ(pc.cursor_col(), 7);
}

TEST(Windows, CreateClampsThePlaceAndKeepsTheSize) {
    struct clamp_case {
        int16_t row, col;
        int16_t want_row, want_col;
    };
    // Rows are held to 0 to 23 and columns to 0 to 79, whatever the size: a place of (24, 79)
    // becomes (23, 79) although the window is 22 wide. Only the origin is clamped, so a window may
    // reach past the screen edge.
    const clamp_case cases[] = {
        {30, 10, 23, 10}, {10, -5, 10, 0}, {-3, 100, 0, 79}, {24, 79, 23, 79}, {23, 0, 23, 0},
    };
    screen_pc pc;
    for (const clamp_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
        kel::window* w = kel::create_window(pc.s, c.row, c.col, 22, 15);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->row, c.want_row);
        EXPECT_EQ(w->col, c.want_col);
        EXPECT_EQ(w->width, 22);
        EXPECT_EQ(w->height, 15);
        // 22 * 15 cells; the two offsets below are height and width less one, counted from the
        // origin.
        EXPECT_EQ(w->cells, 330);
        EXPECT_EQ(w->bottom_off, 14);
        EXPECT_EQ(w->right_off, 21);
        EXPECT_EQ(w->is_open, 0);
        EXPECT_EQ(w->movable, 0);
        EXPECT_EQ(w->prev, nullptr);
    }
}

// Zero and negative sizes give null, as does 81 by 25. A full screen of 80 by 25, 2000 cells, must
// still be accepted.
TEST(Windows, CreateRefusesASizeThatCannotBeSaved) {
    screen_pc pc;
    EXPECT_EQ(kel::create_window(pc.s, 0, 0, 0, 5), nullptr);
    EXPECT_EQ(kel::create_window(pc.s, 0, 0, 5, -1), nullptr);
    EXPECT_EQ(kel::create_window(pc.s, 0, 0, 81, 25), nullptr);
    EXPECT_NE(kel::create_window(pc.s, 0, 0, 80, 25), nullptr);
}

}  // namespace
}  // namespace screen_test
