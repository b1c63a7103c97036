/*
 * Sets up an emulated PC with a pop-up already open, runs the pop-up key reader over scripted keys
 * and turns video memory into values a test can compare. A test constructs popup_pc, calls
 * open_popup and then read; during read the host records the screen at each wait for a key. The
 * free functions then build the rows a test expects or reduce two pictures to one readable
 * difference.
 */
#include "tests/popup/menu_fixture.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "popup/key_reader.h"
#include "screen/bottom_line.h"
#include "screen/colors.h"
#include "screen/cursor.h"
#include "screen/draw.h"
#include "screen/frame_styles.h"
#include "screen/video_detect.h"
#include "screen/video_mode.h"
#include "screen/windows.h"

namespace menus_test {

std::string picture::text(int row, int col, int count) const {
    std::string out;
    for (int i = 0; i < count; ++i) out += pc::cp437_glyph(ch(row, col + i));
    return out;
}

picture take_picture(pc::machine& m) {
    // Mode 7 is monochrome text, whose buffer lies in another segment, so the BIOS's own mode byte
    // decides where to read.
    uint16_t seg = m.byte_at(pc::BIOS_DATA_SEG, pc::BDA_VIDEO_MODE) == 7 ? kel::MONO_TEXT_SEGMENT : kel::COLOR_TEXT_SEGMENT;
    picture p;
    p.bytes.resize(4000);
    for (uint16_t i = 0; i < 4000; ++i) p.bytes[i] = m.byte_at(seg, i);
    // The cell bytes do not hold the cursor, so it comes from the dump.
    pc::screen_dump d = pc::dump_screen(m);
    p.cursor_row = d.cursor_row;
    p.cursor_col = d.cursor_col;
    return p;
}

std::string difference(const picture& a, const picture& b) {
    char text[80];
    // Moves a cell (two bytes) at a time and stays inside the shorter picture; a default-made
    // picture has no bytes, so only its cursor is compared.
    for (size_t i = 0; i + 1 < a.bytes.size() && i + 1 < b.bytes.size(); i += 2) {
        if (a.bytes[i] == b.bytes[i] && a.bytes[i + 1] == b.bytes[i + 1]) continue;
        // A row is 160 bytes: i = 3316 gives row 20 and, from the remaining 116 bytes, column 58.
        std::snprintf(text, sizeof text, "row %zu col %zu: %02X%02X != %02X%02X", i / 160,
                      i % 160 / 2, a.bytes[i], a.bytes[i + 1], b.bytes[i], b.bytes[i + 1]);
        return text;
    }
    if (a.cursor_row != b.cursor_row || a.cursor_col != b.cursor_col) {
        std::snprintf(text, sizeof text, "cursor (%d, %d) != (%d, %d)", a.cursor_row,
                      a.cursor_col, b.cursor_row, b.cursor_col);
        return text;
    }
    return "";
}

void snapshot_host::wait_for_key(pc::machine& m) {
    // Both records come before the base class handles the wait, so they show what the previous key
    // led to, and the two vectors share their indices.
    at_wait.push_back(take_picture(m));
    dumps.push_back(pc::dump_screen(m));
    test_host::wait_for_key(m);
}

popup_pc::popup_pc(path p, uint16_t mode) : m(host) {
    // The kernel calls below are given no machine, so the current one must be set before them.
    pc::set_current(&m);
    k.screen.settings.bios_mode = p == path::bios;
    if (mode != 3) kel::set_video_mode(k.screen, mode);
    // Detection follows any mode change, so the screen state describes the mode in force.
    kel::detect_video(k.screen);
}

// This body runs before m is destroyed, so the current-machine pointer is cleared while m still
// exists.
popup_pc::~popup_pc() { pc::set_current(nullptr); }

void popup_pc::open_popup(int16_t row, int16_t col) {
    kel::screen_state& s = k.screen;
    // A background of varied cells, with a few in the dictionary's main colours.
    uint16_t seg = s.video.video_segment;
    // Letters repeat every 26 cells and attributes every 7, so a pair recurs only after 182 cells
    // and a misplaced restore shows.
    for (uint16_t i = 0; i < 2000; ++i) {
        m.byte_at(seg, uint16_t(i * 2)) = uint8_t('A' + i % 26);
        m.byte_at(seg, uint16_t(i * 2 + 1)) = uint8_t(0x20 + i % 7);
    }
    for (uint16_t c = 0; c < 10; ++c) m.byte_at(seg, uint16_t((STRAY_ROW * 80 + c) * 2 + 1)) = MAIN;
    kel::set_cursor(s, 12, 5);
    // Taken after the cursor is placed and before a window opens, so it also holds the cursor
    // position to be restored.
    background = now();

    app.name = "Scrivlet's Dictionary";
    app.hotkey = 1025;
    app.hotkey_label = "Alt-P";
    app.main_colors = kel::color_rec{7, 1, 1};
    app.highlight_colors = kel::color_rec{7, 0, 1};
    app.win_row = row;
    app.win_col = col;
    app.win_width = 22;
    app.win_height = 15;
    app.help_lines = dictionary_help;
    app.help_count = DICTIONARY_HELP_COUNT;
    k.apps.apps[0] = &app;
    k.apps.app_count = 1;

    k.activation.help_window = kel::create_window(s, 0, 38, 42, 18);
    k.activation.help_window->movable = 1;
    app.window = kel::create_window(s, row, col, 22, 15);
    app.window->movable = 1;

    // As activation leaves a pop-up: open, its colours in force, its bottom line.
    app.active = 1;
    k.chain.popup_depth = 1;
    k.chain.current_app = &app;
    kel::open_window(s, app.window);
    kel::prepare_app_colors(s, &app);
    kel::draw_status_line(s, k.chain);

    kel::use_main_colors(s, &app);
    uint8_t main_attr = s.colors._vidattr;
    kel::fill_window(s, ' ');
    kel::frame_window(s, kel::FRAME_DOUBLE);
    kel::window_goto(s, 1, 2);
    kel::write_string(s, "Word:");
    kel::use_highlight_colors(s, &app);
    kel::window_goto(s, HIGHLIGHT_ROW, 2);
    kel::write_string(s, "HIGHLIGHT");
    s.colors._vidattr = OWN_COLOUR;
    kel::window_goto(s, OWN_ROW, 2);
    kel::write_string(s, "*");
    // Adds the blink bit to the main attribute: 0x1F | 0x80 = 0x9F, which is BLINKING_MAIN.
    s.colors._vidattr = uint8_t(main_attr | 0x80);
    kel::write_string(s, "b");
    kel::use_main_colors(s, &app);
    kel::window_goto(s, 1, 8);
}

int16_t popup_pc::read(const std::vector<uint16_t>& keys) {
    // The script and both records start afresh, so at_wait[0] belongs to the first key of this
    // call.
    host.keys = keys;
    host.next_key = 0;
    host.at_wait.clear();
    host.dumps.clear();
    int16_t code = kel::read_key(k);
    EXPECT_EQ(host.next_key, keys.size()) << "keys left unread";
    return code;
}

line_picture expected_line(const std::vector<segment>& segments, uint8_t main, uint8_t highlight) {
    std::string text;
    std::string attrs;
    int cells = 0;
    char hex[3];
    for (const segment& s : segments) {
        for (char c : s.text) {
            // The cast keeps characters above 127 from turning negative, and cells are counted
            // apart because a glyph may take several UTF-8 bytes.
            text += pc::cp437_glyph(uint8_t(c));
            std::snprintf(hex, sizeof hex, "%02X", s.highlight ? highlight : main);
            attrs += hex;
            ++cells;
        }
    }
    std::snprintf(hex, sizeof hex, "%02X", main);
    for (; cells < 80; ++cells) attrs += hex;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return line_picture{text, attrs};
}

line_picture bottom_line_of(const pc::screen_dump& d) { return line_picture{d.lines[24], d.attrs[24]}; }

std::vector<std::string> help_window_text(const picture& p, int row, int col) {
    std::vector<std::string> rows;
    for (int r = 0; r < 18; ++r) rows.push_back(p.text(row + r, col, 42));
    return rows;
}

std::vector<std::string> framed_help_page(int first, int last) {
    std::string edge;
    for (int i = 0; i < 40; ++i) edge += "═";
    std::vector<std::string> rows{"╔" + edge + "╗"};
    for (int r = 0; r < 16; ++r) {
        std::string text = first + r <= last ? dictionary_help[first + r] : "";
        // Text must be at most 40 bytes, one per column; a longer line would wrap the unsigned
        // subtraction.
        rows.push_back("║" + text + std::string(40 - text.size(), ' ') + "║");
    }
    rows.push_back("╚" + edge + "╝");
    return rows;
}

}  // namespace menus_test
