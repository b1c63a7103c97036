// INT 10h on the emulated PC: modes, pages, cursor, character writes and teletype.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/pc/pc_fixture.h"
#include "tests/support/screen_dump.h"

namespace pc {
namespace {

// Calls go in through INT 10h, and their effect is read back from three places: the registers of
// the query functions, the BIOS data area, and the cells in video memory. A cell is one word with
// the attribute in the high byte and the character in the low byte. Its offset is the page start
// plus two bytes for each cell before it, so row and column mean nothing without the mode's column
// count. Most cases power on a new machine so that no mode, page or cursor carries over.
uint16_t cell(uint16_t seg, uint16_t row, uint16_t col, uint16_t cols = 80, uint16_t page_start = 0) {
    return kel::peek_word(seg, uint16_t(page_start + (row * cols + col) * 2));
}

std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

void set_cursor(uint8_t page, uint8_t row, uint8_t col) {
    // Function 02h wants the page in BH, the row in DH and the column in DL.
    call_int(0x10, 0x0200, uint16_t(page << 8), 0, uint16_t((row << 8) | col));
}

void teletype(const std::string& text, uint8_t page = 0) {
    // The cast to uint8_t keeps a character above 7Fh from being sign-extended over the function
    // number in AH.
    for (char c : text) call_int(0x10, uint16_t(0x0E00 | uint8_t(c)), uint16_t(page << 8));
}

TEST(BiosVideo, PowerOnIsMode3WithBothTextSegmentsBlank) {
    powered_pc pc;
    kel::regs r = call_int(0x10, 0x0F00);
    EXPECT_EQ(r.al(), 3);
    EXPECT_EQ(r.ah(), 80);
    EXPECT_EQ(r.bh(), 0);
    r = call_int(0x10, 0x0300);
    EXPECT_EQ(r.dx, 0);
    EXPECT_EQ(r.cx, 0x0607);
    for (uint16_t seg : {kel::MONO_TEXT_SEGMENT, kel::COLOR_TEXT_SEGMENT})
        for (uint16_t off : {0, 2000 * 2 - 2, 0x7FFE}) EXPECT_EQ(kel::peek_word(seg, uint16_t(off)), 0x0720);
    EXPECT_EQ(kel::peek_word(BIOS_DATA_SEG, BDA_PAGE_SIZE), 0x1000);
}

TEST(BiosVideo, SetModeClearsItsOwnMemoryAndSetsTheGeometry) {
    struct mode_case {
        uint8_t mode;
        uint8_t columns;
        uint16_t segment;
        uint16_t cleared;  // cell value after the mode is set
        uint16_t page_size;
        uint16_t cursor_shape;
    };
    // Text modes clear to a blank with attribute 07h and graphics modes to zero bytes. The page
    // size follows the columns in text modes, 800h for 40 and 1000h for 80, and mode 7 alone lives
    // in the mono segment with a taller cursor shape.
    const mode_case cases[] = {
        {0, 40, kel::COLOR_TEXT_SEGMENT, 0x0720, 0x0800, 0x0607}, {1, 40, kel::COLOR_TEXT_SEGMENT, 0x0720, 0x0800, 0x0607},
        {2, 80, kel::COLOR_TEXT_SEGMENT, 0x0720, 0x1000, 0x0607}, {3, 80, kel::COLOR_TEXT_SEGMENT, 0x0720, 0x1000, 0x0607},
        {4, 40, kel::COLOR_TEXT_SEGMENT, 0x0000, 0x4000, 0x0607}, {5, 40, kel::COLOR_TEXT_SEGMENT, 0x0000, 0x4000, 0x0607},
        {6, 80, kel::COLOR_TEXT_SEGMENT, 0x0000, 0x4000, 0x0607}, {7, 80, kel::MONO_TEXT_SEGMENT, 0x0720, 0x1000, 0x0B0C},
    };
    for (const mode_case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        powered_pc pc;
        uint16_t other = c.segment == kel::MONO_TEXT_SEGMENT ? kel::COLOR_TEXT_SEGMENT : kel::MONO_TEXT_SEGMENT;
        // The same marker goes into both segments: the mode set must wipe the one it uses and
        // leave the other.
        kel::poke_word(c.segment, 10, 0x1E41);
        kel::poke_word(other, 10, 0x1E41);
        // Page 3, a moved cursor and a changed shape are set up first, so that the checks below
        // see the mode set put each of them back.
        call_int(0x10, 0x0503);
        set_cursor(0, 5, 5);
        call_int(0x10, 0x0100, 0, 0x2000);  // a hidden cursor the mode set replaces
        // The mode number alone is the whole of AX, as function 00h leaves AH zero.
        call_int(0x10, c.mode);
        kel::regs r = call_int(0x10, 0x0F00);
        EXPECT_EQ(r.al(), c.mode);
        EXPECT_EQ(r.ah(), c.columns);
        EXPECT_EQ(r.bh(), 0);
        r = call_int(0x10, 0x0300);
        EXPECT_EQ(r.dx, 0);
        EXPECT_EQ(r.cx, c.cursor_shape);
        EXPECT_EQ(kel::peek_word(BIOS_DATA_SEG, BDA_SCREEN_COLS), c.columns);
        EXPECT_EQ(kel::peek_word(BIOS_DATA_SEG, BDA_PAGE_SIZE), c.page_size);
        EXPECT_EQ(kel::peek_word(BIOS_DATA_SEG, BDA_PAGE_START), 0);
        EXPECT_EQ(kel::peek_word(c.segment, 10), c.cleared);
        EXPECT_EQ(kel::peek_word(other, 10), 0x1E41);
    }
}

TEST(BiosVideo, GraphicsModesKeepTheirBytesAndDrawNoText) {
    powered_pc pc;
    call_int(0x10, 0x0006);
    // In a text mode the A would overwrite this byte and the B would land at offset 2, so these
    // two offsets show whether text was drawn.
    kel::poke_byte(kel::COLOR_TEXT_SEGMENT, 0, 0xAA);
    teletype("AB");
    call_int(0x10, 0x0958, 0x0007, 1);
    EXPECT_EQ(kel::peek_byte(kel::COLOR_TEXT_SEGMENT, 0), 0xAA);
    EXPECT_EQ(kel::peek_byte(kel::COLOR_TEXT_SEGMENT, 2), 0x00);
    EXPECT_EQ(call_int(0x10, 0x0300).dx, 0x0002);  // the cursor still advanced
}

TEST(BiosVideo, TeletypeWrapsAtTheColumnsOfTheMode) {
    struct wrap_case {
        uint8_t mode;
        uint8_t last_col;
    };
    // Modes 4 and 5 count 40 columns for the teletype even though they are graphics modes, and
    // mode 6 counts 80.
    for (wrap_case c : {wrap_case{1, 39}, wrap_case{4, 39}, wrap_case{5, 39}, wrap_case{6, 79}}) {
        SCOPED_TRACE(int(c.mode));
        powered_pc pc;
        call_int(0x10, c.mode);
        // Starting one column short, the first x only moves the cursor onto the last column, in 40
        // columns DX = 0327h. The second x is written there and wraps to row 4, column 0.
        set_cursor(0, 3, uint8_t(c.last_col - 1));
        teletype("x");
        EXPECT_EQ(call_int(0x10, 0x0300).dx, 0x0300 | c.last_col);
        teletype("x");
        EXPECT_EQ(call_int(0x10, 0x0300).dx, 0x0400);
    }
}

TEST(BiosVideo, UnknownModeIsOnlyRecorded) {
    powered_pc pc;
    kel::poke_word(kel::COLOR_TEXT_SEGMENT, 0, 0x1E41);
    set_cursor(0, 3, 4);
    // Mode 13h is reported back afterwards, but the 80 columns, the screen contents and the cursor
    // stay those of mode 3.
    call_int(0x10, 0x0013);
    kel::regs r = call_int(0x10, 0x0F00);
    EXPECT_EQ(r.al(), 0x13);
    EXPECT_EQ(r.ah(), 80);
    EXPECT_EQ(kel::peek_word(kel::COLOR_TEXT_SEGMENT, 0), 0x1E41);
    EXPECT_EQ(call_int(0x10, 0x0300).dx, 0x0304);
}

TEST(BiosVideo, PagesKeepTheirOwnCursorAndMemory) {
    struct page_case {
        uint8_t mode;
        uint8_t page;
        uint16_t columns;
        uint16_t page_start;
    };
    // A page starts at its number times the page size: page 3 in mode 3 at 3 * 1000h, page 5 in
    // mode 1 at 5 * 800h = 2800h.
    const page_case cases[] = {{3, 0, 80, 0}, {3, 3, 80, 0x3000}, {3, 7, 80, 0x7000},
                               {1, 5, 40, 0x2800}, {7, 2, 80, 0x2000}};
    for (const page_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " page " << int(c.page));
        powered_pc pc;
        call_int(0x10, c.mode);
        call_int(0x10, uint16_t(0x0500 | c.page));
        kel::regs r = call_int(0x10, 0x0F00);
        EXPECT_EQ(r.al(), c.mode);
        EXPECT_EQ(r.bh(), c.page);
        EXPECT_EQ(kel::peek_word(BIOS_DATA_SEG, BDA_PAGE_START), c.page_start);

        set_cursor(c.page, 2, 7);
        EXPECT_EQ(call_int(0x10, 0x0300, uint16_t(c.page << 8)).dx, 0x0207);
        // For page 0 the cursor was just moved, so the check that page 0 kept its own applies to
        // the other pages only.
        if (c.page != 0) {
            EXPECT_EQ(call_int(0x10, 0x0300, 0).dx, 0);
        }
        call_int(0x10, 0x095A, uint16_t((c.page << 8) | 0x4E), 1);
        uint16_t seg = c.mode == 7 ? kel::MONO_TEXT_SEGMENT : kel::COLOR_TEXT_SEGMENT;
        EXPECT_EQ(cell(seg, 2, 7, c.columns, c.page_start), 0x4E5A);
        // Function 08h reads at the page's cursor, which the write before it did not move, so it
        // finds the same cell.
        EXPECT_EQ(call_int(0x10, 0x0800, uint16_t(c.page << 8)).ax, 0x4E5A);
        // The dump follows the active page: seven blanks, then the Z at column 7.
        EXPECT_EQ(dump_screen(pc.m).lines[2], "       Z");
    }
}

TEST(BiosVideo, PageOutOfRangeIsIgnored) {
    powered_pc pc;
    // Pages run from 0 to 7, so 8 is the first number refused.
    call_int(0x10, 0x0508);
    EXPECT_EQ(call_int(0x10, 0x0F00).bh(), 0);
    set_cursor(9, 1, 1);
    // Reading the cursor of page 9 gives 0, not the position 0101h that was asked for above.
    EXPECT_EQ(call_int(0x10, 0x0300, 0x0900).dx, 0);
}

TEST(BiosVideo, CursorShapeIsKeptAndRead) {
    powered_pc pc;
    call_int(0x10, 0x0100, 0, 0x2000);  // the hidden cursor
    EXPECT_EQ(call_int(0x10, 0x0300).cx, 0x2000);
    EXPECT_EQ(kel::peek_word(BIOS_DATA_SEG, BDA_CURSOR_SHAPE), 0x2000);
}

TEST(BiosVideo, WriteCellsRunInMemoryOrderAndLeaveTheCursor) {
    powered_pc pc;
    // From column 78 a run of three fills columns 78 and 79 and goes on at row 1, column 0,
    // because the next cell in memory is the start of the next row. The cursor stays at 004Eh,
    // which is row 0, column 78.
    set_cursor(0, 0, 78);
    call_int(0x10, 0x0941, 0x001E, 3);  // 09h: character and attribute
    EXPECT_EQ(cell(kel::COLOR_TEXT_SEGMENT, 0, 78), 0x1E41);
    EXPECT_EQ(cell(kel::COLOR_TEXT_SEGMENT, 0, 79), 0x1E41);
    EXPECT_EQ(cell(kel::COLOR_TEXT_SEGMENT, 1, 0), 0x1E41);
    EXPECT_EQ(cell(kel::COLOR_TEXT_SEGMENT, 1, 1), 0x0720);
    EXPECT_EQ(call_int(0x10, 0x0300).dx, 0x004E);

    call_int(0x10, 0x0A42, 0x0070, 2);  // 0Ah: character only, BL ignored
    // The character changes to 42h while the attribute 1Eh from the first write stays, although BL
    // held 70h. The count of 2 leaves the third cell alone.
    EXPECT_EQ(cell(kel::COLOR_TEXT_SEGMENT, 0, 78), 0x1E42);
    EXPECT_EQ(cell(kel::COLOR_TEXT_SEGMENT, 0, 79), 0x1E42);
    EXPECT_EQ(cell(kel::COLOR_TEXT_SEGMENT, 1, 0), 0x1E41);
    EXPECT_EQ(call_int(0x10, 0x0300).dx, 0x004E);
}

TEST(BiosVideo, WriteCellsStopAtTheEndOfVideoMemory) {
    powered_pc pc;
    // C000:0000 is the first byte after the 32 KB at B800h, so this marker shows a write that runs
    // over the end.
    kel::poke_byte(0xC000, 0, 0x55);
    call_int(0x10, 0x0507);
    set_cursor(7, 24, 0);
    // Row 24 of page 7 starts at 7000h + 0F00h = 7F00h, leaving room for 128 cells. The count of
    // FFFFh has to be cut there, neither running on into the next segment nor wrapping round to
    // the earlier pages.
    call_int(0x10, 0x0941, 0x0700, 0xFFFF);
    EXPECT_EQ(kel::peek_word(kel::COLOR_TEXT_SEGMENT, 0x7FFE), 0x0041);
    EXPECT_EQ(kel::peek_byte(0xC000, 0), 0x55);
    EXPECT_EQ(kel::peek_word(kel::COLOR_TEXT_SEGMENT, 0x6FFE), 0x0720);  // page 6 untouched
}

TEST(BiosVideo, TeletypeMovesLikeAPc) {
    struct tty_case {
        const char* name;
        uint8_t row, col;  // start
        std::string text;
        std::vector<std::string> top;  // expected first lines
        uint8_t end_row, end_col;
    };
    // A line feed changes only the row, so in "AB\nC" the C lands at column 2 of row 1. A
    // backspace only moves the cursor, and it is the C after it that replaces the B. In the wrap
    // case A and B fill columns 78 and 79, and C begins the next row.
    const tty_case cases[] = {
        {"plain", 0, 0, "AB", {"AB"}, 0, 2},
        {"carriage return", 0, 0, "ABC\rX", {"XBC"}, 0, 1},
        {"line feed keeps the column", 0, 0, "AB\nC", {"AB", "  C"}, 1, 3},
        {"backspace moves back without erasing", 0, 0, "AB\bC", {"AC"}, 0, 2},
        {"backspace stops at column 0", 1, 0, "\bX", {"", "X"}, 1, 1},
        {"bell writes nothing", 0, 0, "A\aB", {"AB"}, 0, 2},
        {"wrap at the last column", 0, 78, "ABC", {"                                                                              AB", "C"}, 1, 1},
    };
    for (const tty_case& c : cases) {
        SCOPED_TRACE(c.name);
        powered_pc pc;
        set_cursor(0, c.row, c.col);
        teletype(c.text);
        screen_dump d = dump_screen(pc.m);
        for (size_t i = 0; i < c.top.size(); ++i) EXPECT_EQ(d.lines[i], c.top[i]) << "row " << i;
        EXPECT_EQ(d.cursor_row, c.end_row);
        EXPECT_EQ(d.cursor_col, c.end_col);
    }
}

TEST(BiosVideo, TeletypeKeepsAttributesAndScrollsWithTheCursorCellsAttribute) {
    powered_pc pc;
    set_cursor(0, 0, 0);
    call_int(0x10, 0x0900 | 'T', 0x001F, 1);  // row 0 will scroll away
    set_cursor(0, 24, 0);
    // The row is filled with blanks whose attribute differs from the rest of the screen, so the
    // colour a scroll takes can be told apart from the default 07h.
    call_int(0x10, 0x0920, 0x004E, 80);  // the bottom row yellow on red
    teletype("HI");
    EXPECT_EQ(cell(kel::COLOR_TEXT_SEGMENT, 24, 0), 0x4E48);
    // The carriage return goes to column 0, and the line feed on the last row scrolls everything
    // up by one, moving HI to row 23. The new bottom row takes the attribute of the cell under the
    // cursor, 4Eh, and the X keeps it.
    teletype("\r\nX");
    screen_dump d = dump_screen(pc.m);
    EXPECT_EQ(d.lines[0], "");
    EXPECT_EQ(d.lines[23], "HI");
    EXPECT_EQ(d.lines[24], "X");
    EXPECT_EQ(d.attrs[23].substr(0, 4), "4E4E");
    EXPECT_EQ(d.attrs[24], repeated("4E", 80));
    EXPECT_EQ(d.cursor_row, 24);
    EXPECT_EQ(d.cursor_col, 1);
}

TEST(BiosVideo, TeletypeOutputReachesTheHostByteForByte) {
    powered_pc pc;
    // The host gets control bytes too, including the bell and the backspace, which leave no
    // character on the screen.
    teletype("A\r\n\a\bB");
    EXPECT_EQ(pc.host.teletype, "A\r\n\a\bB");
}

TEST(BiosVideo, CallsAreCountedByFunction) {
    powered_pc pc;
    // Counting starts afresh here, so the numbers below cover just the four calls that follow.
    pc.m.reset_bios_calls();
    teletype("abc");
    call_int(0x10, 0x0300);
    EXPECT_EQ(pc.m.bios_calls(0x10, 0x0E), 3u);
    EXPECT_EQ(pc.m.bios_calls(0x10, 0x03), 1u);
    // The teletype moved the cursor three times, yet none of that counts as a call of function
    // 02h.
    EXPECT_EQ(pc.m.bios_calls(0x10, 0x02), 0u);
}

TEST(ScreenDump, ShowsCodePage437Glyphs) {
    powered_pc pc;
    // The bytes include control codes, which have glyphs of their own when poked into memory: 18h
    // is an arrow and 01h a face. A zero byte shows as a blank.
    const uint8_t bytes[] = {0xC9, 0xCD, 0xBB, 0x18, 0x01, 0x00, 'k'};
    for (size_t i = 0; i < sizeof bytes; ++i) kel::poke_byte(kel::COLOR_TEXT_SEGMENT, uint16_t(i * 2), bytes[i]);
    EXPECT_EQ(dump_screen(pc.m).lines[0], "╔═╗↑☺ k");
    // Cells 5 to 7 are the zero byte, the k and one untouched blank; unlike the dumped line, this
    // text keeps its trailing blank.
    EXPECT_EQ(screen_cells_text(pc.m, 0, 5, 3), " k ");
    kel::poke_byte(0xA080, 0, 'M');  // a video segment moved by the program
    // Just the first cell is compared, as nothing else was written to that segment.
    EXPECT_EQ(dump_screen(pc.m, 0xA080).lines[0].substr(0, 1), "M");
}

}  // namespace
}  // namespace pc
