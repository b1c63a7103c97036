// Which terminal cells a pop-up needs drawn: the PC cells it changed, in runs, at the
// view's place on the terminal; the program's cells again where it no longer covers
// them; whole rows at the close; and wide characters the window's edge cuts.
#include "host/session/overlay_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/session/child_screen.h"
#include "host/session/frame_compose.h"

namespace host {
namespace {

const uint16_t BLANK = 0x0720;
const uint16_t WINDOW = 0x1F41;

struct plan_fixture {
    view_cells put{};
    view_cells pc{};
    shown_cells shown{};
    std::vector<overlay_run> runs;
    plan_fixture() {
        put.fill(BLANK);
        pc.fill(BLANK);
    }
    // A window of PC cells at rows [top, top + height), columns [left, left + width).
    void window(int top, int left, int height, int width, uint16_t cell = WINDOW) {
        for (int r = top; r < top + height; ++r)
            for (int c = left; c < left + width; ++c) pc[size_t(r * kel::TEXT_COLUMNS + c)] = cell;
    }
    void close_window() { pc = put; }
    // The runs to the frame composed for a pop-up open on the PC's cells, or closed.
    const std::vector<overlay_run>& plan(const view_geometry& g, const child_screen* screen = nullptr,
                                         bool closing = false) {
        popup_state popup;
        popup.kind = closing ? popup_kind::closed : popup_kind::open;
        popup.pc.cells = pc;
        popup.pc.put = put;
        child_screen blank(g.term_rows, g.term_cols);
        terminal_frame want = compose_frame(screen ? *screen : blank, g, popup);
        plan_overlay(g, want.cells, screen, shown, runs);
        return runs;
    }
};

TEST(OverlayPlan, DrawsWhatThePopUpChangedAtTheViewsPlaceAndNothingTwice) {
    plan_fixture f;
    view_geometry g = view_on(43, 132, false);
    EXPECT_EQ(g.top, 18);
    EXPECT_EQ(g.left, 52);
    f.window(0, 58, 15, 22);
    std::vector<overlay_run> runs = f.plan(g);
    ASSERT_EQ(runs.size(), 15u);
    for (int r = 0; r < 15; ++r) {
        EXPECT_EQ(runs[size_t(r)].row, r);
        EXPECT_EQ(runs[size_t(r)].col, 58);
        EXPECT_EQ(runs[size_t(r)].length, 22);
        EXPECT_TRUE(runs[size_t(r)].pc);
    }
    EXPECT_TRUE(f.plan(g).empty());  // already drawn

    // One cell changes (a letter typed in the window): one run of one cell.
    f.pc[size_t(1 * kel::TEXT_COLUMNS + 60)] = 0x1F62;
    runs = f.plan(g);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].col, 60);
    EXPECT_EQ(runs[0].length, 1);

    // The window moves left by two: its two columns on the right show the program again.
    f.close_window();
    f.window(0, 56, 15, 22);
    runs = f.plan(g);
    int program_cells = 0, pc_cells = 0;
    for (const overlay_run& run : runs) (run.pc ? pc_cells : program_cells) += run.length;
    EXPECT_EQ(program_cells, 15 * 2);
    EXPECT_EQ(pc_cells, 15 * 2 + 1);  // its new columns, and the typed letter's new place
}

TEST(OverlayPlan, AtTheCloseRowsTheWindowCoveredAreDrawnAgainWhole) {
    plan_fixture f;
    view_geometry g = view_on(30, 100, false);
    f.window(0, 58, 15, 22);
    f.plan(g);
    f.close_window();
    std::vector<overlay_run> runs = f.plan(g, nullptr, true);
    ASSERT_EQ(runs.size(), 15u);
    for (const overlay_run& run : runs) {
        EXPECT_TRUE(run.whole_row);
        EXPECT_FALSE(run.pc);
    }
    for (const shown_cell& cell : f.shown) EXPECT_EQ(cell.kind, shown_cell::program);
    EXPECT_TRUE(f.plan(g, nullptr, true).empty());
}

TEST(OverlayPlan, OnA24RowTerminalTheBottomLineTakesTheLastRow) {
    plan_fixture f;
    for (int c = 0; c < kel::TEXT_COLUMNS; ++c) f.pc[size_t(24 * kel::TEXT_COLUMNS + c)] = 0x7020;
    view_geometry g = view_on(24, 80, false);
    EXPECT_TRUE(f.plan(g).empty());  // row 24 is not shown while not in use
    g.bottom_row_shown = true;
    std::vector<overlay_run> runs = f.plan(g);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].row, 23);
    EXPECT_EQ(runs[0].length, 80);
    EXPECT_TRUE(runs[0].pc);
}

TEST(OverlayPlan, AWideCharacterTheWindowCutsIsBlankUntilItCanBeDrawnWhole) {
    plan_fixture f;
    child_screen program(25, 80);
    // Wide characters from column 0: one of them spans columns 57 and 58.
    std::string text = "x";
    for (int i = 0; i < 39; ++i) text += "\xe6\x97\xa5";
    program.write(text.data(), text.size());
    ASSERT_EQ(program.row(0)[57].width, 2);
    view_geometry g = view_on(25, 80, false);
    f.window(0, 58, 1, 22);
    f.plan(g, &program);
    EXPECT_EQ(f.shown[57].kind, shown_cell::blanked);  // the terminal blanked its left half
    std::vector<overlay_run> runs = f.plan(g, &program);
    ASSERT_EQ(runs.size(), 1u);  // drawn as the program's again: blank, the window beside it
    EXPECT_EQ(runs[0].col, 57);
    EXPECT_FALSE(runs[0].whole_at_end);
    f.close_window();
    runs = f.plan(g, &program, true);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].whole_row);
}

}  // namespace
}  // namespace host
