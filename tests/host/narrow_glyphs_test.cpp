// Glyphs for a terminal that is not UTF-8: frames and rules as line drawing, ASCII as
// itself, and nothing the PC shows turned into a blank.
#include "host/terminal/narrow_glyphs.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(NarrowGlyphs, EveryGlyphThePcShowsHasAStandIn) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int b = 0; b < 256; ++b) {
        narrow_glyph g = narrow_glyph_of(uint8_t(b));
        bool pc_blank = b == 0x00 || b == 0x20 || b == 0xFF;
        EXPECT_EQ(g.ascii == ' ', pc_blank) << std::hex << b;
        EXPECT_TRUE(g.ascii >= 0x20 && g.ascii < 0x7F) << std::hex << b;
        if (b >= 0x20 && b < 0x7F) {
            EXPECT_EQ(g.ascii, char(b));
        }
    }
}

// Double and single frames share one set of pieces, so 0xC9 and 0xDA both expect ulcorner. The
// letters at the end expect none, which catches text turned into line drawing.
TEST(NarrowGlyphs, FramesRulesAndArrowsAreLineDrawing) {
    const struct {
        uint8_t cp437;
        line_drawing line;
    } cases[] = {
        {0xC9, line_drawing::ulcorner}, {0xBB, line_drawing::urcorner}, {0xC8, line_drawing::llcorner},
        {0xBC, line_drawing::lrcorner}, {0xCD, line_drawing::hline},    {0xBA, line_drawing::vline},
        {0xDA, line_drawing::ulcorner}, {0xC4, line_drawing::hline},    {0xB3, line_drawing::vline},
        {0xC5, line_drawing::plus},     {0xCC, line_drawing::ltee},     {0xB9, line_drawing::rtee},
        {0x18, line_drawing::uarrow},   {0x19, line_drawing::darrow},   {0x1E, line_drawing::uarrow},
        {0x1F, line_drawing::darrow},   {0xDB, line_drawing::block},    {0xB1, line_drawing::ckboard},
        {'A', line_drawing::none},      {0x82, line_drawing::none},
    };
    // Without the cast to int a failure would print the byte as a character, not as a hex number.
    for (const auto& c : cases) EXPECT_EQ(narrow_glyph_of(c.cp437).line, c.line) << std::hex << int(c.cp437);
    EXPECT_EQ(narrow_glyph_of(0x82).ascii, 'e');  // é
    EXPECT_EQ(narrow_glyph_of(0x9A).ascii, 'U');  // Ü
}

}  // namespace
}  // namespace host
