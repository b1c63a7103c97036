// The colour keys of the screen-control menu: stepping a record, and the cells on
// screen that follow it at once, in colour and on a monochrome display.
#include <gtest/gtest.h>

#include <string>

#include "popup/key_reader.h"
#include "popup/screen_control.h"
#include "screen/colors.h"
#include "screen/cursor.h"
#include "screen/screen_access.h"
#include "tests/popup/menu_fixture.h"

namespace menus_test {
namespace {

// Judges colour changes by comparing pictures of the screen taken before and after a call. The
// expect helpers work out the wanted attribute of each of the 25 by 80 cells from the earlier
// picture, so a change in the wrong place fails just as a missing one does. Both take the window's
// rectangle plus row 24 as the region that follows a colour key. Tests that step a record open the
// pop-up first and then take the picture that later ones are held against.
bool same_rec(const kel::color_rec& a, const kel::color_rec& b) {
    return a.fg == b.fg && a.bg == b.bg && a.intensity == b.intensity;
}

std::string rec_text(const kel::color_rec& r) {
    return "{" + std::to_string(r.fg) + ", " + std::to_string(r.bg) + ", " + std::to_string(r.intensity) + "}";
}

// The far edges are excluded: column 31 with width 7 covers columns 31 to 37, and row 10 with
// height 2 covers rows 10 and 11.
bool in_rect(int row, int col, int r0, int c0, int width, int height) {
    return row >= r0 && row < r0 + height && col >= c0 && col < c0 + width;
}

// `after` is `before` with every cell of the window and of row 24 that showed `old`
// (blink aside) turned to `now`, blink kept; nothing else changed.
void expect_recoloured(const picture& before, const picture& after, const kel::window& w,
                       uint8_t old_attr, uint8_t new_attr) {
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) {
            uint8_t a = before.attr(r, c);
            bool region = r == 24 || in_rect(r, c, w.row, w.col, w.width, w.height);
            // Colours are compared without bit 7, and the cell's own bit 7 is put back. Going from
            // 0x18 to 0x12, a cell of 0x98 matches and must become 0x92, while any other colour in
            // the region must stay as it was.
            uint8_t want = region && (a & 0x7F) == (old_attr & 0x7F) ? uint8_t(new_attr | (a & 0x80)) : a;
            // A failed ASSERT leaves only this helper, so one wrong cell is reported instead of up
            // to 2000, and the calling test still goes on.
            ASSERT_EQ(after.attr(r, c), want) << "row " << r << " col " << c;
            ASSERT_EQ(after.ch(r, c), before.ch(r, c)) << "row " << r << " col " << c;
        }
    }
}

TEST(ChangeColor, UpTwiceInTheMainMenuGivesDarkGreyThenGreenOnBlue) {
    popup_pc pc;
    pc.open_popup();
    picture before = pc.now();
    // Makes sure a blinking cell is on screen, as otherwise the blink rule in expect_recoloured
    // would have nothing to prove here.
    ASSERT_EQ(before.attr(OWN_ROW, 58 + 3), BLINKING_MAIN);

    // The last argument picks the record, 0 for main and 1 for highlight. Foreground 7 wraps to 0
    // with intensity kept, so {0, 1, 1} packs as 0x10 | 0x08 | 0 = 0x18.
    kel::change_color(pc.k.screen, &pc.app, kel::keys::UP, 0);
    picture grey = pc.now();
    EXPECT_TRUE(same_rec(pc.app.main_colors, {0, 1, 1})) << rec_text(pc.app.main_colors);
    expect_recoloured(before, grey, *pc.app.window, MAIN, 0x18);

    // Blue on blue is refused, so the step lands on green.
    kel::change_color(pc.k.screen, &pc.app, kel::keys::UP, 0);
    EXPECT_TRUE(same_rec(pc.app.main_colors, {2, 1, 0})) << rec_text(pc.app.main_colors);
    // The second step is measured from `grey`, because the cells now carry 0x18 and no longer
    // MAIN.
    expect_recoloured(grey, pc.now(), *pc.app.window, 0x18, 0x12);
    EXPECT_TRUE(same_rec(pc.app.highlight_colors, {7, 0, 1}));
    EXPECT_EQ(pc.now().cursor_row, before.cursor_row);
    EXPECT_EQ(pc.now().cursor_col, before.cursor_col);
}

