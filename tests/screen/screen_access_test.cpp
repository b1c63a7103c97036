// The cursor cache, the update brackets and the cell primitives, in each of the three
// ways to the screen.
#include <gtest/gtest.h>

#include "screen/cursor.h"
#include "screen/draw.h"
#include "screen/frame_styles.h"
#include "screen/screen_access.h"
#include "screen/video_detect.h"
#include "tests/screen/screen_fixture.h"

namespace screen_test {
namespace {

const path ALL_PATHS[] = {path::bios, path::direct, path::retrace};

// A column of 80 or more carries into the row, and a row of 25 or more wraps round to the top:
// (24, 160) becomes row 26, so row 1. Negative values stay as they are unless a carry lifts them,
// as it does (-1, 80) to (0, 0).
TEST(Cursor, SetCursorNormalisesTheCache) {
    struct norm_case {
        int16_t row, col;
        int16_t want_row, want_col;
    };
    const norm_case cases[] = {
        {24, 80, 0, 0},  {3, 85, 4, 5},     {24, 79, 24, 79}, {25, 0, 0, 0},
        {2, 160, 4, 0},  {24, 160, 1, 0},   {-1, 5, -1, 5},   {0, -3, 0, -3},
        {60, 0, 10, 0},  {-1, 80, 0, 0},
    };
    screen_pc pc;
    for (const norm_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
        kel::set_cursor(pc.s, c.row, c.col);
        EXPECT_EQ(pc.s.video.cursor_row, c.want_row);
        EXPECT_EQ(pc.s.video.cursor_col, c.want_col);
    }
}

// Only the outermost end closes the bracket; until then set_cursor changes the cache and leaves
// the BIOS cursor where it was.
TEST(Cursor, BracketsNestAndDeferTheHardwareCursor) {
    screen_pc pc;
    pc.put_bios_cursor(1, 1);
    kel::begin_screen_update(pc.s);
    kel::begin_screen_update(pc.s);
    kel::end_screen_update(pc.s);
    EXPECT_EQ(pc.s.video.cursor_deferred, 1);
    kel::set_cursor(pc.s, 9, 9);
    EXPECT_EQ(pc.cursor_row(), 1);
    kel::end_screen_update(pc.s);
    EXPECT_EQ(pc.s.video.cursor_deferred, 0);
    kel::end_screen_update(pc.s);  // unmatched: stays closed
    EXPECT_EQ(pc.s.video.batch_depth, 0);
    // With the depth held at 0 despite the extra end, the cursor reaches the BIOS at once again.
    kel::set_cursor(pc.s, 9, 9);
    EXPECT_EQ(pc.cursor_row(), 9);
}

TEST(Cursor, DirectDrawingInsideABracketMakesNoBiosCursorCalls) {
    screen_pc pc(path::direct);
    pc.put_bios_cursor(2, 2);
    pc.m.reset_bios_calls();
    kel::begin_screen_update(pc.s);
    kel::fill_rect(pc.s, 3, 3, 20, 5, '#');
    kel::draw_frame(pc.s, 3, 3, 20, 5, kel::FRAME_SINGLE);
    kel::set_cursor(pc.s, 4, 4);
    kel::write_string(pc.s, "inside");
    kel::put_attr(pc.s, 3);
    EXPECT_EQ(pc.m.bios_calls(0x10, 0x02), 0u);
    EXPECT_EQ(pc.m.bios_calls(0x10, 0x03), 0u);
    EXPECT_EQ(pc.m.bios_calls(0x10, 0x09), 0u);
    kel::end_screen_update(pc.s);
    // Brings the hardware cursor to the cached place; ending the bracket and this call together
    // cost one INT 10h 02h. From column 4, six characters and three attributes lead to column 4 +
    // 6 + 3 = 13.
    kel::set_cursor(pc.s, pc.s.video.cursor_row, pc.s.video.cursor_col);
    EXPECT_EQ(pc.m.bios_calls(0x10, 0x02), 1u);
    EXPECT_EQ(pc.cursor_row(), 4);
    EXPECT_EQ(pc.cursor_col(), 13);
}

// The BIOS writes at its own cursor, so that cursor cannot lag behind here, and the bracket is not
// even counted.
TEST(Cursor, OnTheBiosPathBracketsChangeNothingAndEveryCharacterCostsCalls) {
    screen_pc pc(path::bios);
    kel::begin_screen_update(pc.s);
    EXPECT_EQ(pc.s.video.cursor_deferred, 0);
    EXPECT_EQ(pc.s.video.batch_depth, 0);
    pc.m.reset_bios_calls();
    kel::set_cursor(pc.s, 4, 4);
    kel::write_string(pc.s, "abc");
    kel::end_screen_update(pc.s);
    EXPECT_EQ(pc.m.bios_calls(0x10, 0x09), 3u);
    EXPECT_GE(pc.m.bios_calls(0x10, 0x02), 4u);
    EXPECT_GE(pc.m.bios_calls(0x10, 0x03), 3u);
    EXPECT_EQ(pc.cursor_col(), 7);
}

TEST(CellAccess, RunsWrapIntoTheNextRowOnEveryPath) {
    for (path p : ALL_PATHS) {
        SCOPED_TRACE(path_name(p));
        screen_pc pc(p);
        pc.paint_pattern();
        pc.s.colors._vidattr = 0x4E;
        pc.put_bios_cursor(3, 78);
        // Four cells from (3, 78) fill the last two of row 3 and the first two of row 4, leaving
        // the cursor at (4, 2).
        kel::put_cell(pc.s, 'x', 4);
        for (auto [row, col] : {std::pair{3, 78}, {3, 79}, {4, 0}, {4, 1}})
            EXPECT_EQ(pc.at(row, col), (cell{'x', 0x4E})) << row << "," << col;
        // Cell 322 is the first one past the run and must still hold its pattern character, 322 -
        // 256 = 66.
        EXPECT_EQ(pc.at(4, 2).ch, uint8_t(4 * 80 + 2));
        EXPECT_EQ(pc.s.video.cursor_row, 4);
        EXPECT_EQ(pc.s.video.cursor_col, 2);
        EXPECT_EQ(pc.cursor_row(), 4);
        EXPECT_EQ(pc.cursor_col(), 2);
    }
}

TEST(CellAccess, CharactersAndAttributesAloneKeepTheOtherByte) {
    for (path p : ALL_PATHS) {
        SCOPED_TRACE(path_name(p));
        screen_pc pc(p);
        pc.paint_pattern();
        std::vector<uint8_t> before = pc.screen_bytes();
        pc.s.colors._vidattr = 0x1F;
        pc.put_bios_cursor(10, 5);
        // Writes columns 5 to 7 and moves the cursor to column 8, where put_attr then goes on with
        // columns 8 and 9.
        kel::put_char(pc.s, 'c', 3);
        kel::put_attr(pc.s, 2);
        // Cell (10, 5) is number 10 * 80 + 5 = 805; its attribute is the odd byte, 805 * 2 + 1.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pc.at(10, 5 + i), (cell{'c', before[size_t((805 + i) * 2 + 1)]}));
        for (int i = 3; i < 5; ++i)
            EXPECT_EQ(pc.at(10, 5 + i), (cell{uint8_t(805 + i), 0x1F}));
        EXPECT_EQ(pc.cursor_col(), 10);
    }
}

TEST(CellAccess, ReadAndWriteCellsCopyRunsAndLeaveTheCursorAtTheStart) {
    for (path p : ALL_PATHS) {
        SCOPED_TRACE(path_name(p));
        screen_pc pc(p);
        pc.paint_pattern();
        std::vector<uint8_t> before = pc.screen_bytes();
        uint8_t buffer[10];
        // Five cells from (7, 78) run on into row 8; as bytes, ten from 7 * 160 + 78 * 2.
        kel::read_cells(pc.s, 7, 78, buffer, 5);
        EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 10),
                  std::vector<uint8_t>(before.begin() + 7 * 160 + 156, before.begin() + 7 * 160 + 166));
        // Unlike get_cell and put_cell, the run functions are told their place and leave the
        // cursor on the first cell, not after the last.
        EXPECT_EQ(pc.cursor_row(), 7);
        EXPECT_EQ(pc.cursor_col(), 78);
        // write_cells takes its attributes from the buffer; the current drawing attribute must
        // come out unchanged, or later drawing would change colour.
        uint8_t attr_before = pc.s.colors._vidattr;
        kel::write_cells(pc.s, 0, 0, buffer, 5);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(pc.at(0, i), (cell{buffer[2 * i], buffer[2 * i + 1]}));
        EXPECT_EQ(pc.at(0, 5).ch, 5);
        EXPECT_EQ(pc.s.colors._vidattr, attr_before);
        EXPECT_EQ(pc.cursor_row(), 0);
        EXPECT_EQ(pc.cursor_col(), 0);

