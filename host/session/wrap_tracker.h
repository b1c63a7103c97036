// Where the program's text wrapped, told from libvterm's calls alone: libvterm draws a
// glyph and moves its cursor, but says neither when a row's text ran on into the
// next nor when its cursor waits past the last column to wrap.  A glyph at the start
// of a row with the cursor left where the glyph before put it is text that wrapped;
// after any other move of the cursor it is text put there.
#pragma once

#include <algorithm>

#include <vterm.h>

namespace host {

class wrap_tracker {
public:
    // A glyph `width` columns wide drawn at `pos` on a screen `cols` wide: true when
    // the row above ran on into it.
    bool glyph(VTermPos pos, int width, int cols) {
        // Drawn in another cell than the last glyph with the cursor left where that
        // put it (after a scroll too, which moves no cursor); or a wide glyph that did
        // not fit in the last column the cursor was moved to.
        bool another_cell = pos.row != last_.row || pos.col != last_.col;
        bool followed = !moved_since_glyph_ && another_cell && last_.row >= 0;
        bool did_not_fit = moved_since_glyph_ && width == 2 && moved_to_.col == cols - 1 &&
                           (moved_to_.row == pos.row - 1 || moved_to_.row == pos.row);
        moved_since_glyph_ = false;
        last_ = pos;
        last_at_end_ = pos.col + std::max(1, width) >= cols;
        return (followed || did_not_fit) && pos.col == 0 && pos.row > 0;
    }
    // libvterm's cursor went to `pos`.  A glyph leaves the cursor on it when it
    // reached the row's end, else after it.
    void cursor_moved(VTermPos pos) {
        if (pos.row != last_.row || pos.col != last_.col || !last_at_end_) moved_since_glyph_ = true;
        moved_to_ = pos;
    }
    // The cursor at `cursor` is on the last glyph, which reached its row's end: where
    // libvterm keeps a cursor waiting to wrap (on the glyph, the first half of a wide
    // one), or a control has put it there.
    bool parked(VTermPos cursor) const { return last_at_end_ && cursor.row == last_.row && cursor.col == last_.col; }
    // Where the last glyph drawn starts.
    VTermPos last_glyph() const { return last_; }

private:
    VTermPos last_ = {-1, -1};
    bool last_at_end_ = false;       // ... and it reached the row's end
    bool moved_since_glyph_ = true;  // the cursor went elsewhere since
    VTermPos moved_to_ = {0, 0};     // where it went last
};

}  // namespace host