TEST(ChangeColor, EachKeyStepsItsFieldOfTheChosenRecord) {
    struct key_case {
        const char* name;
        int16_t key;
        int16_t which;
        // Both records as they must be after the key, so that a step leaking into the record not
        // chosen is caught.
        kel::color_rec main, highlight;
        uint8_t old_attr, new_attr;
    };
    // Up and Down step the foreground by one, Right and Left the background, wrapping between 0
    // and 7. Main's foreground 7 goes to 0 on Up, and highlight's background 0 goes to 7 on Left.
    // A combination that is refused is stepped over in the same direction.
    const key_case cases[] = {
        {"Up", kel::keys::UP, 0, {0, 1, 1}, {7, 0, 1}, MAIN, 0x18},
        {"'8'", '8', 0, {0, 1, 1}, {7, 0, 1}, MAIN, 0x18},
        {"Down", kel::keys::DOWN, 0, {6, 1, 1}, {7, 0, 1}, MAIN, 0x1E},
        {"'2'", '2', 0, {6, 1, 1}, {7, 0, 1}, MAIN, 0x1E},
        {"Right", kel::keys::RIGHT, 0, {7, 2, 1}, {7, 0, 1}, MAIN, 0x2F},
        {"'6'", '6', 0, {7, 2, 1}, {7, 0, 1}, MAIN, 0x2F},
        // Black would make main look like highlight: on to light grey.
        {"Left", kel::keys::LEFT, 0, {7, 7, 1}, {7, 0, 1}, MAIN, 0x7F},
        {"'4'", '4', 0, {7, 7, 1}, {7, 0, 1}, MAIN, 0x7F},
        // Black on black is refused; passing black turns intensity off.
        {"highlight Up", kel::keys::UP, 1, {7, 1, 1}, {1, 0, 0}, HIGHLIGHT, 0x01},
        {"highlight Down", kel::keys::DOWN, 1, {7, 1, 1}, {6, 0, 1}, HIGHLIGHT, 0x0E},
        // Blue would make highlight look like main.
        {"highlight Right", kel::keys::RIGHT, 1, {7, 1, 1}, {7, 2, 1}, HIGHLIGHT, 0x2F},
        {"highlight Left", kel::keys::LEFT, 1, {7, 1, 1}, {7, 7, 1}, HIGHLIGHT, 0x7F},
    };
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.name);
        popup_pc pc;
        pc.open_popup();
        picture before = pc.now();
        kel::change_color(pc.k.screen, &pc.app, c.key, c.which);
        EXPECT_TRUE(same_rec(pc.app.main_colors, c.main)) << rec_text(pc.app.main_colors);
        EXPECT_TRUE(same_rec(pc.app.highlight_colors, c.highlight)) << rec_text(pc.app.highlight_colors);
        // The attribute left in force is that of the record just changed, even when that is the
        // highlight record.
        EXPECT_EQ(pc.k.screen.colors._vidattr, c.new_attr);
        expect_recoloured(before, pc.now(), *pc.app.window, c.old_attr, c.new_attr);
    }
}

TEST(ChangeColor, OtherKeysChangeNothing) {
    for (int16_t key : {int16_t('x'), int16_t('5'), kel::keys::HOME, kel::keys::PG_DN, kel::keys::F1}) {
        SCOPED_TRACE(key);
        popup_pc pc;
        pc.open_popup();
        picture before = pc.now();
        uint8_t attr = pc.k.screen.colors._vidattr;
        kel::change_color(pc.k.screen, &pc.app, key, 0);
        EXPECT_EQ(difference(before, pc.now()), "");
        EXPECT_TRUE(same_rec(pc.app.main_colors, {7, 1, 1}));
        EXPECT_TRUE(same_rec(pc.app.highlight_colors, {7, 0, 1}));
        EXPECT_EQ(pc.k.screen.colors._vidattr, attr);
    }
}

