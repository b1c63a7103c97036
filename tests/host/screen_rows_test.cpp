// The rows of the program's screen as a terminal keeps them: lines written at the
// bottom scroll off the top into the primary screen's history, up to its limit, and a
// taller screen takes them back; a shorter one pushes the top rows into it to keep the
// cursor's row; the alternate screen keeps none and is cut or grown at the bottom.
#include "host/session/screen_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

const int COLS = 4;

void put(screen_rows& screen, int row, const std::string& text) {
    screen_cell c;
    for (size_t i = 0; i < text.size() && int(i) < screen.cols(); ++i) {
        c.ch = uint8_t(text[i]);
        screen.draw({row, int(i)}, c, 1);
    }
}

// Lines first..last ("1x", "2x", ...) written one under the other from the top,
// scrolling at the bottom.
void write_lines(screen_rows& screen, int first, int last, int& cursor_row) {
    for (int n = first; n <= last; ++n) {
        if (n > first && ++cursor_row == screen.rows()) {
            screen.scroll({0, screen.rows(), 0, screen.cols()}, 1, 0, screen_cell{});
            cursor_row = screen.rows() - 1;
        }
        put(screen, cursor_row, std::to_string(n) + "x");
    }
}

std::vector<std::string> shown(const screen_rows& screen) {
    std::vector<std::string> out;
    for (int r = 0; r < screen.rows(); ++r) {
        std::string text;
        for (int col = 0; col < screen.cols(); ++col)
            if (screen.row(r)[col].ch) text.push_back(char(screen.row(r)[col].ch));
        out.push_back(text);
    }
    return out;
}

TEST(ScreenRows, RowsScrolledOffComeBackToATallerScreen) {
    struct resize_step {
        int rows, cols;
        std::vector<std::string> shown;
        int moved_up;
    };
    const struct {
        const char* name;
        int lines;  // written on a screen of 3 rows
        bool alternate;
        bool forget;  // the history erased after them
        std::vector<resize_step> steps;
    } cases[] = {
        {"taller, then shorter than at first", 10, false, false,
         {{6, COLS, {"5x", "6x", "7x", "8x", "9x", "10x"}, -3},
          {2, COLS, {"9x", "10x"}, 4},
          {5, COLS, {"6x", "7x", "8x", "9x", "10x"}, -3}}},
        {"narrower cuts the rows, kept ones too; wider does not mend them", 5, false, false,
         {{4, 1, {"2", "3", "4", "5"}, -1}, {5, 6, {"1", "2", "3", "4", "5"}, -1}}},
        {"no more than the history holds", SCROLLBACK_ROWS_MAX + 100, false, false,
         {{SCROLLBACK_ROWS_MAX + 5, COLS, {}, -SCROLLBACK_ROWS_MAX}}},
        {"the history erased", 10, false, true, {{5, COLS, {"8x", "9x", "10x", "", ""}, 0}}},
        {"the alternate screen keeps none", 10, true, false,
         {{5, COLS, {"8x", "9x", "10x", "", ""}, 0}, {2, COLS, {"8x", "9x"}, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen_rows screen(3, COLS);
        screen.show_alternate(c.alternate);
        int cursor_row = 0;
        write_lines(screen, 1, c.lines, cursor_row);
        if (c.forget) screen.forget_history();
        for (const resize_step& step : c.steps) {
            SCOPED_TRACE(std::to_string(step.rows) + " rows of " + std::to_string(step.cols));
            int moved_up = screen.resize(step.rows, step.cols, cursor_row);
            EXPECT_EQ(moved_up, step.moved_up);
            cursor_row -= moved_up;
            std::vector<std::string> want = step.shown;
            if (want.empty()) {  // the lines the history and the screen held, then blank rows
                for (int n = c.lines - SCROLLBACK_ROWS_MAX - 2; n <= c.lines; ++n) want.push_back(std::to_string(n) + "x");
                want.resize(size_t(step.rows));
            }
            EXPECT_EQ(shown(screen), want);
        }
        if (c.alternate) {
            screen.show_alternate(false);
            EXPECT_EQ(shown(screen)[0], "");  // the primary screen was never drawn on
        }
    }
}

TEST(ScreenRows, TellsEachChangedRowOnce) {
    screen_rows screen(3, COLS);
    for (int r = 0; r < 3; ++r) EXPECT_TRUE(screen.take_row_change(r));  // new: to be copied whole
    put(screen, 1, "x");
    std::vector<bool> changed;
    for (int r = 0; r < 3; ++r) changed.push_back(screen.take_row_change(r));
    EXPECT_EQ(changed, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(screen.take_row_change(1));
    // A scroll, a switch of screens and a resize change every row.
    auto each = [&](auto change) {
        change();
        for (int r = 0; r < screen.rows(); ++r) EXPECT_TRUE(screen.take_row_change(r)) << r;
    };
    each([&] { screen.scroll({0, 3, 0, COLS}, 1, 0, screen_cell{}); });
    each([&] { screen.show_alternate(true); });
    each([&] { screen.resize(4, COLS, 0); });
    // A scroll of part of the screen is not the ring's to turn.
    EXPECT_FALSE(screen.scroll({1, 4, 0, COLS}, 1, 0, screen_cell{}));
    EXPECT_FALSE(screen.scroll({0, 4, 0, COLS}, -1, 0, screen_cell{}));
    EXPECT_FALSE(screen.take_row_change(0));
}

}  // namespace
}  // namespace host
