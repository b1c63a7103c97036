// What a pop-up promises the program it interrupts: a window opened, drawn in and
// closed leaves video memory, the BIOS video state and the cursor exactly as found,
// and while it is open it shows on the page the program shows, whichever that is;
// and on the direct paths a bracketed drawing makes no BIOS call at all, while an
// unbracketed compound drawing moves the hardware cursor once.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "screen/bottom_line.h"
#include "screen/cursor.h"
#include "screen/draw.h"
#include "screen/frame_styles.h"
#include "screen/move_window.h"
#include "screen/screen_access.h"
#include "screen/video_detect.h"
#include "screen/windows.h"
#include "tests/pc/pc_fixture.h"
#include "tests/screen/screen_fixture.h"

namespace screen_test {
namespace {

const uint8_t VIDEO_INT = 0x10;

// Everything of the machine a pop-up could disturb on the screen side: both text
// segments with every page, and the BIOS data area (mode, page, cursor of every page,
// cursor shape).
struct machine_picture {
    std::vector<uint8_t> video;
    std::vector<uint8_t> bios_data;
    bool operator==(const machine_picture&) const = default;
};

machine_picture take_picture() {
    machine_picture p;
    for (uint32_t off = 0; off < 0x10000; ++off) p.video.push_back(kel::peek_byte(kel::MONO_TEXT_SEGMENT, uint16_t(off)));
    for (uint16_t off = 0; off < 0x100; ++off) p.bios_data.push_back(kel::peek_byte(pc::BIOS_DATA_SEG, off));
    return p;
}

// The first difference between two pictures, or "".
std::string picture_difference(const machine_picture& a, const machine_picture& b) {
    for (size_t i = 0; i < a.video.size(); ++i)
        if (a.video[i] != b.video[i]) return "video byte B000:" + std::to_string(i);
    for (size_t i = 0; i < a.bios_data.size(); ++i)
        if (a.bios_data[i] != b.bios_data[i]) return "BIOS data byte 0040:" + std::to_string(i);
    return "";
}

uint32_t video_calls(const pc::machine& m) {
    uint32_t n = 0;
    for (int ah = 0; ah < 256; ++ah) n += m.bios_calls(VIDEO_INT, uint8_t(ah));
    return n;
}

// ---------------------------------------------------------------- open and close

struct path_mode {
    path p;
    uint16_t mode;
};

void PrintTo(const path_mode& pm, std::ostream* os) { *os << path_name(pm.p) << " mode " << pm.mode; }

std::string case_name(const testing::TestParamInfo<path_mode>& info) {
    return std::string(path_name(info.param.p)) + "_mode" + std::to_string(info.param.mode);
}

class open_close : public testing::TestWithParam<path_mode> {};

// What the interrupted program left: where its window lies, where its cursor stands
// and how it looks, and which page it shows.
struct scene {
    const char* what;
    int16_t row, col, width, height;
    uint8_t cursor_row, cursor_col;
    uint16_t shape;  // CH first scan line, CL last
    uint8_t page;
};

const scene SCENES[] = {
    {"pop-up window", 3, 50, 22, 15, 5, 7, 0x0607, 0},
    {"window down to row 24, cursor inside", 10, 0, 80, 15, 20, 40, 0x000D, 0},
    {"whole screen, cursor in the last cell", 0, 0, 80, 25, 24, 79, 0x0B0C, 0},
    {"hidden cursor", 0, 38, 42, 18, 0, 0, 0x2000, 0},
    {"page 1", 3, 50, 22, 15, 12, 3, 0x0607, 1},
    {"page 7, window down to row 24", 10, 0, 80, 15, 2, 70, 0x0607, 7},
};

// Every byte of both text segments gets its own value, so a cell put back in the
// wrong place or from the wrong page shows.
void paint_everything() {
    for (uint32_t off = 0; off < 0x10000; ++off)
        kel::poke_byte(kel::MONO_TEXT_SEGMENT, uint16_t(off), uint8_t(off * 7 + (off >> 8)));
}

TEST_P(open_close, LeavesVideoMemoryBiosStateAndCursorAsFound) {
    const path_mode pm = GetParam();
    for (const scene& s : SCENES) {
        if (s.page != 0 && pm.mode == 7) continue;  // one page in monochrome
        SCOPED_TRACE(s.what);
        screen_pc pc(pm.p, pm.mode);
        pc.make_app_current();
        pc::call_int(VIDEO_INT, uint16_t(0x0500 | s.page));
        pc::call_int(VIDEO_INT, 0x0200, uint16_t(s.page << 8), 0, uint16_t(s.cursor_row << 8 | s.cursor_col));
        pc::call_int(VIDEO_INT, 0x0100, 0, s.shape);
        paint_everything();
        kel::detect_video(pc.s);  // as a pop-up opens: the program may have changed it all
        const machine_picture before = take_picture();

        kel::window* w = kel::create_window(pc.s, s.row, s.col, s.width, s.height);
        ASSERT_NE(w, nullptr);
        kel::open_window(pc.s, w);
        kel::fill_window(pc.s, ' ');
        kel::frame_window(pc.s, kel::FRAME_DOUBLE);
        kel::window_goto(pc.s, 1, 1);
        kel::write_string(pc.s, "Kelvane");
        kel::draw_status_line(pc.s, pc.chain);
        // Open, it shows on the page on show, and nothing outside that page changed.
        const machine_picture open = take_picture();
        const uint32_t page_at = (pm.mode == 7 ? 0u : 0x8000u) + s.page * 0x1000u;
        for (uint32_t i = 0; i < open.video.size(); ++i) {
            if (i < page_at || i >= page_at + SCREEN_BYTES) {
                ASSERT_EQ(open.video[i], before.video[i]) << "byte " << i;
            }
        }
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(open.video[page_at + uint32_t((s.row + 1) * 80 + s.col + 1 + i) * 2], uint8_t("Kelvane"[i]));
        kel::close_window(pc.s);

        EXPECT_EQ(picture_difference(before, take_picture()), "");
        kel::regs cursor = pc::call_int(VIDEO_INT, 0x0300, uint16_t(s.page << 8));
        EXPECT_EQ(cursor.dh(), s.cursor_row);
        EXPECT_EQ(cursor.dl(), s.cursor_col);
        EXPECT_EQ(cursor.cx, s.shape);
        EXPECT_EQ(pc::call_int(VIDEO_INT, 0x0F00).bh(), s.page);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPathAndMode, open_close,
                         testing::Values(path_mode{path::bios, 2}, path_mode{path::bios, 3},
                                         path_mode{path::bios, 7}, path_mode{path::direct, 2},
                                         path_mode{path::direct, 3}, path_mode{path::direct, 7},
                                         path_mode{path::retrace, 2}, path_mode{path::retrace, 3},
                                         path_mode{path::retrace, 7}),
                         case_name);

// ---------------------------------------------------------------- BIOS calls

struct drawing {
    const char* name;
    void (*draw)(screen_pc&);
    bool compound;          // a drawing of windows and lines rather than a cell primitive
    uint32_t cursor_reads;  // INT 10h 03h when not inside a bracket
};

uint8_t cell_buffer[2 * 80 * 4];

const drawing DRAWINGS[] = {
    {"put_cell", [](screen_pc& pc) { kel::put_cell(pc.s, 'a', 90); }, false, 1},
    {"put_char", [](screen_pc& pc) { kel::put_char(pc.s, 'a', 3); }, false, 1},
    {"put_attr", [](screen_pc& pc) { kel::put_attr(pc.s, 3); }, false, 1},
    {"get_cell", [](screen_pc& pc) { kel::get_cell(pc.s); }, false, 1},
    {"read_cells", [](screen_pc& pc) { kel::read_cells(pc.s, 2, 70, cell_buffer, 20); }, false, 0},
    {"write_cells", [](screen_pc& pc) { kel::write_cells(pc.s, 2, 70, cell_buffer, 20); }, false, 0},
    {"draw_hline", [](screen_pc& pc) { kel::draw_hline(pc.s, 1, 1, 30, '-'); }, true, 0},
    {"draw_vline", [](screen_pc& pc) { kel::draw_vline(pc.s, 1, 1, 10, '|'); }, true, 0},
    {"fill_rect", [](screen_pc& pc) { kel::fill_rect(pc.s, 1, 1, 30, 10, '#'); }, true, 0},
    {"draw_frame", [](screen_pc& pc) { kel::draw_frame(pc.s, 1, 1, 30, 10, kel::FRAME_SINGLE); }, true, 0},
    {"read_rect", [](screen_pc& pc) { kel::read_rect(pc.s, 1, 1, 80, 4, cell_buffer); }, true, 0},
    {"write_rect", [](screen_pc& pc) { kel::write_rect(pc.s, 1, 1, 80, 4, cell_buffer); }, true, 0},
    {"write_string", [](screen_pc& pc) { kel::write_string(pc.s, "a string"); }, true, 1},
    {"write_string_chars", [](screen_pc& pc) { kel::write_string_chars(pc.s, "chars"); }, true, 1},
    {"fill_window", [](screen_pc& pc) { kel::fill_window(pc.s, ' '); }, true, 0},
    {"frame_window", [](screen_pc& pc) { kel::frame_window(pc.s, kel::FRAME_DOUBLE); }, true, 0},
    {"window_goto", [](screen_pc& pc) { kel::window_goto(pc.s, 2, 2); }, true, 0},
    {"clear_bottom_line", [](screen_pc& pc) { kel::clear_bottom_line(pc.s); }, true, 0},
    {"bottom_line_goto", [](screen_pc& pc) { kel::bottom_line_goto(pc.s, 40); }, true, 0},
    {"draw_status_line", [](screen_pc& pc) { kel::draw_status_line(pc.s, pc.chain); }, true, 0},
    {"draw_help_line", [](screen_pc& pc) { kel::draw_help_line(pc.s, pc.chain); }, true, 0},
};

// A pop-up's state to draw in: its application and an open window.
void open_popup(screen_pc& pc) {
    pc.make_app_current();
    pc.chain.help_title = "Scrivlet's Dictionary";
    pc.paint_pattern();
    pc.put_bios_cursor(6, 9);
    kel::window* w = kel::create_window(pc.s, 3, 50, 22, 15);
    w->movable = 1;
    kel::open_window(pc.s, w);
}

TEST(DirectPathCalls, InsideABracketDrawingMakesNoBiosCall) {
    for (path p : {path::direct, path::retrace}) {
        for (const drawing& d : DRAWINGS) {
            SCOPED_TRACE(std::string(path_name(p)) + " " + d.name);
            screen_pc pc(p);
            open_popup(pc);
            kel::begin_screen_update(pc.s);
            pc.m.reset_bios_calls();
            d.draw(pc);
            EXPECT_EQ(video_calls(pc.m), 0u);
            kel::end_screen_update(pc.s);
        }
    }
}

TEST(DirectPathCalls, OutsideABracketACompoundDrawingMovesTheCursorOnce) {
    for (path p : {path::direct, path::retrace}) {
        for (const drawing& d : DRAWINGS) {
            if (!d.compound) continue;
            SCOPED_TRACE(std::string(path_name(p)) + " " + d.name);
            screen_pc pc(p);
            open_popup(pc);
            pc.m.reset_bios_calls();
            d.draw(pc);
            EXPECT_EQ(pc.m.bios_calls(VIDEO_INT, 0x02), 1u);
            EXPECT_EQ(pc.m.bios_calls(VIDEO_INT, 0x03), d.cursor_reads);
            EXPECT_EQ(video_calls(pc.m), 1u + d.cursor_reads);
            // The hardware cursor ends where the cache says.
            EXPECT_EQ(pc.cursor_row(), pc.s.video.cursor_row);
            EXPECT_EQ(pc.cursor_col(), pc.s.video.cursor_col);
        }
    }
}

TEST(DirectPathCalls, AMoveReadsTheCursorOnceAndSetsItOnce) {
    for (path p : {path::direct, path::retrace}) {
        SCOPED_TRACE(path_name(p));
        screen_pc pc(p);
        open_popup(pc);
        kel::window_goto(pc.s, 3, 4);
        pc.m.reset_bios_calls();
        kel::move_window_to(pc.s, 5, 30);
        EXPECT_EQ(pc.m.bios_calls(VIDEO_INT, 0x03), 1u);
        EXPECT_EQ(pc.m.bios_calls(VIDEO_INT, 0x02), 1u);
        EXPECT_EQ(video_calls(pc.m), 2u);
        EXPECT_EQ(pc.cursor_row(), 6 + 2);  // travelled with the window
        EXPECT_EQ(pc.cursor_col(), 54 - 20);
    }
}

}  // namespace
}  // namespace screen_test