TEST(RecolorCells, OnlyCellsOfTheOldAttributeChangeAndBlinkingOnesKeepBlinking) {
    // Eight cells for columns 30 to 37. Main appears plain, blinking and at both ends; the colours
    // between must survive, among them 0x1E and 0x9E, the same near miss without and with blink.
    const uint8_t row_attrs[] = {MAIN, BLINKING_MAIN, HIGHLIGHT, 0x1E, 0x8F, 0x3F, 0x9E, MAIN};
    const uint8_t want_attrs[] = {0x2E, 0xAE, HIGHLIGHT, 0x1E, 0x8F, 0x3F, 0x9E, 0x2E};
    for (path p : {path::bios, path::direct}) {
        // The old attribute is matched with its blink bit cleared.
        for (uint8_t old_attr : {MAIN, BLINKING_MAIN}) {
            SCOPED_TRACE(std::string(p == path::bios ? "BIOS " : "direct ") + std::to_string(old_attr));
            popup_pc pc(p);
            for (int r = 0; r < 2; ++r)
                for (int i = 0; i < 8; ++i) {
                    // Written straight into text memory, two bytes a cell with the character
                    // first: row 10, column 30 is at (10 * 80 + 30) * 2 = 1660 and its attribute
                    // at 1661.
                    pc.m.byte_at(0xB800, uint16_t(((10 + r) * 80 + 30 + i) * 2)) = uint8_t('a' + i);
                    pc.m.byte_at(0xB800, uint16_t(((10 + r) * 80 + 30 + i) * 2 + 1)) = row_attrs[i];
                }
            picture before = pc.now();
            // A value found in neither table, so recolor_cells leaving one of its own attributes
            // in force would show below.
            pc.k.screen.colors._vidattr = 0x47;
            // One column short on the left: the cell at column 30 keeps its colour.
            kel::recolor_cells(pc.k.screen, 10, 31, 7, 2, old_attr, 0x2E);
            picture after = pc.now();
            for (int r = 0; r < 25; ++r)
                for (int c = 0; c < 80; ++c) {
                    bool inside = in_rect(r, c, 10, 31, 7, 2);
                    // Inside the rectangle c - 30 runs from 1 to 7. Entry 0 is not consulted,
                    // since column 30 lies outside and must match the earlier picture.
                    uint8_t want = inside ? want_attrs[c - 30] : before.attr(r, c);
                    ASSERT_EQ(after.attr(r, c), want) << r << "," << c;
                    ASSERT_EQ(after.ch(r, c), before.ch(r, c)) << r << "," << c;
                }
            EXPECT_EQ(pc.k.screen.colors._vidattr, 0x47);
            // The cursor is expected on the first cell of the rectangle, the row and column passed
            // in.
            EXPECT_EQ(after.cursor_row, 10);
            EXPECT_EQ(after.cursor_col, 31);
        }
    }
}

// On a monochrome display each cell turns between normal and reverse video.
uint8_t inverted(uint8_t a) {
    // Any nonzero foreground counts as normal video, and the blink and intensity bits are carried
    // over. So 0x0F gives 0x78, 0x78 gives 0x0F and 0x8F gives 0xF8. Inverting twice does not
    // restore every value: 0x1E goes to 0x78 and then to 0x0F.
    uint8_t fg = (a & 0x07) != 0 ? 0 : 7;
    uint8_t bg = fg == 0 ? 7 : 0;
    return uint8_t((a & 0x88) | (bg << 4) | fg);
}

void expect_inverted(const picture& before, const picture& after, const kel::window& w) {
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) {
            bool region = r == 24 || in_rect(r, c, w.row, w.col, w.width, w.height);
            uint8_t a = before.attr(r, c);
            // No old attribute is matched here: each cell of the region must flip, whichever
            // record it was drawn with.
            ASSERT_EQ(after.attr(r, c), region ? inverted(a) : a) << r << "," << c;
            ASSERT_EQ(after.ch(r, c), before.ch(r, c)) << r << "," << c;
        }
}

