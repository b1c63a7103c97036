// A pop-up open on the emulated PC as the kernel leaves it for an application: the
// dictionary's record current with its window drawn over a patterned screen, the
// help window made, and a host that keeps a picture of the screen at every wait for
// a key, so a scripted run can be looked at between its keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dictapp/dict_app.h"
#include "pc/machine.h"
#include "resident/kernel_state.h"
#include "tests/support/screen_dump.h"
#include "tests/support/test_host.h"

namespace menus_test {

// Key words as the BIOS keyboard read returns them.
namespace key {
const uint16_t ESC = 0x011B;
const uint16_t ALT_P = 0x1900;
const uint16_t ALT_S = 0x1F00;
const uint16_t ALT_T = 0x1400;
const uint16_t F1 = 0x3B00;
const uint16_t F2 = 0x3C00;
const uint16_t F3 = 0x3D00;
const uint16_t HOME = 0x4700;
const uint16_t UP = 0x4800;
const uint16_t PG_UP = 0x4900;
const uint16_t LEFT = 0x4B00;
const uint16_t RIGHT = 0x4D00;
const uint16_t END = 0x4F00;
const uint16_t DOWN = 0x5000;
const uint16_t PG_DN = 0x5100;
// An ordinary key: its character, scan code 0 (as the keypad digits are tested).
inline uint16_t ch(char c) { return uint16_t(uint8_t(c)); }
}  // namespace key

// The dictionary's own help table: two pages, the first ending in "More...".
inline const char* const* const dictionary_help = kel::dict_help_lines;
const int DICTIONARY_HELP_COUNT = kel::DICT_HELP_COUNT;

// The screen: every cell's character and attribute, and the BIOS cursor.
struct picture {
    std::vector<uint8_t> bytes;  // 4000: character, attribute per cell
    int cursor_row = 0;
    int cursor_col = 0;
    uint8_t ch(int row, int col) const { return bytes[size_t((row * 80 + col) * 2)]; }
    uint8_t attr(int row, int col) const { return bytes[size_t((row * 80 + col) * 2 + 1)]; }
    // `count` cells from (row, col) as UTF-8, blanks kept.
    std::string text(int row, int col, int count) const;
    bool operator==(const picture&) const = default;
};

picture take_picture(pc::machine& m);

// The first cell where two pictures differ, or the cursor, or "".
std::string difference(const picture& a, const picture& b);

struct snapshot_host : pc::test_host {
    std::vector<picture> at_wait;  // at_wait[i]: the screen when key i was waited for
    std::vector<pc::screen_dump> dumps;
    void wait_for_key(pc::machine& m) override;
};

enum class path { bios, direct };

const uint8_t MAIN = 0x1F;        // the dictionary's bright white on blue
const uint8_t HIGHLIGHT = 0x0F;   // its bright white on black
const uint8_t HELP_MAIN = 0x5F;   // the help pages' bright white on magenta
const uint8_t HELP_HIGH = 0x0E;   // their yellow on black
const uint8_t OWN_COLOUR = 0x4E;  // a colour the application draws with itself
const uint8_t BLINKING_MAIN = 0x9F;

// Where the fixture drew inside the pop-up's window (window-relative).
const int HIGHLIGHT_ROW = 3;  // "HIGHLIGHT" at column 2, in the highlight colours
const int OWN_ROW = 5;        // at column 2 a cell in OWN_COLOUR, at 3 a blinking main one
// Cells outside every window drawn in the main colours, which no menu may touch.
const int STRAY_ROW = 20;

struct popup_pc {
    snapshot_host host;
    pc::machine m;
    kel::kernel_state k;
    kel::popup_app app{};
    picture background;  // the screen before the pop-up opened

    explicit popup_pc(path p = path::direct, uint16_t mode = 3);
    ~popup_pc();
    popup_pc(const popup_pc&) = delete;
    popup_pc& operator=(const popup_pc&) = delete;

    // The dictionary (22 x 15, hotkey Alt-P) open at (row, col) over the pattern, as
    // activation leaves it, with its contents drawn and the cursor at window (1, 8).
    void open_popup(int16_t row = 0, int16_t col = 58);
    // read_key over the scripted keys; every key must be used.
    int16_t read(const std::vector<uint16_t>& keys);
    picture now() { return take_picture(m); }
};

// A bottom-line text and whether it is drawn in the highlight colours.
struct segment {
    std::string text;
    bool highlight;
};

// Row 24 as a dump shows it: the text (trailing blanks dropped) and the attributes of
// all 80 cells, the rest of the row blank in the main colours.
struct line_picture {
    std::string text;
    std::string attrs;
    bool operator==(const line_picture&) const = default;
};
line_picture expected_line(const std::vector<segment>& segments, uint8_t main, uint8_t highlight);
line_picture bottom_line_of(const pc::screen_dump& d);

// The 18 rows of a 42-column help window at (row, col) of a picture, and the framed
// page of the dictionary's help lines first ... last as they should show there.
std::vector<std::string> help_window_text(const picture& p, int row, int col);
std::vector<std::string> framed_help_page(int first, int last);

}  // namespace menus_test
