// Screenshots of one window as xwd writes them (XWD files), compared two ways: pixel
// by pixel in the test, for waiting and for where a change lies, and by ImageMagick's
// `compare -metric AE`, whose count and difference picture are what a failure shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct screenshot {
    std::string path;  // the XWD file
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // row by row, as the server keeps them
};

// The image of an XWD file's bytes (ZPixmap, 8 to 32 bits a pixel); nothing for
// anything else.
std::optional<screenshot> parse_xwd(const std::string& bytes);
std::optional<screenshot> read_xwd(const std::string& path);

bool same_pixels(const screenshot& a, const screenshot& b);

// Where a terminal's character cells lie in a screenshot of its window: the cells
// fill it but for an equal border all round (the emulator's own padding).
struct cell_grid {
    int cols = 0, rows = 0;
    int cell_width = 0, cell_height = 0;
    int left = 0, top = 0;
};
cell_grid grid_for(int width, int height, int cols, int rows);

// For each cell, row by row: whether any of its pixels differ between a and b by more
// than a font's anti-aliasing does from one drawing to the next (10 % of a channel).
std::vector<bool> changed_cells(const screenshot& a, const screenshot& b, const cell_grid& grid);

// The number of pixels that differ so (`compare -metric AE -fuzz 10%`), a picture of where written
// to `difference_path`; nothing when compare cannot read them.
std::optional<long> absolute_error(const std::string& a_path, const std::string& b_path,
                                   const std::string& difference_path);

// The XWD file as a PNG, for people to look at.
bool write_png(const std::string& xwd_path, const std::string& png_path);

}  // namespace e2e
