// The pen a program draws with, as its terminal keeps it: every rendition and colour
// that SGR selects, in the form it was selected (a colour chosen as `31` and one
// chosen as `38;5;1` look alike but are not the same to a terminal that keeps
// them apart), so that a cell can be drawn again exactly as the program drew it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/terminal/control_sequence.h"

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

// How a terminal reads the SGR parameters terminals read differently: a colour
// selection (38, 48, 58) cut short, out of range or written with sub-parameters,
// and a rendition given sub-parameters it does not take.  Found by writing the same
// selections to tmux 3.3a and xterm 379.
enum class sgr_reading : uint8_t {
    // A selection cut short takes the rest of the sequence with it (libvterm's reading).
    whole_rest,
    // xterm: a selection takes as many parameters as its palette needs, those past
    // the end read as 0 and empty ones spoil it; the palette may carry them as its
    // sub-parameters; a sub-parameter left over counts as a parameter of its own;
    // 58 is not known; any other rendition with sub-parameters (4:3) only sets the
    // foreground to colour 0.
    xterm,
    // tmux: a selection takes its palette number, and its arguments only when they
    // are a colour (each given, without sub-parameters, 0-255); otherwise they are
    // read as renditions.  Sub-parameters belong to the parameter before them: a
    // rendition other than 4, 38, 48 and 58 that has some is passed over.
    tmux,
};

// The pen after SGR with these parameters (none: a reset), as `reading` reads them.
void apply_sgr(sgr_pen& pen, const control_parameter* parameters, size_t count,
               sgr_reading reading = sgr_reading::whole_rest);

// Appends the SGR sequence that selects `pen` from any pen before it.
void append_sgr(const sgr_pen& pen, std::string& out);

}  // namespace host
