/*
 * Sets up an emulated PC for one way to the screen and gives tests a view of it that bypasses the
 * drawing code: cells are peeked from the video segment, the cursor from the BIOS data area. The
 * byte vectors hold character and attribute in turn, 160 bytes a row; the rectangle helpers build
 * expected screens from them, and first_difference compares these with the real one.
 */
#include "tests/screen/screen_fixture.h"

#include <cstdio>

#include "screen/video_detect.h"
#include "screen/video_mode.h"

namespace screen_test {

const char* path_name(path p) {
    switch (p) {
    case path::bios: return "BIOS";
    case path::direct: return "direct";
    case path::retrace: return "retrace";
    }
    return "?";
}

// The machine must be current before the kel calls, since those name no machine. detect_video
// comes last because the segment it settles depends on the mode and the settings.
screen_pc::screen_pc(path p, uint16_t mode, const pc::machine_settings& settings) : m(host, settings) {
    pc::set_current(&m);
    s.settings.bios_mode = p == path::bios;
    s.settings.retrace_wait = p == path::retrace;
    if (mode != 3) kel::set_video_mode(s, mode);
    kel::detect_video(s);
}

screen_pc::~screen_pc() { pc::set_current(nullptr); }

uint16_t screen_pc::segment() const { return s.video.video_segment; }

void screen_pc::paint_pattern() {
    for (int i = 0; i < SCREEN_BYTES / 2; ++i) {
        kel::poke_byte(segment(), uint16_t(i * 2), uint8_t(i));
        // The high nibble holds the bits of i that the character loses, and i % 13 + 1 stays
        // within 1 to 13, so it cannot spill over. Cell 805 gets character 37 and attribute 3 * 16
        // + 13 = 61.
        kel::poke_byte(segment(), uint16_t(i * 2 + 1), uint8_t((i >> 8) * 16 + i % 13 + 1));
    }
}

std::vector<uint8_t> screen_pc::screen_bytes() const {
    std::vector<uint8_t> bytes(SCREEN_BYTES);
    for (uint16_t i = 0; i < SCREEN_BYTES; ++i) bytes[i] = kel::peek_byte(segment(), i);
    return bytes;
}

cell screen_pc::at(int row, int col) const {
    uint16_t off = uint16_t((row * 80 + col) * 2);
    return cell{kel::peek_byte(segment(), off), kel::peek_byte(segment(), uint16_t(off + 1))};
}

int screen_pc::cursor_row() const { return kel::peek_byte(pc::BIOS_DATA_SEG, pc::BDA_CURSOR_POS + 1); }
int screen_pc::cursor_col() const { return kel::peek_byte(pc::BIOS_DATA_SEG, pc::BDA_CURSOR_POS); }

// Goes straight to INT 10h, so the cached cursor in s.video is not told.
void screen_pc::put_bios_cursor(int row, int col) {
    kel::regs r;
    r.set_ah(0x02);
    r.set_dh(uint8_t(row));
    r.set_dl(uint8_t(col));
    kel::int86(0x10, r);
}

void screen_pc::make_app_current() {
    app.name = "Scrivlet's Dictionary";
    app.main_colors = kel::color_rec{7, 1, 1};
    app.highlight_colors = kel::color_rec{7, 0, 1};
    chain.current_app = &app;
}

std::string first_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    for (size_t i = 0; i + 1 < a.size() && i + 1 < b.size(); i += 2) {
        if (a[i] == b[i] && a[i + 1] == b[i + 1]) continue;
        char text[64];
        std::snprintf(text, sizeof text, "row %zu col %zu: %02X%02X != %02X%02X", i / 160,
                      i % 160 / 2, a[i], a[i + 1], b[i], b[i + 1]);
        return text;
    }
    return a.size() == b.size() ? "" : "sizes differ";
}

std::vector<uint8_t> with_rect(std::vector<uint8_t> base, int row, int col, int width,
                               int height, const std::vector<uint8_t>& contents) {
    // contents must hold height rows of width * 2 bytes without gaps, and the rectangle must lie
    // within base.
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width * 2; ++c)
            base[size_t((row + r) * 160 + col * 2 + c)] = contents[size_t(r * width * 2 + c)];
    return base;
}

std::vector<uint8_t> rect_of(const std::vector<uint8_t>& screen, int row, int col, int width,
                             int height) {
    std::vector<uint8_t> out;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width * 2; ++c) out.push_back(screen[size_t((row + r) * 160 + col * 2 + c)]);
    return out;
}

}  // namespace screen_test
