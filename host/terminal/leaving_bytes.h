// The bytes that give the terminal back when keldict lets it go (see leaving_state
// for what they undo), kept ready for the moment, a fatal signal's included.
#pragma once

#include <cstddef>
#include <string>

namespace host {

struct leaving_bytes {
    std::string on_screen;      // what the program set on the screen it is on
    bool place_cursor = false;  // ... homed the cursor: it goes back before `after`
    std::string after;          // leaving the alternate screen, and the rest

    bool empty() const { return on_screen.empty() && after.empty(); }
};

// Room for the longest cursor placement.
const size_t CURSOR_PLACEMENT_MAX = 16;
// Writes the placement of the cursor at (row, col), counted from 0, into `out`;
// its length.  Safe in a signal handler.
size_t cursor_placement(int row, int col, char (&out)[CURSOR_PLACEMENT_MAX]);

// The bytes whole, with the cursor placed at (row, col) where they need it.
std::string joined(const leaving_bytes& bytes, int row, int col);

}  // namespace host