TEST(MonoColors, AnyColourKeySwapsNormalAndReverseVideoOnScreenAndInTheRecords) {
    for (int16_t key : {kel::keys::UP, kel::keys::DOWN, kel::keys::LEFT, kel::keys::RIGHT,
                        int16_t('8'), int16_t('2'), int16_t('4'), int16_t('6')}) {
        // The chosen record makes no difference on this display, as both values must swap both
        // records.
        for (int16_t which : {0, 1}) {
            SCOPED_TRACE(std::to_string(key) + " which " + std::to_string(which));
            popup_pc pc(path::direct, 7);
            // The expectations below hold only for a monochrome display, so the test stops here if
            // the fixture did not give one.
            ASSERT_EQ(pc.k.screen.colors.mono_attrs, 1);
            pc.open_popup();
            // Normalised when the pop-up opened: main normal, highlight reverse.
            ASSERT_TRUE(same_rec(pc.app.main_colors, {7, 0, 1}));
            ASSERT_TRUE(same_rec(pc.app.highlight_colors, {0, 7, 1}));
            picture before = pc.now();
            // The records pack as in colour: {7, 0, 1} is 0x0F and {0, 7, 1} is 0x78. The blinking
            // cell has bit 7 on top, 0x8F.
            ASSERT_EQ(before.attr(1, 60), 0x0F);
            ASSERT_EQ(before.attr(HIGHLIGHT_ROW, 60), 0x78);
            ASSERT_EQ(before.attr(OWN_ROW, 61), 0x8F);

            kel::change_color(pc.k.screen, &pc.app, key, which);
            picture swapped = pc.now();
            expect_inverted(before, swapped, *pc.app.window);
            EXPECT_EQ(swapped.attr(1, 60), 0x78);              // main text now reverse
            EXPECT_EQ(swapped.attr(HIGHLIGHT_ROW, 60), 0x0F);  // highlight now normal
            EXPECT_EQ(swapped.attr(OWN_ROW, 61), 0xF8);        // still blinking
            EXPECT_EQ(swapped.cursor_row, before.cursor_row);
            EXPECT_EQ(swapped.cursor_col, before.cursor_col);
            // The foreground alone tells normal from reverse here; background and intensity are
            // covered by the attributes checked next.
            EXPECT_EQ(pc.app.main_colors.fg, 0);
            EXPECT_EQ(pc.app.highlight_colors.fg, 7);
            // The records, applied again, draw as the screen now shows them.
            kel::use_main_colors(pc.k.screen, &pc.app);
            EXPECT_EQ(pc.k.screen.colors._vidattr, 0x78);
            kel::use_highlight_colors(pc.k.screen, &pc.app);
            EXPECT_EQ(pc.k.screen.colors._vidattr, 0x0F);

            kel::change_color(pc.k.screen, &pc.app, key, which);
            picture back = pc.now();
            expect_inverted(swapped, back, *pc.app.window);
            EXPECT_EQ(back.text(24, 0, 80), before.text(24, 0, 80));
            // Compared with the first picture, not just with `swapped`, because two inversions
            // bring back only colours that were plain normal or reverse video to begin with.
            for (int c = 0; c < 80; ++c) EXPECT_EQ(back.attr(24, c), before.attr(24, c)) << c;
            EXPECT_EQ(pc.app.main_colors.fg, 7);
            EXPECT_EQ(pc.app.highlight_colors.fg, 0);
        }
    }
}

TEST(MonoColors, InvertingIsOnlyForMonochromeDisplays) {
    popup_pc pc;
    pc.open_popup();
    picture before = pc.now();
    // All 25 rows are offered, the bottom line included, and a colour display must still keep each
    // cell.
    kel::invert_mono_cells(pc.k.screen, 0, 0, 80, 25);
    EXPECT_EQ(difference(before, pc.now()), "");
}

}  // namespace
}  // namespace menus_test
