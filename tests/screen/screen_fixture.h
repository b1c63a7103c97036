// An emulated PC with a screen state and a pop-up chain on it, set up for one of the
// three ways to the screen and one text mode, plus a recognisable screen to draw over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "platform/platform.h"
#include "screen/screen_state.h"
#include "tests/support/test_host.h"

namespace screen_test {

enum class path { bios, direct, retrace };

const char* path_name(path p);

const uint16_t SCREEN_BYTES = 4000;

// A screen cell as tests name it.
struct cell {
    uint8_t ch;
    uint8_t attr;
    bool operator==(const cell&) const = default;
};

struct screen_pc {
    pc::test_host host;
    pc::machine m;
    kel::screen_state s;
    kel::popup_chain chain;
    kel::popup_app app{};

    explicit screen_pc(path p = path::direct, uint16_t mode = 3,
                       const pc::machine_settings& settings = {});
    ~screen_pc();

    // The segment the mode's text lives in on this PC.
    uint16_t segment() const;
    // Gives every one of the 2000 cells of page 0 its own character/attribute pair.
    void paint_pattern();
    std::vector<uint8_t> screen_bytes() const;
    cell at(int row, int col) const;
    // The BIOS cursor of page 0.
    int cursor_row() const;
    int cursor_col() const;
    void put_bios_cursor(int row, int col);
    // An application record with the dictionary's colours, made current.
    void make_app_current();
};

// The first cell where two screens differ, as "row r col c: XXYY != XXYY", or "".
std::string first_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

// The screen `base` with a rectangle of `contents` (width × height cells) laid on it.
std::vector<uint8_t> with_rect(std::vector<uint8_t> base, int row, int col, int width,
                               int height, const std::vector<uint8_t>& contents);
// The width × height cells at (row, col) of a screen.
std::vector<uint8_t> rect_of(const std::vector<uint8_t>& screen, int row, int col, int width,
                             int height);

}  // namespace screen_test
