// The bytes that give the terminal back, placed.
#include "host/terminal/leaving_bytes.h"

#include <string>

namespace host {

size_t cursor_placement(int row, int col, char (&out)[CURSOR_PLACEMENT_MAX]) {
    size_t n = 0;
    out[n++] = '\x1b';
    out[n++] = '[';
    for (int value : {row + 1, col + 1}) {
        if (value < 1) value = 1;
        if (value > 99999) value = 99999;
        char digits[5];
        size_t d = 0;
        for (; value > 0; value /= 10) digits[d++] = char('0' + value % 10);
        while (d > 0) out[n++] = digits[--d];
        out[n++] = ';';
    }
    out[n - 1] = 'H';
    return n;
}

std::string joined(const leaving_bytes& b, int row, int col) {
    std::string whole = b.on_screen;
    if (b.place_cursor) {
        char place[CURSOR_PLACEMENT_MAX];
        whole.append(place, cursor_placement(row, col, place));
    }
    return whole + b.after;
}

}  // namespace host
