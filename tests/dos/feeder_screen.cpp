/*
 * Copies video memory and BIOS data of the emulated PC into byte strings to hold against the ones
 * written under DOSBox, and turns a mismatch into a readable message. The capture functions take
 * the mode from the BIOS data area, which decides the segment and the length. The text and
 * difference functions rely on the four trailer bytes that end a screen picture, so the layout
 * must change in all of them and in the key feeder together.
 */
#include "tests/dos/feeder_screen.h"

#include <cstdio>

namespace dos_test {

namespace {

const int COLUMNS = 80;
const int ROWS = 25;
const size_t TEXT_BYTES = COLUMNS * ROWS * 2;
const size_t GRAPHICS_BYTES = 0x4000;
const size_t TRAILER_BYTES = 4;

bool graphics(uint8_t mode) { return mode >= 4 && mode <= 6; }

}  // namespace

std::string feeder_screen(pc::machine& m) {
    uint8_t mode = m.byte_at(pc::BIOS_DATA_SEG, pc::BDA_VIDEO_MODE);
    uint8_t page = m.byte_at(pc::BIOS_DATA_SEG, pc::BDA_ACTIVE_PAGE);
    // One word per page: page 1's cursor lies 2 bytes after page 0's.
    uint16_t cursor = m.word_at(pc::BIOS_DATA_SEG, uint16_t(pc::BDA_CURSOR_POS + page * 2));
    uint16_t seg = mode == 7 ? 0xB000 : 0xB800;
    uint16_t start = graphics(mode) ? 0 : m.word_at(pc::BIOS_DATA_SEG, pc::BDA_PAGE_START);
    size_t count = graphics(mode) ? GRAPHICS_BYTES : TEXT_BYTES;
    std::string picture;
    for (size_t i = 0; i < count; ++i) picture += char(m.byte_at(seg, uint16_t(start + i)));
    picture += char(mode);
    picture += char(page);
    picture += char(cursor & 0xFF);
    picture += char(cursor >> 8);
    return picture;
}

std::string feeder_video(pc::machine& m) {
    const bool mono = m.byte_at(pc::BIOS_DATA_SEG, pc::BDA_VIDEO_MODE) == 7;
    const uint16_t seg = mono ? 0xB000 : 0xB800;
    const uint32_t count = mono ? 0x1000 : 0x8000;
    std::string picture;
    for (uint32_t i = 0; i < count; ++i) picture += char(m.byte_at(seg, uint16_t(i)));
    return picture;
}

std::string screen_text(const std::string& picture) {
    // A text picture is 4,004 bytes; a graphics one, 16,388, yields only its size.
    if (picture.size() != TEXT_BYTES + TRAILER_BYTES) return "(" + std::to_string(picture.size()) + " bytes)\n";
    std::string text;
    for (int row = 0; row < ROWS; ++row) {
        std::string line;
        for (int col = 0; col < COLUMNS; ++col) {
            unsigned char c = picture[(row * COLUMNS + col) * 2];
            line += c >= 32 && c < 127 ? char(c) : c == 0 ? ' ' : '#';
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        // The leading bar lets a test match a line from its left edge, as in "|ab charlie".
        text += "|" + line + "\n";
    }
    return text;
}

std::string screen_difference(const std::string& dos, const std::string& emulated) {
    if (dos == emulated) return "";
    std::string where;
    if (dos.size() != emulated.size()) {
        where = "sizes differ: " + std::to_string(dos.size()) + " and " + std::to_string(emulated.size());
    } else {
        // Equal sizes but unequal contents, so the loop stops inside both strings.
        size_t i = 0;
        while (dos[i] == emulated[i]) ++i;
        char text[160];
        // In a text picture byte 165 is row 1, column 2, attribute; byte 4001 is trailer byte 1,
        // the page.
        if (i >= dos.size() - TRAILER_BYTES)
            std::snprintf(text, sizeof text, "trailer byte %zu (mode, page, column, row): %02X and %02X",
                          i - (dos.size() - TRAILER_BYTES), (unsigned char)dos[i], (unsigned char)emulated[i]);
        else
            std::snprintf(text, sizeof text, "first at byte %zu (row %zu, column %zu, %s): %02X and %02X", i,
                          i / 2 / COLUMNS, i / 2 % COLUMNS, i % 2 ? "attribute" : "character",
                          (unsigned char)dos[i], (unsigned char)emulated[i]);
        where = text;
    }
    return where + "\nDOSBox:\n" + screen_text(dos) + "emulated PC:\n" + screen_text(emulated);
}

}  // namespace dos_test