        // The last column of a row, so the step get_cell makes after reading has to wrap to (8,
        // 0).
        pc.put_bios_cursor(7, 79);
        cell got{};
        kel::screen_cell c = kel::get_cell(pc.s);
        got = cell{c.ch, c.attr};
        EXPECT_EQ(got, (cell{before[7 * 160 + 158], before[7 * 160 + 159]}));
        EXPECT_EQ(pc.s.video.cursor_row, 8);
        EXPECT_EQ(pc.s.video.cursor_col, 0);
    }
}

TEST(CellAccess, TheRetracePathPollsTheStatusPortBeforeEveryByte) {
    struct cost_case {
        const char* name;
        void (*run)(screen_pc&);
        uint32_t bytes;
    };
    // A cell is two bytes, so functions that move whole cells poll twice for each: 5 cells make 10
    // polls. Those that touch only characters or only attributes poll once a cell.
    const cost_case cases[] = {
        {"put_cell 5", [](screen_pc& pc) { kel::put_cell(pc.s, 'a', 5); }, 10},
        {"put_char 5", [](screen_pc& pc) { kel::put_char(pc.s, 'a', 5); }, 5},
        {"put_attr 5", [](screen_pc& pc) { kel::put_attr(pc.s, 5); }, 5},
        {"get_cell", [](screen_pc& pc) { kel::get_cell(pc.s); }, 2},
        {"read_cells 7", [](screen_pc& pc) { uint8_t b[14]; kel::read_cells(pc.s, 1, 1, b, 7); }, 14},
        {"write_cells 7", [](screen_pc& pc) { uint8_t b[14] = {}; kel::write_cells(pc.s, 1, 1, b, 7); }, 14},
    };
    for (const cost_case& c : cases) {
        SCOPED_TRACE(c.name);
        for (path p : {path::direct, path::retrace}) {
            screen_pc pc(p);
            pc.m.reset_status_port_reads();
            c.run(pc);
            EXPECT_EQ(pc.m.status_port_reads(), p == path::retrace ? c.bytes : 0u) << path_name(p);
        }
    }
}

