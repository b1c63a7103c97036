// Stepping through help pages, and drawing one in the help window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "popup/help_pages.h"
#include "screen/colors.h"
#include "screen/windows.h"
#include "tests/popup/menu_fixture.h"

namespace menus_test {
namespace {

// Checks how an index moves through an array of help lines cut into pages by separator lines, and
// how the page at that index is drawn. start_help puts the state on the first page, and the two
// step functions move it to the first line of a neighbouring page or leave it alone at either end.
// They are given no screen, so a step shows only after the next draw_help_page.
struct page_step {
    char move;  // 'n' next page, 'p' previous page
    int16_t index_after;
};

struct stepping_case {
    const char* name;
    std::vector<const char*> lines;
    std::vector<page_step> steps;
};

TEST(HelpPages, StepByPageBetweenTheSeparators) {
    const std::vector<const char*> dictionary(dictionary_help, dictionary_help + DICTIONARY_HELP_COUNT);
    // In the three-page case, next passes the separator at 1 to reach 2, then the one at 4 to
    // reach 5, and stays there. Previous goes to the start of the page before, from 5 to 2 and
    // then to 0.
    const stepping_case cases[] = {
        {"the dictionary's two pages", dictionary, {{'n', 15}, {'n', 15}, {'p', 0}, {'p', 0}}},
        {"no separator: one page", {"one", "two", "three"}, {{'n', 0}, {'p', 0}}},
        {"a separator last makes no empty page", {"one", "two", "\f"}, {{'n', 0}, {'p', 0}}},
        {"three pages, back one at a time",
         {"a", "\f", "b", "c", "\f", "d"},
         {{'n', 2}, {'n', 5}, {'n', 5}, {'p', 2}, {'p', 0}, {'p', 0}}},
        {"a separator is any line beginning with a form feed",
         {"a", "\fnot shown", "b"},
         {{'n', 2}, {'p', 0}}},
        {"empty lines are ordinary lines", {"", "", "\f", ""}, {{'n', 3}, {'p', 0}}},
        {"no lines at all", {}, {{'n', 0}, {'p', 0}}},
    };
    for (const stepping_case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty vector's data() need not be null, so null is passed outright to make the line
        // reference below predictable.
        const char* const* lines = c.lines.empty() ? nullptr : c.lines.data();
        kel::help_state h;
        kel::start_help(h, lines, int16_t(c.lines.size()));
        EXPECT_EQ(h.help_index, 0);
        // With no lines the last index is -1.
        EXPECT_EQ(h.help_last, int16_t(c.lines.size()) - 1);
        // No line has the index -1, so it can stand for no page drawn yet; drawing the first page
        // turns it to 0.
        EXPECT_EQ(h.help_shown, -1);
        for (const page_step& st : c.steps) {
            if (st.move == 'n')
                kel::next_help_page(h, lines);
            else
                kel::previous_help_page(h, lines);
            SCOPED_TRACE(std::string(1, st.move) + " to " + std::to_string(st.index_after));
            EXPECT_EQ(h.help_index, st.index_after);
            // The line reference always names the entry at the index.
            EXPECT_EQ(h.help_line, lines ? lines + h.help_index : nullptr);
        }
    }
}

TEST(HelpPages, APageIsDrawnFramedInTheHelpColoursWithoutItsSeparator) {
    popup_pc pc;
    kel::screen_state& s = pc.k.screen;
    // Columns 38 to 79 and rows 0 to 17, which leaves 40 columns and 16 rows inside the frame.
    kel::window* w = kel::create_window(s, 0, 38, 42, 18);
    ASSERT_NE(w, nullptr);
    kel::open_window(s, w);
    kel::popup_app* help = &pc.k.help_app;
    kel::help_state h;
    kel::start_help(h, dictionary_help, DICTIONARY_HELP_COUNT);

    kel::draw_help_page(s, help, h, dictionary_help);
    picture page1 = pc.now();
    EXPECT_EQ(help_window_text(page1, 0, 38), framed_help_page(0, 13));
    EXPECT_EQ(page1.text(14, 39, 38), "                               More...");
    EXPECT_EQ(h.help_index, 0);
    EXPECT_EQ(h.help_line, dictionary_help);
    EXPECT_EQ(h.help_shown, 0);
    for (int r = 0; r < 18; ++r) {
        for (int c = 38; c < 80; ++c) {
            bool frame = r == 0 || r == 17 || c == 38 || c == 79;
            ASSERT_EQ(page1.attr(r, c), frame ? HELP_HIGH : HELP_MAIN) << r << "," << c;
        }
    }
    // The frame is drawn in the highlight colours, yet the main ones must be in force afterwards.
    EXPECT_EQ(s.colors._vidattr, HELP_MAIN);

    kel::next_help_page(h, dictionary_help);
    kel::draw_help_page(s, help, h, dictionary_help);
    EXPECT_EQ(help_window_text(pc.now(), 0, 38), framed_help_page(15, 29));
    EXPECT_EQ(h.help_index, 15);

    // Back to the shorter page: the last line of the longer one must not linger.
    kel::previous_help_page(h, dictionary_help);
    kel::draw_help_page(s, help, h, dictionary_help);
    // Page two has 15 lines and page one 14, so row 15 has to be blanked.
    EXPECT_EQ(help_window_text(pc.now(), 0, 38), framed_help_page(0, 13));
}

}  // namespace
}  // namespace menus_test
