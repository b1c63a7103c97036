// Display detection, mode acceptance and the graphics screen save around a pop-up.
#include <gtest/gtest.h>

#include "screen/cursor.h"
#include "screen/draw.h"
#include "screen/graphics_save.h"
#include "screen/screen_access.h"
#include "screen/video_detect.h"
#include "screen/video_mode.h"
#include "screen/windows.h"
#include "tests/screen/screen_fixture.h"

namespace screen_test {
namespace {

// Each case builds its own machine in the given mode, so nothing carries over from an earlier
// detection. With the automatic choice, modes 0, 2 and 7 expect monochrome attributes; an explicit
// choice wins over the mode, as mode 7 with DISPLAY_COLOR expects 0.
TEST(DetectVideo, MonochromeAttributesFollowTheModeUnlessChosen) {
    struct mono_case {
        uint16_t mode;
        uint16_t choice;
        uint16_t want_mono;
        uint16_t want_cols;
    };
    // Modes 0 and 1 expect 40 columns, while the graphics modes 4 to 6 are expected to report 80
    // like the 80-column text modes.
    const mono_case cases[] = {
        {0, kel::DISPLAY_AUTO, 1, 40},  {1, kel::DISPLAY_AUTO, 0, 40},  {2, kel::DISPLAY_AUTO, 1, 80},
        {3, kel::DISPLAY_AUTO, 0, 80},  {4, kel::DISPLAY_AUTO, 0, 80},  {5, kel::DISPLAY_AUTO, 0, 80},
        {6, kel::DISPLAY_AUTO, 0, 80},  {7, kel::DISPLAY_AUTO, 1, 80},  {3, kel::DISPLAY_MONO, 1, 80},
        {7, kel::DISPLAY_COLOR, 0, 80}, {0, kel::DISPLAY_COLOR, 0, 40}, {4, kel::DISPLAY_MONO, 1, 80},
    };
    for (const mono_case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " choice " + std::to_string(c.choice));
        screen_pc pc(path::direct, c.mode);
        // The choice has to be in the settings before detect_video runs, since the expected
        // attributes depend on it.
        pc.s.settings.display_choice = c.choice;
        kel::detect_video(pc.s);
        EXPECT_EQ(pc.s.colors.mono_attrs, c.want_mono);
        EXPECT_EQ(pc.s.video.video_mode, c.mode);
        EXPECT_EQ(pc.s.video.screen_cols, c.want_cols);
        EXPECT_EQ(pc.s.video.max_col, c.want_cols - 1);
        EXPECT_EQ(pc.s.video.max_row, 24);
        EXPECT_EQ(pc.s.video.video_segment, c.mode == 7 ? 0xB000 : 0xB800);
    }
}

TEST(DetectVideo, ReadsPageAndCursorAndSetsTheFirstAttributeOnce) {
    screen_pc pc;
    kel::set_display_page(pc.s, 1);
    kel::regs r;
    r.set_ah(0x02);
    r.set_bh(1);
    // DH holds the row and DL the column, so 0x0A0B puts the cursor of page 1 at row 10, column
    // 11, which detection must read back from that page rather than page 0.
    r.dx = 0x0A0B;
    kel::int86(0x10, r);
    // Clearing the flag makes the next detection count as the first: it replaces 0x5C with 0x07
    // and sets the flag. The second detection finds the flag set and must leave 0x1F alone.
    pc.s.video.colors_ready = 0;
    pc.s.colors._vidattr = 0x5C;
    kel::detect_video(pc.s);
    EXPECT_EQ(pc.s.video.display_page, 1);
    EXPECT_EQ(pc.s.video.page_start, 0x1000);  // where the BIOS says page 1 begins
    EXPECT_EQ(pc.s.video.cursor_row, 10);
    EXPECT_EQ(pc.s.video.cursor_col, 11);
    EXPECT_EQ(pc.s.colors._vidattr, 0x07);
    EXPECT_EQ(pc.s.video.colors_ready, 1);
    pc.s.colors._vidattr = 0x1F;
    kel::detect_video(pc.s);
    EXPECT_EQ(pc.s.colors._vidattr, 0x1F);
}

TEST(DetectVideo, TheMorvoTakesItsAttributeFromTheScreen) {
    screen_pc pc(path::direct, 7);
    pc.s.settings.machine_morvo = 1;
    // Offset 1 is the attribute byte of the top left cell. 0x75 with bit 3 set is 0x7D, and
    // clearing bits 4 and 2 gives 0x69.
    kel::poke_byte(0xB000, 1, 0x75);
    kel::detect_video(pc.s);
    EXPECT_EQ(pc.s.colors._vidattr, 0x69);  // bit 3 set, bits 4 and 2 clear
    EXPECT_EQ(pc.cursor_col(), 1);          // the read moved the cursor on
}

TEST(MachineDefaults, TheMorvoUsesTheBiosAndMemoryAboveConventional) {
    struct morvo_case {
        uint16_t morvo;
        uint16_t memory_kb;
        uint16_t want_bios;
        uint16_t want_mono;
    };
    // The expected segment lies 0x80 paragraphs above the end of memory: 640 KB is 0xA000
    // paragraphs, giving 0xA080, and 512 KB is 0x8000, giving 0x8080. With the setting off, it
    // stays 0xB000 whatever the memory.
    const morvo_case cases[] = {{1, 640, 1, 0xA080}, {1, 512, 1, 0x8080}, {0, 640, 0, 0xB000}};
    for (const morvo_case& c : cases) {
        SCOPED_TRACE(c.memory_kb);
        pc::machine_settings s;
        s.memory_kb = c.memory_kb;
        screen_pc pc(path::direct, 3, s);
        pc.s.settings.machine_morvo = c.morvo;
        kel::set_machine_video_defaults(pc.s.settings);
        EXPECT_EQ(pc.s.settings.bios_mode, c.want_bios);
        EXPECT_EQ(pc.s.settings.mono_segment, c.want_mono);
    }
}

TEST(ModeAcceptance, OnlyTextModesWithoutGraphicsAndNeverAboveSeven) {
    struct accept_case {
        uint16_t mode;
        uint16_t refused_plain;
        uint16_t refused_graphics;
    };
    // The graphics option lets modes 0, 1 and 4 to 6 through; modes 8 and 0x13 stay refused with
    // it.
    const accept_case cases[] = {
        {0, 1, 0}, {1, 1, 0}, {2, 0, 0}, {3, 0, 0}, {4, 1, 0},
        {5, 1, 0}, {6, 1, 0}, {7, 0, 0}, {0x13, 1, 1}, {8, 1, 1},
    };
    for (const accept_case& c : cases) {
        SCOPED_TRACE(c.mode);
        screen_pc pc(path::direct, c.mode);
        EXPECT_EQ(kel::video_mode_refused(pc.s), c.refused_plain);
        // The same machine is asked again, so the option is the one thing that differs between the
        // two answers.
        pc.s.settings.graphics_option = 1;
        EXPECT_EQ(kel::video_mode_refused(pc.s), c.refused_graphics);
    }
}

// A pop-up over mode 4 as the kernel opens it with GRAPHICS: detect, save, switch to
// text, draw in a window, close it, and put the picture back.
TEST(GraphicsSave, APopUpOverModeFourGivesBackPictureCursorAndShape) {
    for (bool retrace : {false, true}) {
        SCOPED_TRACE(retrace ? "RETRACE" : "no wait");
        screen_pc pc(retrace ? path::retrace : path::direct, 4);
        pc.s.settings.graphics_option = 1;
        kel::reserve_graphics_save_area(pc.s, pc.s.settings);
        EXPECT_EQ(pc.s.video.graphics_save_segment, kel::psp_segment() + kel::program_paragraphs() + 2);
        // 0x402 paragraphs are the 2 skipped before the save segment plus 0x400, which is 16384
        // bytes.
        EXPECT_EQ(pc.s.settings.extra_paragraphs, 0x402);

        std::vector<uint8_t> picture(kel::SCREEN_SAVE_BYTES);
        for (size_t i = 0; i < picture.size(); ++i) {
            // Since 31 * 256 is 0 modulo 256, i * 31 alone would repeat in every 256-byte block.
            // Adding i / 256 shifts each block, so offsets 0, 256 and 512 hold 0, 1 and 2, and a
            // block copied to the wrong place shows up.
            picture[i] = uint8_t(i * 31 + i / 256);
            kel::poke_byte(0xB800, uint16_t(i), picture[i]);
        }
        pc.put_bios_cursor(7, 9);
        kel::regs shape;
        shape.set_ah(0x01);
        // CH is the first and CL the last scan line of the cursor, here 1 and 5; the same CX is
        // expected back after the restore.
        shape.cx = 0x0105;
        kel::int86(0x10, shape);

        kel::detect_video(pc.s);
        ASSERT_EQ(kel::video_mode_refused(pc.s), 0);
        // Clearing the count here leaves just the reads made by the save: one per byte when
        // waiting for retrace, none otherwise.
        pc.m.reset_status_port_reads();
        EXPECT_EQ(kel::save_graphics_screen(pc.s), 1);
        EXPECT_EQ(pc.m.status_port_reads(), retrace ? kel::SCREEN_SAVE_BYTES : 0u);
        kel::set_video_mode(pc.s, 3);

        kel::window* w = kel::create_window(pc.s, 0, 58, 22, 15);
        kel::open_window(pc.s, w);
        kel::fill_window(pc.s, 'W');
        kel::close_window(pc.s);

        pc.m.reset_status_port_reads();
        kel::restore_graphics_screen(pc.s);
        EXPECT_EQ(pc.m.status_port_reads(), retrace ? kel::SCREEN_SAVE_BYTES : 0u);
        EXPECT_EQ(kel::query_video_mode(pc.s), 4);
        std::vector<uint8_t> back(kel::SCREEN_SAVE_BYTES);
        for (size_t i = 0; i < back.size(); ++i) back[i] = kel::peek_byte(0xB800, uint16_t(i));
        EXPECT_EQ(back, picture);
        EXPECT_EQ(pc.cursor_row(), 7);
        EXPECT_EQ(pc.cursor_col(), 9);
        kel::regs r;
        // Function 03h returns the cursor shape in CX, to compare with the 0x0105 set before the
        // save.
        r.set_ah(0x03);
        kel::int86(0x10, r);
        EXPECT_EQ(r.cx, 0x0105);
    }
}

// Over page 3 of a 40-column mode: the text mode switched to shows its page 0, where
// the window goes, and the program gets its mode, page and picture back.
TEST(GraphicsSave, OverAFortyColumnPageTheWindowGoesToTheTextModesPage) {
    screen_pc pc(path::direct, 1);
    pc.s.settings.graphics_option = 1;
    kel::reserve_graphics_save_area(pc.s, pc.s.settings);
    // The page is chosen before detection, which must then find it starting at 3 * 0x800 = 0x1800.
    kel::set_display_page(pc.s, 3);
    std::vector<uint8_t> picture(kel::SCREEN_SAVE_BYTES);
    for (size_t i = 0; i < picture.size(); ++i) {
        picture[i] = uint8_t(i * 13 + i / 256);
        kel::poke_byte(0xB800, uint16_t(i), picture[i]);
    }
    kel::detect_video(pc.s);
    EXPECT_EQ(pc.s.video.page_start, 3 * 0x800);
    EXPECT_EQ(kel::save_graphics_screen(pc.s), 1);
    kel::set_video_mode(pc.s, 3);
    // A page start left at 0x1800 would send the window's cells outside the page that mode 3
    // shows, so the mode switch has to reset both values.
    EXPECT_EQ(pc.s.video.display_page, 0);
    EXPECT_EQ(pc.s.video.page_start, 0);

    kel::window* w = kel::create_window(pc.s, 0, 58, 22, 15);
    kel::open_window(pc.s, w);
    kel::fill_window(pc.s, 'W');
    // Row 1, column 60 of an 80-column page 0 is byte 280, a cell inside the window.
    EXPECT_EQ(kel::peek_byte(0xB800, (1 * 80 + 60) * 2), 'W');
    kel::close_window(pc.s);

    kel::restore_graphics_screen(pc.s);
    EXPECT_EQ(kel::query_video_mode(pc.s), 1);
    EXPECT_EQ(kel::query_display_page(pc.s), 3);
    std::vector<uint8_t> back(kel::SCREEN_SAVE_BYTES);
    for (size_t i = 0; i < back.size(); ++i) back[i] = kel::peek_byte(0xB800, uint16_t(i));
    EXPECT_EQ(back, picture);
}

TEST(GraphicsSave, NothingIsRestoredWhenTheModeIsStillTheSavedOne) {
    screen_pc pc(path::direct, 4);
    pc.s.settings.graphics_option = 1;
    kel::reserve_graphics_save_area(pc.s, pc.s.settings);
    kel::save_graphics_screen(pc.s);
    // This byte changes after the save. As no mode switch follows, the restore must keep it
    // instead of copying the older picture back.
    kel::poke_byte(0xB800, 0, 0xAB);
    // Mode sets made while preparing the machine must not be counted, as the last check expects
    // none from the restore.
    pc.m.reset_bios_calls();
    kel::restore_graphics_screen(pc.s);
    EXPECT_EQ(kel::peek_byte(0xB800, 0), 0xAB);
    EXPECT_EQ(pc.m.bios_calls(0x10, 0x00), 0u);
}

// With the option left at its default, the segment stays 0 and no extra paragraphs are asked for.
TEST(GraphicsSave, NoSaveAreaWithoutTheOption) {
    screen_pc pc;
    kel::reserve_graphics_save_area(pc.s, pc.s.settings);
    EXPECT_EQ(pc.s.video.graphics_save_segment, 0);
    EXPECT_EQ(pc.s.settings.extra_paragraphs, 0);
}

}  // namespace
}  // namespace screen_test
