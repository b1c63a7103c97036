// Frames, lines, rectangles and strings: which cells they touch and where they leave
// the cursor.
#include <gtest/gtest.h>

#include "screen/cursor.h"
#include "screen/draw.h"
#include "screen/frame_styles.h"
#include "tests/screen/screen_fixture.h"
#include "tests/support/screen_dump.h"

namespace screen_test {
namespace {

// The cells of a screen that differ from `before`, as "row,col" strings.
std::vector<std::string> changed_cells(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
    std::vector<std::string> out;
    for (size_t i = 0; i < before.size(); i += 2)
        if (before[i] != after[i] || before[i + 1] != after[i + 1])
            out.push_back(std::to_string(i / 160) + "," + std::to_string(i % 160 / 2));
    return out;
}

TEST(Draw, FramesInEveryStyle) {
    struct style_case {
        const uint8_t* style;
        const char* picture[4];
    };
    // Each picture is four rows of five cells, and the dots are the filling that the frame must
    // leave alone.
    const style_case cases[] = {
        {kel::FRAME_SINGLE, {"┌───┐", "│...│", "│...│", "└───┘"}},
        {kel::FRAME_DOUBLE, {"╔═══╗", "║...║", "║...║", "╚═══╝"}},
        {kel::FRAME_DOUBLE_H, {"╒═══╕", "│...│", "│...│", "╘═══╛"}},
        {kel::FRAME_DOUBLE_V, {"╓───╖", "║...║", "║...║", "╙───╜"}},
        {kel::FRAME_BLANK, {"     ", " ... ", " ... ", "     "}},
    };
    for (const style_case& c : cases) {
        SCOPED_TRACE(c.picture[0]);
        screen_pc pc;
        // The order matters: the dots are written under the starting attribute, and only then is
        // 0x1E selected. A frame that touched its inside would lose the dots or turn their
        // attribute to 0x1E.
        kel::fill_rect(pc.s, 2, 3, 5, 4, '.');
        pc.s.colors._vidattr = 0x1E;
        kel::draw_frame(pc.s, 2, 3, 5, 4, c.style);
        for (int r = 0; r < 4; ++r) EXPECT_EQ(pc::screen_cells_text(pc.m, 2 + r, 3, 5), c.picture[r]);
        EXPECT_EQ(pc.at(2, 3).attr, 0x1E);
        EXPECT_EQ(pc.at(3, 4).attr, 0x07);  // the inside keeps its attribute
        EXPECT_EQ(pc.cursor_row(), 2);
        EXPECT_EQ(pc.cursor_col(), 3);
    }
}

// At this size the edges between the corners have length zero. Code that draws at least one edge
// cell would show up as an extra changed cell or an overwritten corner.
TEST(Draw, ATwoByTwoFrameIsOnlyItsCorners) {
    for (path p : {path::bios, path::direct}) {
        SCOPED_TRACE(path_name(p));
        screen_pc pc(p);
        pc.paint_pattern();
        // Taken after the pattern is painted, so that only the frame's own writes count as
        // changes.
        std::vector<uint8_t> before = pc.screen_bytes();
        kel::draw_frame(pc.s, 10, 40, 2, 2, kel::FRAME_DOUBLE);
        EXPECT_EQ(changed_cells(before, pc.screen_bytes()),
                  (std::vector<std::string>{"10,40", "10,41", "11,40", "11,41"}));
        EXPECT_EQ(pc::screen_cells_text(pc.m, 10, 40, 2) + pc::screen_cells_text(pc.m, 11, 40, 2), "╔╗╚╝");
    }
}

TEST(Draw, LinesAndRectanglesLeaveTheCursorWhereStated) {
    struct shape_case {
        const char* name;
        void (*draw)(kel::screen_state&);
        std::vector<std::string> cells;
        int cursor_row, cursor_col;
    };
    // A horizontal line that passes column 79 runs on into the next row. The vertical line leaves
    // the cursor one row below its last cell, 4 + 3 = 7, while the others leave it at their
    // starting corner. A rectangle of width 0 writes nothing but still moves the cursor.
    const shape_case cases[] = {
        {"hline", [](kel::screen_state& s) { kel::draw_hline(s, 4, 78, 3, '-'); },
         {"4,78", "4,79", "5,0"}, 4, 78},
        {"vline", [](kel::screen_state& s) { kel::draw_vline(s, 4, 7, 3, '|'); },
         {"4,7", "5,7", "6,7"}, 7, 7},
        {"fill_rect", [](kel::screen_state& s) { kel::fill_rect(s, 1, 2, 2, 2, '#'); },
         {"1,2", "1,3", "2,2", "2,3"}, 1, 2},
        {"empty fill_rect", [](kel::screen_state& s) { kel::fill_rect(s, 1, 2, 0, 3, '#'); }, {}, 1, 2},
    };
    for (const shape_case& c : cases) {
        SCOPED_TRACE(c.name);
        screen_pc pc;
        std::vector<uint8_t> before = pc.screen_bytes();
        c.draw(pc.s);
        EXPECT_EQ(changed_cells(before, pc.screen_bytes()), c.cells);
        EXPECT_EQ(pc.cursor_row(), c.cursor_row);
        EXPECT_EQ(pc.cursor_col(), c.cursor_col);
    }
}

TEST(Draw, RectanglesReadAndWriteRowByRow) {
    screen_pc pc;
    pc.paint_pattern();
    // This snapshot serves twice: it gives the bytes read_rect should return, and it is the base
    // for the expected screen after the write, so a stray change outside the target rectangle is
    // caught too.
    std::vector<uint8_t> screen = pc.screen_bytes();
    std::vector<uint8_t> buffer(3 * 4 * 2);
    kel::read_rect(pc.s, 5, 70, 3, 4, buffer.data());
    EXPECT_EQ(buffer, rect_of(screen, 5, 70, 3, 4));
    kel::write_rect(pc.s, 0, 0, 3, 4, buffer.data());
    EXPECT_EQ(first_difference(with_rect(screen, 0, 0, 3, 4, buffer), pc.screen_bytes()), "");
    EXPECT_EQ(pc.cursor_row(), 0);
    EXPECT_EQ(pc.cursor_col(), 0);
}

// Carriage return, line feed and tab have no control effect here; each takes a cell and shows as
// its glyph. Six characters from column 77 fill 77 to 79 and then columns 0 to 2 of row 4, leaving
// the cursor at column 3.
TEST(Draw, StringsWrapFromTheLastColumnAndWriteEveryByteAsACell) {
    for (path p : {path::bios, path::direct, path::retrace}) {
        SCOPED_TRACE(path_name(p));
        screen_pc pc(p);
        pc.s.colors._vidattr = 0x2A;
        pc.put_bios_cursor(3, 77);
        kel::write_string(pc.s, "ab\r\n\tc");
        EXPECT_EQ(pc::screen_cells_text(pc.m, 3, 77, 3), "ab♪");
        EXPECT_EQ(pc::screen_cells_text(pc.m, 4, 0, 3), "◙○c");
        EXPECT_EQ(pc.at(4, 2), (cell{'c', 0x2A}));
        EXPECT_EQ(pc.cursor_row(), 4);
        EXPECT_EQ(pc.cursor_col(), 3);

        // A different attribute is selected first, so that finding 0x2A afterwards proves
        // write_string_chars changes characters only.
        pc.s.colors._vidattr = 0x70;
        // The first string moved the cursor, so it has to be put back to write over the same three
        // cells. They end exactly at column 79, and the cursor must still move on to the start of
        // row 4.
        pc.put_bios_cursor(3, 77);
        kel::write_string_chars(pc.s, "XYZ");
        EXPECT_EQ(pc.at(3, 77), (cell{'X', 0x2A}));
        EXPECT_EQ(pc.at(3, 79), (cell{'Z', 0x2A}));
        EXPECT_EQ(pc.cursor_row(), 4);
        EXPECT_EQ(pc.cursor_col(), 0);
    }
}

// Outside a bracket write_string has to ask for the cursor afresh. If it relied on the position
// left by set_cursor, the letter would land at 1,1.
TEST(Draw, AStringStartsAtTheRealCursorOutsideABracket) {
    screen_pc pc(path::direct);
    kel::set_cursor(pc.s, 1, 1);
    pc.put_bios_cursor(9, 9);  // moved behind the cache's back, as a program may
    kel::write_string(pc.s, "q");
    EXPECT_EQ(pc.at(9, 9).ch, 'q');
}

}  // namespace
}  // namespace screen_test
