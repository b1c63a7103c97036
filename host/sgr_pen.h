// The pen a program draws with, as its terminal keeps it: every rendition and colour
// that SGR selects, in the form it was selected (a colour chosen as `31` and one
// chosen as `38;5;1` look alike but are not the same to a terminal that keeps
// them apart), so that a cell can be drawn again exactly as the program drew it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/control_sequence.h"

namespace host {

struct pen_colour {
    enum kind_t : uint8_t { none, basic, bright, indexed, direct };
    kind_t kind = none;  // none: the terminal's default
    uint8_t value[3] = {};  // basic and bright 0-7, indexed 0-255, direct r g b

    bool operator==(const pen_colour&) const = default;
};

struct sgr_pen {
    enum flag : uint16_t {
        BOLD = 1 << 0,
        DIM = 1 << 1,
        ITALIC = 1 << 2,
        BLINK = 1 << 3,
        REVERSE = 1 << 4,
        CONCEAL = 1 << 5,
        STRIKE = 1 << 6,
        OVERLINE = 1 << 7,
    };
    uint16_t flags = 0;
    uint8_t underline = 0;  // 0 none, 1 single, 2 double, 3 curly, 4 dotted, 5 dashed
    pen_colour foreground;
    pen_colour background;
    pen_colour underline_colour;

    bool operator==(const sgr_pen&) const = default;
};

// The pen after SGR with these parameters (none: a reset).
void apply_sgr(sgr_pen& pen, const control_parameter* parameters, size_t count);

// Appends the SGR sequence that selects `pen` from any pen before it.
void append_sgr(const sgr_pen& pen, std::string& out);

}  // namespace host