TEST(CellAccess, AZeroCountWritesNothingAndSetsTheCursorAgain) {
    for (path p : ALL_PATHS) {
        SCOPED_TRACE(path_name(p));
        screen_pc pc(p);
        pc.paint_pattern();
        std::vector<uint8_t> before = pc.screen_bytes();
        pc.put_bios_cursor(6, 6);
        pc.m.reset_bios_calls();
        kel::put_cell(pc.s, 'z', 0);
        kel::put_char(pc.s, 'z', 0);
        kel::put_attr(pc.s, 0);
        EXPECT_EQ(first_difference(before, pc.screen_bytes()), "");
        // One call from each of the three functions, even though there is nothing to write.
        EXPECT_EQ(pc.m.bios_calls(0x10, 0x02), 3u);
        EXPECT_EQ(pc.cursor_row(), 6);
        EXPECT_EQ(pc.cursor_col(), 6);
    }
}

TEST(CellAccess, DirectOutputGoesToTheSegmentOfTheMode) {
    struct segment_case {
        uint16_t mode;
        uint16_t mono, color;
        uint16_t want;
    };
    // Mode 7 takes the mono segment of the settings, modes 2 and 3 the colour one. The last two
    // cases move a segment to show that the settings decide, not fixed addresses.
    const segment_case cases[] = {
        {7, 0xB000, 0xB800, 0xB000}, {3, 0xB000, 0xB800, 0xB800}, {2, 0xB000, 0xB800, 0xB800},
        {7, 0xA080, 0xB800, 0xA080}, {3, 0xB000, 0xBC00, 0xBC00},
    };
    for (const segment_case& c : cases) {
        SCOPED_TRACE(c.mode);
        screen_pc pc(path::direct, c.mode);
        pc.s.settings.mono_segment = c.mono;
        pc.s.settings.color_segment = c.color;
        // The constructor already chose a segment from the settings it had, so detection must run
        // again for the changed ones to count.
        kel::detect_video(pc.s);
        pc.put_bios_cursor(0, 1);
        pc.s.colors._vidattr = 0x70;
        kel::put_cell(pc.s, 'M', 1);
        EXPECT_EQ(kel::peek_byte(c.want, 2), 'M');
        EXPECT_EQ(kel::peek_byte(c.want, 3), 0x70);
        for (uint16_t other : {uint16_t(0xB000), uint16_t(0xB800)}) {
            if (other == c.want) continue;
            EXPECT_NE(kel::peek_byte(other, 2), 'M') << std::hex << other;
        }
    }
}

}  // namespace
}  // namespace screen_test
