// Where text wrapped, told from libvterm's calls in the order libvterm makes them (a
// glyph, then the cursor's move at the end of the text; a scroll moves no cursor), on
// a screen of 10 columns: the rows that ran on into the next, and where a cursor
// waits past the row's end.
#include "host/session/wrap_tracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace host {
namespace {

const int COLS = 10;

// One call to replay into the tracker. The width matters only for a glyph, 2 for a wide one; a
// move leaves it at 1.
struct event {
    enum kind_t { glyph, move } kind;
    int row, col;
    int width = 1;
};

TEST(WrapTracker, KnowsWhichRowsRanOnIntoTheNext) {
    // What tells a new line from a wrap is the move between the two glyphs: when the cursor is
    // first put at row 1, column 0, the glyph there only follows it, and row 0 did not run on.
    const struct {
        const char* name;
        std::vector<event> events;
        std::vector<int> ran_on;
    } cases[] = {
        {"text on past the row's end",
         {{event::glyph, 0, 8}, {event::glyph, 0, 9}, {event::move, 0, 9}, {event::glyph, 1, 0}, {event::move, 1, 1}},
         {0}},
        {"a new line after the row's end", {{event::glyph, 0, 9}, {event::move, 0, 9}, {event::move, 1, 0}, {event::glyph, 1, 0}},
         {}},
        {"on at the bottom, where the screen scrolled", {{event::glyph, 2, 9}, {event::move, 2, 9}, {event::glyph, 2, 0}}, {1}},
        {"a wide glyph that did not fit in the last column", {{event::move, 0, 9}, {event::glyph, 1, 0, 2}}, {0}},
        {"... at the bottom", {{event::move, 2, 9}, {event::glyph, 2, 0, 2}}, {1}},
        {"a narrow one there goes in the last column", {{event::move, 0, 9}, {event::glyph, 0, 9}, {event::glyph, 1, 0}},
         {0}},
        {"a glyph put at a row's start", {{event::glyph, 0, 3}, {event::move, 0, 4}, {event::move, 1, 0}, {event::glyph, 1, 0}},
         {}},
        {"the first glyph of all", {{event::glyph, 1, 0}}, {}},
        {"the first row runs on from nothing", {{event::glyph, 0, 9}, {event::glyph, 0, 0}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wrap_tracker wraps;
        std::vector<int> ran_on;
        for (const event& e : c.events) {
            // glyph() answers for the row above the one it is given, hence row - 1. At the bottom
            // the screen has already scrolled when the glyph lands at row 2, column 0, so the row
            // that ran on is now row 1.
            if (e.kind == event::move)
                wraps.cursor_moved({e.row, e.col});
            else if (wraps.glyph({e.row, e.col}, e.width, COLS))
                ran_on.push_back(e.row - 1);
        }
        EXPECT_EQ(ran_on, c.ran_on);
    }
}

TEST(WrapTracker, ACursorOnALastGlyphAtTheRowsEndIsParked) {
    // Parked takes both a glyph whose column plus width reaches COLS and a cursor on that glyph: 8
    // + 2 = 10 is parked, 8 + 1 = 9 is not.
    const struct {
        const char* name;
        event last;
        VTermPos cursor;
        bool parked;
    } cases[] = {
        {"in the last column", {event::glyph, 3, 9}, {3, 9}, true},
        {"a wide glyph in the last two", {event::glyph, 3, 8, 2}, {3, 8}, true},
        {"a cursor elsewhere", {event::glyph, 3, 9}, {4, 0}, false},
        {"a glyph short of the end", {event::glyph, 3, 5}, {3, 5}, false},
        {"a narrow glyph one short of it", {event::glyph, 3, 8}, {3, 8}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wrap_tracker wraps;
        // Before the first glyph there is nothing to be parked on, wherever the cursor is.
        EXPECT_FALSE(wraps.parked(c.cursor));
        wraps.glyph({c.last.row, c.last.col}, c.last.width, COLS);
        EXPECT_EQ(wraps.parked(c.cursor), c.parked);
        // Kept whether parked or not; for a wide glyph it is the first of its two columns, 8 and
        // not 9.
        EXPECT_EQ(wraps.last_glyph().row, c.last.row);
        EXPECT_EQ(wraps.last_glyph().col, c.last.col);
    }
}

}  // namespace
}  // namespace host
