// The key feeder's picture of the screen (KEYFEED.COM writes it in DOSBox), and the
// same picture taken of the emulated PC, so that the two compare byte for byte: the
// active page's 4,000 bytes of characters and attributes (16 KB of B800h in the
// graphics modes 4-6), then the mode, the page, and the page's cursor column and row.
#pragma once

#include <string>

#include "pc/machine.h"

namespace dos_test {

std::string feeder_screen(pc::machine& m);

// The key feeder's picture of every text page (VIDEOnn.BIN): the 32 KB of B800h, or
// the 4 KB of B000h in mode 7.
std::string feeder_video(pc::machine& m);

// The text rows of a picture (text modes), for failure messages.
std::string screen_text(const std::string& picture);

// Empty when the pictures are equal; else where they first differ and both screens.
std::string screen_difference(const std::string& dos, const std::string& emulated);

}  // namespace dos_test
