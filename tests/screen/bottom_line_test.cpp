// The standard bottom line and the help bottom line: their exact text, where the
// banner lands, and their colours.
#include <gtest/gtest.h>

#include <cstring>

#include "screen/bottom_line.h"
#include "tests/screen/screen_fixture.h"
#include "tests/support/screen_dump.h"

namespace screen_test {
namespace {

const uint8_t MAIN = 0x1F;       // bright white on blue
const uint8_t HIGHLIGHT = 0x0F;  // bright white on black

// A count of zero or less gives an empty string.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Row 24 is the last of 25 rows counted from zero, and all 80 cells are read, so stray characters
// anywhere on the line fail the comparison.
std::string bottom_text(screen_pc& pc) { return pc::screen_cells_text(pc.m, 24, 0, 80); }

// Gives two hex digits per cell, the form in which the screen dump holds a row's attributes. The
// buffer has room for just those two digits and the terminator.
std::string attr_run(uint8_t attr, int n) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", attr);
    return repeat(hex, n);
}

TEST(BottomLine, TheStatusLineCentresTheBanner) {
    struct banner_case {
        std::string banner;
        int first_col;
    };
    // The banner is centred in the 54 columns from 13 to 66, so its first column is 13 + (54 - n)
    // / 2 rounded down. For "odd" that is 13 + 25 = 38, with the spare space on the right.
    const banner_case cases[] = {
        {std::string(54, 'B'), 13},
        {"0123456789", 35},
        {"Kelvane Dictionary", 31},
        {"", 40},
        {"odd", 38},
    };
    for (const banner_case& c : cases) {
        SCOPED_TRACE(c.banner);
        screen_pc pc;
        pc.make_app_current();
        std::strcpy(pc.s.windows.banner_text, c.banner.c_str());
        kel::draw_status_line(pc.s, pc.chain);
        int n = int(c.banner.size());
        // Each fixed end is 13 cells wide. A ten-character banner at column 35 has 35 - 13 = 22
        // spaces before it and 67 - 35 - 10 = 22 after it.
        std::string want = "F1 for Help │" + std::string(size_t(c.first_col - 13), ' ') + c.banner +
                           std::string(size_t(67 - c.first_col - n), ' ') + "│ ESC to Quit";
        EXPECT_EQ(bottom_text(pc), want);
        EXPECT_EQ(pc::dump_screen(pc.m).attrs[24],
                  attr_run(HIGHLIGHT, 13) + attr_run(MAIN, 54) + attr_run(HIGHLIGHT, 13));
    }
}

TEST(BottomLine, TheDefaultBannerNamesTheProgram) {
    screen_pc pc;
    EXPECT_STREQ(pc.s.windows.banner_text, "Kelvane Dictionary");
}

// The line is drawn in both colour records, so drawing must put back the selection it found, both
// the flag and the current attribute.
TEST(BottomLine, TheStatusLineKeepsTheColourSelectionInForce) {
    for (uint16_t highlight : {0, 1}) {
        SCOPED_TRACE(highlight);
        screen_pc pc;
        pc.make_app_current();
        pc.app.highlight_on = highlight;
        kel::draw_status_line(pc.s, pc.chain);
        EXPECT_EQ(pc.app.highlight_on, highlight);
        EXPECT_EQ(pc.s.colors._vidattr, highlight ? HIGHLIGHT : MAIN);
    }
}

TEST(BottomLine, TheHelpLine) {
    for (bool through_status_line : {false, true}) {
        SCOPED_TRACE(through_status_line ? "draw_status_line in help" : "draw_help_line");
        screen_pc pc;
        pc.make_app_current();
        pc.chain.help_title = "Scrivlet's Dictionary";
        // With this flag set, draw_status_line must give the same line as a direct call to
        // draw_help_line.
        pc.chain.in_help = through_status_line;
        if (through_status_line)
            kel::draw_status_line(pc.s, pc.chain);
        else
            kel::draw_help_line(pc.s, pc.chain);
        std::string want = "Scrivlet's Dictionary Help ->  ↑ - Previous Page  ↓ - Next Page  ESC - Quit";
        EXPECT_EQ(bottom_text(pc), want + "     ");
        // The runs add up to 80 cells. The first is the 21-character title plus the 8 of " Help
        // ->", so it changes with the title's length, and the last 12 are " - Quit" and five
        // trailing spaces.
        EXPECT_EQ(pc::dump_screen(pc.m).attrs[24],
                  attr_run(HIGHLIGHT, 29) + attr_run(MAIN, 2) + attr_run(HIGHLIGHT, 1) +
                      attr_run(MAIN, 18) + attr_run(HIGHLIGHT, 1) + attr_run(MAIN, 14) +
                      attr_run(HIGHLIGHT, 3) + attr_run(MAIN, 12));
    }
}

}  // namespace
}  // namespace screen_test
