// Scripted keys inside an open pop-up: what the key reader returns, and the help
// pages and the screen-control menu it runs on the way, looked at between the keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "popup/key_reader.h"
#include "resident/activation.h"
#include "screen/colors.h"
#include "screen/windows.h"
#include "tests/popup/menu_fixture.h"

namespace menus_test {
namespace {

// Labels the drawing path in failure messages, since several tests run the same table once per
// path.
const char* path_name(path p) { return p == path::bios ? "BIOS" : "direct"; }

// Takes the first list by value, so the const case tables are left as they are. The tests use it
// to add the closing 'a', or first the keys that leave a menu and then the 'a'.
std::vector<uint16_t> then(std::vector<uint16_t> keys, const std::vector<uint16_t>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// The pieces are joined in order, and the flag picks the highlight or the main colour. The colours
// themselves are passed to expected_line separately, so this one table serves both the pop-up's
// menu and the same menu over a help page.
const std::vector<segment> MENU_LINE = {
    {"F1", true},  {" - Move Window  ", false},      {"F2", true},  {" - Main Color  ", false},
    {"F3", true},  {" - Highlight Color  ", false}, {"ESC", true}, {" - Quit", false},
};

const std::vector<segment> MOVE_LINE = {
    {"Move Window ->", true},
    {"  Use arrow keys to move window, Press ", false},
    {"ESC", true},
    {" when done", false},
};

// The two colour menus differ only in the title, so one builder covers both: "Main" after F2 and
// "Highlight" after F3.
std::vector<segment> colour_line(const std::string& title) {
    return {{"Change " + title + " Color ->", true},
            {"  ", false},
            {"\x18\x19", true},
            {" - Foreground  ", false},
            {"\x1B\x1A", true},
            {" - Background  ", false},
            {"ESC", true},
            {" - Quit", false}};
}

const std::vector<segment> HELP_LINE = {
    {"Scrivlet's Dictionary Help ->", true},
    {"  ", false},
    {"\x18", true},
    {" - Previous Page  ", false},
    {"\x19", true},
    {" - Next Page  ", false},
    {"ESC", true},
    {" - Quit", false},
};

TEST(KeyReader, OtherKeysAreReturnedAsKeyCodesAndLeftForTheDispatcher) {
    // A key word with a character in its low byte gives that character as the code, and only the
    // low byte is kept as the last key word: 0x1E61 gives 'a' and 0x0061. With a zero low byte the
    // code is 1000 plus the scan code and the whole word is kept: 0x4800 has scan code 72, so the
    // code is 1072.
    struct key_case {
        uint16_t key_word;
        int16_t code;
        uint16_t last_key_word;
    };
    const key_case cases[] = {
        {0x1E61, 'a', 0x0061},     // the scan code of an ordinary key is dropped
        {0x0061, 'a', 0x0061},
        {0x1C0D, 13, 0x000D},
        {0x4838, '8', 0x0038},     // a keypad digit stays a digit
        {key::UP, 1072, 0x4800},
        {key::F2, 1060, 0x3C00},   // the menu keys mean nothing outside the menu
        {key::ALT_P, 1025, 0x1900},  // the open application's own hotkey
    };
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.key_word);
        // A new machine for each case, so a last key word left by one case cannot satisfy the
        // check of the next.
        popup_pc pc;
        pc.open_popup();
        picture before = pc.now();
        EXPECT_EQ(pc.read({c.key_word}), c.code);
        EXPECT_EQ(pc.k.chain.last_key_word, c.last_key_word);
        // Returning a key must neither draw nor move the cursor, and the pop-up must still count
        // as open at depth 1.
        EXPECT_EQ(difference(before, pc.now()), "");
        EXPECT_EQ(pc.k.chain.popup_depth, 1);
    }
}

TEST(KeyReader, F1ShowsTheHelpAndEscOrF1CloseItRestoringThePopUp) {
    struct help_case {
        const char* name;
        std::vector<uint16_t> keys;
        uint16_t highlight_on;
    };
    const help_case cases[] = {
        {"ESC", {key::F1, key::ESC}, 0},
        {"F1", {key::F1, key::F1}, 0},
        {"ESC on page 2", {key::F1, key::DOWN, key::ESC}, 0},
        {"F1 with the highlight colours in force", {key::F1, key::F1}, 1},
        {"ESC with the highlight colours in force", {key::F1, key::DOWN, key::UP, key::ESC}, 1},
    };
    for (path p : {path::bios, path::direct}) {
        for (const help_case& c : cases) {
            SCOPED_TRACE(std::string(path_name(p)) + ": " + c.name);
            popup_pc pc(p);
            pc.open_popup();
            // Switches the current attribute before it is noted below. The help must then show its
            // own colours and put this attribute back on closing, not simply fall back to the main
            // colours.
            if (c.highlight_on) kel::use_highlight_colors(pc.k.screen, &pc.app);
            uint8_t attr = pc.k.screen.colors._vidattr;
            picture before = pc.now();

            // The help keys are used up inside the reader, so a single call runs through them and
            // returns at the 'a'. Had F1 or ESC been handed back to the application, the result
            // would differ.
            EXPECT_EQ(pc.read(then(c.keys, {key::ch('a')})), 'a');

            // Pictures are numbered by the key being waited for, so number 1 is the screen after
            // F1 was handled and before the second key was taken.
            picture help = pc.host.at_wait[1];
            EXPECT_EQ(help_window_text(help, 0, 38), framed_help_page(0, 13));
            // The 42-column help window starts at column 38 and so ends at the right edge. Row 1,
            // column 39 is the first cell inside its frame, where the cursor also rests.
            EXPECT_EQ(help.attr(1, 39), HELP_MAIN);
            EXPECT_EQ(bottom_line_of(pc.host.dumps[1]), expected_line(HELP_LINE, HELP_MAIN, HELP_HIGH));
            EXPECT_EQ(help.cursor_row, 1);
            EXPECT_EQ(help.cursor_col, 39);

            // The last picture was taken while waiting for the 'a', so the pop-up must already be
            // restored by then, not just by the time the reader returns.
            EXPECT_EQ(difference(before, pc.host.at_wait.back()), "");
            EXPECT_EQ(difference(before, pc.now()), "");
            EXPECT_EQ(pc.k.screen.colors._vidattr, attr);
            EXPECT_EQ(pc.app.highlight_on, c.highlight_on);
            EXPECT_EQ(pc.k.chain.current_app, &pc.app);
            EXPECT_EQ(pc.k.chain.in_help, 0);
            EXPECT_EQ(pc.k.screen.windows.current_window, pc.app.window);
        }
    }
}

TEST(KeyReader, TheArrowKeysAndKeypadDigitsTurnTheHelpPages) {
    popup_pc pc;
    pc.open_popup();
    pc.read({key::F1, key::DOWN, key::DOWN, key::UP, key::UP, key::ch('2'), key::ch('8'), key::ESC,
             key::ch('a')});
    // Entry 0 is a filler, since no help is open before F1. The second Down leaves page 2 showing
    // and the second Up leaves page 1, so the pages do not wrap round at either end. The digits 2
    // and 8 then turn the page as Down and Up do.
    const int page_at_wait[] = {0, 1, 2, 2, 1, 1, 2, 1};  // before each key from the second on
    for (int i = 1; i < 8; ++i) {
        SCOPED_TRACE("before key " + std::to_string(i));
        bool second = page_at_wait[i] == 2;
        EXPECT_EQ(help_window_text(pc.host.at_wait[size_t(i)], 0, 38),
                  second ? framed_help_page(15, 29) : framed_help_page(0, 13));
    }
}

TEST(KeyReader, AltSOnAHelpPageMovesTheHelpWindowAndItOpensThereNextTime) {
    popup_pc pc;
    pc.open_popup();
    picture before = pc.now();
    // Picture 2 shows the menu, 3 move mode and 4 the window after Home. The three ESC keys then
    // leave move mode, the menu and the help in turn, giving pictures 5, 6 and 7. The second F1
    // gives picture 8. The F1 pressed inside the menu starts move mode and does not open a second
    // help page.
    pc.read({key::F1, key::ALT_S, key::F1, key::HOME, key::ESC, key::ESC, key::ESC, key::F1, key::ESC,
             key::ch('a')});
    const std::vector<picture>& at = pc.host.at_wait;
    const std::vector<pc::screen_dump>& dumps = pc.host.dumps;

    // The menu in the help pages' colours, over the help window.
    EXPECT_EQ(bottom_line_of(dumps[2]), expected_line(MENU_LINE, HELP_MAIN, HELP_HIGH));
    EXPECT_EQ(bottom_line_of(dumps[3]), expected_line(MOVE_LINE, HELP_MAIN, HELP_HIGH));
    // Home: the help window in the top-left corner, the dictionary's showing again.
    EXPECT_EQ(help_window_text(at[4], 0, 0), framed_help_page(0, 13));
    // The help covered columns 38 to 79 and now covers 0 to 41, so this stretch of the
    // dictionary's window must have been put back by the move.
    EXPECT_EQ(at[4].text(1, 58, 22), before.text(1, 58, 22));
    // The cursor travels with the window: from (1, 39) to (1, 1), 38 columns left.
    EXPECT_EQ(at[4].cursor_row, 1);
    EXPECT_EQ(at[4].cursor_col, 1);
    // ESC twice: the help bottom line again.
    EXPECT_EQ(bottom_line_of(dumps[5]), expected_line(MENU_LINE, HELP_MAIN, HELP_HIGH));
    EXPECT_EQ(bottom_line_of(dumps[6]), expected_line(HELP_LINE, HELP_MAIN, HELP_HIGH));
    EXPECT_EQ(help_window_text(at[6], 0, 0), framed_help_page(0, 13));
    // Closed, the screen is the pop-up's again; opened again, at its new place.
    EXPECT_EQ(difference(before, at[7]), "");
    EXPECT_EQ(help_window_text(at[8], 0, 0), framed_help_page(0, 13));
    EXPECT_EQ(difference(before, pc.now()), "");
    // The new place is held in the help window itself, which is why it outlasts closing. The
    // dictionary's window, checked last, must not have moved with it.
    EXPECT_EQ(pc.k.activation.help_window->row, 0);
    EXPECT_EQ(pc.k.activation.help_window->col, 0);
    EXPECT_EQ(pc.app.window->col, 58);
}

TEST(KeyReader, TheMenuBottomLinesAndTheCursorKeptThroughThem) {
    struct line_case {
        const char* name;
        std::vector<uint16_t> to_line;
        // One ESC for each level: the menu needs one, while move mode and the colour menus need a
        // second to leave the menu they return to.
        std::vector<uint16_t> to_leave;
        std::vector<segment> line;
    };
    const line_case cases[] = {
        {"menu", {key::ALT_S}, {key::ESC}, MENU_LINE},
        {"move mode", {key::ALT_S, key::F1}, {key::ESC, key::ESC}, MOVE_LINE},
        {"main colour menu", {key::ALT_S, key::F2}, {key::ESC, key::ESC}, colour_line("Main")},
        {"highlight colour menu", {key::ALT_S, key::F3}, {key::ESC, key::ESC}, colour_line("Highlight")},
    };
    for (path p : {path::bios, path::direct}) {
        for (const line_case& c : cases) {
            SCOPED_TRACE(std::string(path_name(p)) + ": " + c.name);
            popup_pc pc(p);
            pc.open_popup();
            picture before = pc.now();
            EXPECT_EQ(pc.read(then(then(c.to_line, c.to_leave), {key::ch('a')})), 'a');
            // The number of keys leading to the line is also the index of the picture that shows
            // it. Move mode takes two keys, so it is seen in picture 2, before the first ESC is
            // read.
            size_t shown = c.to_line.size();
            EXPECT_EQ(bottom_line_of(pc.host.dumps[shown]), expected_line(c.line, MAIN, HIGHLIGHT));
            EXPECT_EQ(pc.host.at_wait[shown].cursor_row, before.cursor_row);
            EXPECT_EQ(pc.host.at_wait[shown].cursor_col, before.cursor_col);
            // Left: the standard bottom line again, and nothing else changed.
            EXPECT_EQ(difference(before, pc.now()), "");
            EXPECT_EQ(pc.k.chain.in_screen_control, 0);
        }
    }
}

TEST(KeyReader, AltSInsideTheMenuIsIgnoredAndF1ThereStartsMoveMode) {
    popup_pc pc;
    pc.open_popup();
    picture before = pc.now();
    // Alt-S is pressed once more at each level. If it opened a nested menu, the ESC keys that
    // follow would no longer lead back through the levels in the expected order.
    EXPECT_EQ(pc.read({key::ALT_S, key::ALT_S, key::F1, key::ALT_S, key::ESC, key::F2, key::ALT_S,
                       key::ESC, key::F3, key::ALT_S, key::ESC, key::ESC, key::ch('a')}),
              'a');
    const line_picture menu = expected_line(MENU_LINE, MAIN, HIGHLIGHT);
    const line_picture move = expected_line(MOVE_LINE, MAIN, HIGHLIGHT);
    const line_picture main = expected_line(colour_line("Main"), MAIN, HIGHLIGHT);
    const line_picture high = expected_line(colour_line("Highlight"), MAIN, HIGHLIGHT);
    // Entry i is the line showing before key i + 1. Each line that meets an extra Alt-S appears
    // twice running, once before that key and once after it, and the single entries are the menu
    // after an ESC.
    const line_picture want[] = {menu, menu, move, move, menu, main, main, menu, high, high, menu};
    for (size_t i = 0; i < 11; ++i) {
        SCOPED_TRACE("before key " + std::to_string(i + 1));
        EXPECT_EQ(bottom_line_of(pc.host.dumps[i + 1]), want[i]);
        // No help window ever opened: the screen above row 24 is the pop-up's.
        for (int r = 0; r < 24; ++r) EXPECT_EQ(pc.host.at_wait[i + 1].text(r, 0, 80), before.text(r, 0, 80));
    }
    EXPECT_EQ(difference(before, pc.now()), "");
    EXPECT_EQ(pc.k.chain.in_screen_control, 0);
    EXPECT_EQ(pc.k.chain.in_help, 0);
}

TEST(KeyReader, MoveModeKeysMoveTheWindowWithItsContentsAndCursor) {
    struct move_case {
        const char* name;
        int16_t row, col;
        uint16_t key;
        int16_t want_row, want_col;
    };
    // The window is 15 rows by 22 columns. Its lowest place is row 9, because 9 + 15 = 24 leaves
    // row 24 to the bottom line, and its rightmost is column 58, because 58 + 22 = 80. The corner
    // keys jump to these limits and the arrows stop at them.
    const move_case cases[] = {
        {"Left", 4, 20, key::LEFT, 4, 19},
        {"'4'", 4, 20, key::ch('4'), 4, 19},
        {"Right", 4, 20, key::RIGHT, 4, 21},
        {"'6'", 4, 20, key::ch('6'), 4, 21},
        {"Up", 4, 20, key::UP, 3, 20},
        {"'8'", 4, 20, key::ch('8'), 3, 20},
        {"Down", 4, 20, key::DOWN, 5, 20},
        {"'2'", 4, 20, key::ch('2'), 5, 20},
        {"Home", 4, 20, key::HOME, 0, 0},
        {"'7'", 4, 20, key::ch('7'), 0, 0},
        {"PgUp", 4, 20, key::PG_UP, 0, 58},
        {"'9'", 4, 20, key::ch('9'), 0, 58},
        {"End: the last row stays clear of the bottom line", 4, 20, key::END, 9, 0},
        {"'1'", 4, 20, key::ch('1'), 9, 0},
        {"PgDn", 4, 20, key::PG_DN, 9, 58},
        {"'3'", 4, 20, key::ch('3'), 9, 58},
        {"PgDn from the dictionary's own place", 0, 58, key::PG_DN, 9, 58},
        {"'5' is no move", 4, 20, key::ch('5'), 4, 20},
        {"nor is another key", 4, 20, key::ch('x'), 4, 20},
        {"Up against the top", 0, 0, key::UP, 0, 0},
        {"Left against the left edge", 0, 0, key::LEFT, 0, 0},
        {"Down against row 23", 9, 58, key::DOWN, 9, 58},
        {"Right against the right edge", 9, 58, key::RIGHT, 9, 58},
    };
    for (path p : {path::bios, path::direct}) {
        for (const move_case& c : cases) {
            SCOPED_TRACE(std::string(path_name(p)) + ": " + c.name);
            popup_pc pc(p);
            pc.open_popup(c.row, c.col);
            picture before = pc.now();
            EXPECT_EQ(pc.read({key::ALT_S, key::F1, c.key, key::ESC, key::ESC, key::ch('a')}), 'a');
            EXPECT_EQ(pc.app.window->row, c.want_row);
            EXPECT_EQ(pc.app.window->col, c.want_col);
            picture after = pc.now();
            for (int r = 0; r < 24; ++r) {
                for (int col = 0; col < 80; ++col) {
                    // The cell's place relative to the window's new corner. For Left from (4, 20)
                    // to (4, 19), cell (4, 19) gives 0, 0 and must hold what was at (4, 20). Cell
                    // (4, 41) gives column 22, just outside, so the vacated column must show the
                    // background again.
                    int wr = r - c.want_row, wc = col - c.want_col;
                    bool window = wr >= 0 && wr < 15 && wc >= 0 && wc < 22;
                    // The window's own cells where it went, the true background elsewhere.
                    int from_r = window ? c.row + wr : r, from_c = window ? c.col + wc : col;
                    // Cells outside the window are compared with the screen from before the pop-up
                    // opened, since the picture taken before the move still has the window in its
                    // old place.
                    const picture& from = window ? before : pc.background;
                    // A fatal check, so the first wrong cell ends the test instead of reporting up
                    // to 1920 cells for one misplaced window.
                    ASSERT_EQ(after.ch(r, col), from.ch(from_r, from_c)) << r << "," << col;
                    ASSERT_EQ(after.attr(r, col), from.attr(from_r, from_c)) << r << "," << col;
                }
            }
            EXPECT_EQ(after.text(24, 0, 80), before.text(24, 0, 80));
            // The cursor shifts by the same distance as the window: Home from (4, 20) takes it
            // from (5, 28) to (1, 8).
            EXPECT_EQ(after.cursor_row, before.cursor_row + c.want_row - c.row);
            EXPECT_EQ(after.cursor_col, before.cursor_col + c.want_col - c.col);
        }
    }
}

TEST(KeyReader, ColourMenuKeysRecolourThePopUpAtOnce) {
    popup_pc pc;
    pc.open_popup();
    picture before = pc.now();
    // Keys 2 and 3 are the two Ups, so their results show in pictures 3 and 4. Key 6 is the Right
    // in the highlight menu, and its result shows in picture 7.
    pc.read({key::ALT_S, key::F2, key::UP, key::UP, key::ESC, key::F3, key::RIGHT, key::ESC, key::ESC,
             key::ch('a')});
    const std::vector<picture>& at = pc.host.at_wait;
    // Each key shows at once, the colour menu's own line included.
    EXPECT_EQ(at[3].attr(1, 60), 0x18);
    EXPECT_EQ(bottom_line_of(pc.host.dumps[3]), expected_line(colour_line("Main"), 0x18, HIGHLIGHT));
    EXPECT_EQ(at[4].attr(1, 60), 0x12);
    EXPECT_EQ(bottom_line_of(pc.host.dumps[4]), expected_line(colour_line("Main"), 0x12, HIGHLIGHT));
    // Blue is refused only while it would look like main: main is green on blue now.
    EXPECT_EQ(bottom_line_of(pc.host.dumps[7]), expected_line(colour_line("Highlight"), 0x12, 0x1F));
    EXPECT_EQ(at[7].attr(HIGHLIGHT_ROW, 60), 0x1F);

    // These fields make up the attribute byte: background times 16, plus 8 for intensity, plus
    // foreground. Main is 16 + 0 + 2 = 0x12 and highlight is 16 + 8 + 7 = 0x1F.
    EXPECT_EQ(pc.app.main_colors.fg, 2);
    EXPECT_EQ(pc.app.main_colors.bg, 1);
    EXPECT_EQ(pc.app.main_colors.intensity, 0);
    EXPECT_EQ(pc.app.highlight_colors.fg, 7);
    EXPECT_EQ(pc.app.highlight_colors.bg, 1);
    EXPECT_EQ(pc.app.highlight_colors.intensity, 1);
    // The standard line again, in the new colours; the window's text unchanged.
    picture after = pc.now();
    for (int c = 0; c < 80; ++c) {
        uint8_t was = before.attr(24, c);
        // The new highlight has the same value as the old main colour, so the expected attribute
        // is chosen from the picture taken before the change. The later attribute 0x1F must stand
        // where the highlight was.
        EXPECT_EQ(after.attr(24, c), was == MAIN ? 0x12 : 0x1F) << c;
    }
    EXPECT_EQ(after.text(24, 0, 80), before.text(24, 0, 80));
    for (int r = 0; r < 24; ++r) EXPECT_EQ(after.text(r, 0, 80), before.text(r, 0, 80));
    // The window starts at column 58, so 60 and 61 are its columns 2 and 3. A colour the
    // application chose for itself is kept, while the blinking cell changes from 0x9F to 0x92: new
    // main colours, same blink bit.
    EXPECT_EQ(after.attr(OWN_ROW, 60), OWN_COLOUR);
    EXPECT_EQ(after.attr(OWN_ROW, 61), 0x92);  // blinking main, still blinking
    // This cell lies outside the window but has the old main attribute. It must stay, so
    // recolouring may not simply replace that value across the whole screen.
    EXPECT_EQ(after.attr(STRAY_ROW, 0), MAIN);
}

TEST(KeyReader, ColoursChangedOnAHelpPageAreTheHelpPagesOwn) {
    popup_pc pc;
    pc.open_popup();
    picture before = pc.now();
    pc.read({key::F1, key::ALT_S, key::F2, key::UP, key::ESC, key::ESC, key::ESC, key::F1, key::ESC,
             key::ch('a')});
    // Picture 4 follows the Up key: 0x5F becomes 0x58, with the magenta background and the
    // intensity kept and the foreground now 0. The first two ESC keys leave the colour menu and
    // the menu, so dump 6 shows the help line in the new colours.
    EXPECT_EQ(pc.host.at_wait[4].attr(1, 39), 0x58);
    EXPECT_EQ(bottom_line_of(pc.host.dumps[6]), expected_line(HELP_LINE, 0x58, HELP_HIGH));
    EXPECT_EQ(pc.k.help_app.main_colors.fg, 0);
    EXPECT_EQ(pc.k.help_app.main_colors.bg, 5);
    EXPECT_EQ(pc.k.help_app.main_colors.intensity, 1);
    // Shown again in them; the dictionary's colours untouched.
    EXPECT_EQ(pc.host.at_wait[8].attr(1, 39), 0x58);
    EXPECT_EQ(pc.app.main_colors.fg, 7);
    EXPECT_EQ(pc.app.main_colors.bg, 1);
    EXPECT_EQ(difference(before, pc.now()), "");
}

// The run function ignores its data pointer and reports through these two variables. The count is
// cleared for each case. The depth is not, so it is checked only when a run was expected.
int runs_of_second_app = 0;
int16_t depth_inside_second_app = 0;

void second_app_run(void* kernel, void*) {
    kel::kernel_state& k = kel::calling_kernel(kernel);
    ++runs_of_second_app;
    depth_inside_second_app = k.chain.popup_depth;
}

TEST(KeyReader, AnotherApplicationsHotkeyOpensItOnlyFromAnOrdinaryKeyLoop) {
    struct hotkey_case {
        const char* name;
        std::vector<uint16_t> keys;
        int16_t code;
        int runs;
    };
    // Alt-T has scan code 0x14, which is 20, hence the code 1020. In the first case the
    // application runs and the reader still returns that code, so no further key is scripted. In
    // the others Alt-T must have no effect, and the reader goes on to the 'a'.
    const hotkey_case cases[] = {
        {"in the application's own key loop", {key::ALT_T}, 1020, 1},
        {"on a help page", {key::F1, key::ALT_T, key::ESC, key::ch('a')}, 'a', 0},
        {"in the menu", {key::ALT_S, key::ALT_T, key::ESC, key::ch('a')}, 'a', 0},
        {"in move mode", {key::ALT_S, key::F1, key::ALT_T, key::ESC, key::ESC, key::ch('a')}, 'a', 0},
        {"in a colour menu", {key::ALT_S, key::F2, key::ALT_T, key::ESC, key::ESC, key::ch('a')}, 'a', 0},
    };
    for (const hotkey_case& c : cases) {
        SCOPED_TRACE(c.name);
        popup_pc pc;
        pc.open_popup();
        kel::popup_app second{};
        second.name = "Second";
        second.run_entry = second_app_run;
        second.hotkey = 1020;  // Alt-T
        second.main_colors = kel::color_rec{7, 4, 1};
        second.highlight_colors = kel::color_rec{7, 0, 1};
        second.window = kel::create_window(pc.k.screen, 4, 4, 10, 5);
        ASSERT_NE(second.window, nullptr);
        second.window->movable = 1;
        pc.k.apps.apps[1] = &second;
        // The second record sits at index 1, so the count must become 2 for it to be among the
        // listed applications.
        pc.k.apps.app_count = 2;
        runs_of_second_app = 0;
        // Taken after the second window is made, so the comparison at the end covers only what
        // reading the keys did.
        picture before = pc.now();

        EXPECT_EQ(pc.read(c.keys), c.code);
        EXPECT_EQ(runs_of_second_app, c.runs);
        if (c.runs) {
            // The second application runs on top of the open dictionary, so the depth is 2 inside
            // it and must be back to 1 afterwards, with the dictionary current again.
            EXPECT_EQ(depth_inside_second_app, 2);
        }
        EXPECT_EQ(pc.k.chain.popup_depth, 1);
        EXPECT_EQ(pc.k.chain.current_app, &pc.app);
        EXPECT_EQ(difference(before, pc.now()), "");
    }
}

}  // namespace
}  // namespace menus_test
