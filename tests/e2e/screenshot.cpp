/*
 * Decodes XWD images into one 32-bit value per pixel and compares two of them, whole or by
 * terminal cell. read_xwd loads a file and leaves the decoding to parse_xwd; the layout from
 * grid_for lets changed_cells turn a pixel's position into a cell index. absolute_error and
 * write_png take file paths instead and run ImageMagick's compare and convert through run_program.
 */
#include "tests/e2e/screenshot.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/e2e/child_process.h"

namespace e2e {

namespace {

// XWD's header: 25 big-endian 32-bit fields, then the window's name.
enum xwd_field {
    header_size = 0,
    file_version = 1,
    pixmap_format = 2,
    pixmap_width = 4,
    pixmap_height = 5,
    byte_order = 7,
    bits_per_pixel = 11,
    bytes_per_line = 12,
    ncolors = 19,
    field_count = 25,
};
constexpr uint32_t ZPIXMAP = 2;
constexpr size_t XWD_COLOR_SIZE = 12;  // pixel, red, green, blue, flags, pad

// The caller makes sure that four bytes exist from `at` on. Without the cast to unsigned char, a
// byte such as 0xFF could be sign-extended and overwrite the higher bits.
uint32_t big_endian_32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

}  // namespace

std::optional<screenshot> parse_xwd(const std::string& bytes) {
    // Every field read below relies on these 100 bytes being there.
    if (bytes.size() < field_count * 4) return std::nullopt;
    auto field = [&](int f) { return big_endian_32(bytes, size_t(f) * 4); };
    const uint32_t bpp = field(bits_per_pixel);
    if (field(file_version) != 7 || field(pixmap_format) != ZPIXMAP || bpp % 8 != 0 || bpp == 0 || bpp > 32)
        return std::nullopt;
    screenshot shot;
    shot.width = int(field(pixmap_width));
    shot.height = int(field(pixmap_height));
    const size_t line = field(bytes_per_line);
    // The pixels follow the header and the colour table: a header of 107 bytes with 256 colours
    // puts the first pixel at 107 + 256 * 12 = 3179.
    const size_t start = size_t(field(header_size)) + size_t(field(ncolors)) * XWD_COLOR_SIZE;
    const size_t pixel_bytes = bpp / 8;
    // A row may be longer than its pixels need, because of padding, but not shorter; this is why
    // rows are stepped by `line` and not by the width.
    if (line < size_t(shot.width) * pixel_bytes || start + line * size_t(shot.height) > bytes.size())
        return std::nullopt;
    const bool msb_first = field(byte_order) == 1;
    shot.pixels.reserve(size_t(shot.width) * size_t(shot.height));
    for (int y = 0; y < shot.height; ++y) {
        const char* row = bytes.data() + start + line * size_t(y);
        for (int x = 0; x < shot.width; ++x) {
            uint32_t v = 0;
            for (size_t i = 0; i < pixel_bytes; ++i) {
                // Bytes are taken from the most significant down, so a three-byte pixel stored
                // least significant first is read in the order 2, 1, 0.
                size_t b = msb_first ? i : pixel_bytes - 1 - i;
                v = (v << 8) | static_cast<unsigned char>(row[size_t(x) * pixel_bytes + b]);
            }
            shot.pixels.push_back(v);
        }
    }
    return shot;
}

std::optional<screenshot> read_xwd(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::optional<screenshot> shot = parse_xwd(std::string(std::istreambuf_iterator<char>(in), {}));
    if (shot) shot->path = path;
    return shot;
}

bool same_pixels(const screenshot& a, const screenshot& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

cell_grid grid_for(int width, int height, int cols, int rows) {
    cell_grid g;
    g.cols = cols;
    g.rows = rows;
    // Without cells there is nothing to divide by; the cell sizes and the border stay 0.
    if (cols <= 0 || rows <= 0) return g;
    g.cell_width = width / cols;
    g.cell_height = height / rows;
    // The division's remainder becomes the border: 1004 pixels over 80 columns give cells of 12
    // and a border of (1004 - 960) / 2 = 22. An odd remainder leaves its extra pixel on the right
    // or at the bottom.
    g.left = (width - g.cell_width * cols) / 2;
    g.top = (height - g.cell_height * rows) / 2;
    return g;
}

namespace {

// Whether two pixels show the same: a font's anti-aliasing that one cell bleeds into
// the next comes out a few levels apart, depending on which cell the terminal drew
// last; a glyph or a colour differs by far more.
const int SHADE_LEVELS_MAX = 24;  // about 10 % of a channel, as compare's -fuzz below

bool alike(uint32_t a, uint32_t b) {
    // Compares the three low bytes one by one and ignores the top byte. 0x80 against 0x98 is 24
    // levels and still alike; 0x99 is not.
    for (int shift = 0; shift < 24; shift += 8) {
        int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > SHADE_LEVELS_MAX || d < -SHADE_LEVELS_MAX) return false;
    }
    return true;
}

}  // namespace

std::vector<bool> changed_cells(const screenshot& a, const screenshot& b, const cell_grid& grid) {
    std::vector<bool> changed(size_t(grid.cols) * size_t(grid.rows), false);
    // Images of different sizes have no matching pixels, so every cell counts as changed.
    if (a.width != b.width || a.height != b.height) {
        changed.assign(changed.size(), true);
        return changed;
    }
    // Border pixels are left out. A cell size of 0 makes the range empty, so the divisions by it
    // are not reached.
    for (int y = grid.top; y < grid.top + grid.rows * grid.cell_height && y < a.height; ++y) {
        int row = (y - grid.top) / grid.cell_height;
        for (int x = grid.left; x < grid.left + grid.cols * grid.cell_width && x < a.width; ++x) {
            size_t at = size_t(y) * size_t(a.width) + size_t(x);
            if (!alike(a.pixels[at], b.pixels[at]))
                changed[size_t(row) * size_t(grid.cols) + size_t((x - grid.left) / grid.cell_width)] = true;
        }
    }
    return changed;
}

std::optional<long> absolute_error(const std::string& a_path, const std::string& b_path,
                                   const std::string& difference_path) {
    // compare prints the count on standard error and ends with 0 (alike), 1 (not), 2 (error).
    program_result r =
        run_program({"compare", "-metric", "AE", "-fuzz", "10%", a_path, b_path, difference_path}, {}, 30.0);
    if (!r.ran || r.status > 1) return std::nullopt;
    char* end = nullptr;
    // Read as a double because the count may come in exponent form: an integer parse would take
    // 1.5e+06 for 1.
    double count = std::strtod(r.output.c_str(), &end);
    if (end == r.output.c_str()) return std::nullopt;
    return long(count);
}

bool write_png(const std::string& xwd_path, const std::string& png_path) {
    // The prefixes fix both formats, whatever the file names end in.
    program_result r = run_program({"convert", "xwd:" + xwd_path, "png:" + png_path}, {}, 30.0);
    return r.ran && r.status == 0;
}

}  // namespace e2e
