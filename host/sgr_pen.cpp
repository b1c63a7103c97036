// SGR, read and written as terminals take it.
#include "host/sgr_pen.h"

namespace host {

namespace {

// Turns SGR parameters into changes of a pen, and writes a pen back out as one SGR sequence.
// apply_sgr walks the list by index, and each step consumes a lone parameter or a whole group, so
// the operands of one selection are not read as codes of their own. read_colour does this for
// colours and reports how far to advance. append_sgr begins with a reset, so its result does not
// depend on the pen before it.
const uint32_t PALETTE_RGB = 2;
const uint32_t PALETTE_INDEXED = 5;

// Values too large are clamped, not wrapped: 300 becomes 255, where a bare cast would give 44.
uint8_t byte_of(uint32_t v) { return uint8_t(v > 255 ? 255 : v); }

pen_colour indexed(uint32_t n) { return {pen_colour::indexed, {byte_of(n), 0, 0}}; }
pen_colour direct(uint32_t r, uint32_t g, uint32_t b) { return {pen_colour::direct, {byte_of(r), byte_of(g), byte_of(b)}}; }

// A colour selection (38, 48, 58) starting at parameters[i]: the colour, and how
// many parameters it takes in all.  A selection the terminal cannot read changes
// nothing (ok false).
size_t read_colour(const control_parameter* p, size_t count, size_t i, pen_colour& colour, bool& ok) {
    ok = false;
    // `more` on a parameter means the next one is joined to it as a sub-parameter.
    if (p[i].more) {
        // Sub-parameters: 38:5:n, 38:2:r:g:b or 38:2:space:r:g:b.
        size_t n = 1;
        while (i + n < count && p[i + n - 1].more) ++n;
        // n counts the selector too, so 38:5:n has n = 3.
        if (n >= 3 && p[i + 1].value == PALETTE_INDEXED) colour = indexed(p[i + 2].value), ok = true;
        if (n == 5 && p[i + 1].value == PALETTE_RGB) colour = direct(p[i + 2].value, p[i + 3].value, p[i + 4].value), ok = true;
        // With six or more, p[i + 2] is the colour space and is passed over: 38:2:0:10:20:30 gives
        // 10, 20, 30.
        if (n >= 6 && p[i + 1].value == PALETTE_RGB) colour = direct(p[i + 3].value, p[i + 4].value, p[i + 5].value), ok = true;
        // The whole group is consumed even if unreadable.
        return n;
    }
    // Parameters: 38;5;n or 38;2;r;g;b.
    if (i + 1 >= count) return 1;
    if (p[i + 1].value == PALETTE_INDEXED) {
        // A list cut short is used up: in a final 38;5 the 5 must not go on to turn blinking on.
        if (i + 2 >= count) return count - i;
        colour = indexed(p[i + 2].value), ok = true;
        return 3;
    }
    if (p[i + 1].value == PALETTE_RGB) {
        if (i + 4 >= count) return count - i;
        colour = direct(p[i + 2].value, p[i + 3].value, p[i + 4].value), ok = true;
        return 5;
    }
    // An unknown selection kind is consumed with its selector; what follows is read as ordinary
    // codes.
    return 2;
}

void set(sgr_pen& pen, uint16_t flag, bool on) {
    // `flag` may hold several bits, as 22 clears BOLD and DIM together.
    pen.flags = uint16_t(on ? pen.flags | flag : pen.flags & ~flag);
}

void append_number(uint32_t n, std::string& out) { out += std::to_string(n); }

// Each colour brings its own leading semicolon, so text must already stand before it. A `none`
// colour needs no code because the caller's reset has selected it.
void append_colour(const pen_colour& c, uint32_t basic_base, uint32_t bright_base, uint32_t select, std::string& out) {
    switch (c.kind) {
    case pen_colour::none: return;
    case pen_colour::basic:
        out.push_back(';');
        append_number(basic_base + c.value[0], out);
        return;
    case pen_colour::bright:
        out.push_back(';');
        append_number(bright_base + c.value[0], out);
        return;
    case pen_colour::indexed:
        out.push_back(';');
        append_number(select, out);
        out += ";5;";
        append_number(c.value[0], out);
        return;
    case pen_colour::direct:
        out.push_back(';');
        append_number(select, out);
        out += ";2;";
        append_number(c.value[0], out);
        out.push_back(';');
        append_number(c.value[1], out);
        out.push_back(';');
        append_number(c.value[2], out);
        return;
    }
}

}  // namespace

void apply_sgr(sgr_pen& pen, const control_parameter* p, size_t count) {
    if (count == 0) {
        pen = {};
        return;
    }
    for (size_t i = 0; i < count;) {
        // An omitted parameter counts as 0, so the gap in 1;;3 resets the pen and only italic
        // remains.
        uint32_t v = p[i].present ? p[i].value : 0;
        size_t used = 1;
        // A parameter followed by sub-parameters it does not take leaves them unread.
        auto skip_sub_parameters = [&] {
            while (i + used < count && p[i + used - 1].more) ++used;
        };
        // 4:3 selects style 3 and 4:0 removes the underline; a style above 5 is consumed but
        // leaves the underline as it was.
        if (v == 4 && p[i].more && i + 1 < count) {
            uint32_t style = p[i + 1].value;
            if (style <= 5) pen.underline = uint8_t(style);
            used = 2;
            skip_sub_parameters();
            i += used;
            continue;
        }
        if (v == 38 || v == 48 || v == 58) {
            pen_colour colour;
            bool ok = false;
            used = read_colour(p, count, i, colour, ok);
            if (ok) (v == 38 ? pen.foreground : v == 48 ? pen.background : pen.underline_colour) = colour;
            i += used;
            continue;
        }
        // This comes before the switch so that `used` is final for every case: 1:2 sets bold, and
        // its 2 is not taken as dim.
        skip_sub_parameters();
        switch (v) {
        // Only what came earlier is lost; later parameters build on the fresh pen.
        case 0: pen = {}; break;
        case 1: set(pen, sgr_pen::BOLD, true); break;
        case 2: set(pen, sgr_pen::DIM, true); break;
        case 3: set(pen, sgr_pen::ITALIC, true); break;
        case 4: pen.underline = 1; break;
        // Both codes share one flag, so a 6 is written back as 5.
        case 5:
        case 6: set(pen, sgr_pen::BLINK, true); break;
        case 7: set(pen, sgr_pen::REVERSE, true); break;
        case 8: set(pen, sgr_pen::CONCEAL, true); break;
        case 9: set(pen, sgr_pen::STRIKE, true); break;
        case 21: pen.underline = 2; break;
        case 22: set(pen, sgr_pen::BOLD | sgr_pen::DIM, false); break;
        case 23: set(pen, sgr_pen::ITALIC, false); break;
        case 24: pen.underline = 0; break;
        case 25: set(pen, sgr_pen::BLINK, false); break;
        case 27: set(pen, sgr_pen::REVERSE, false); break;
        case 28: set(pen, sgr_pen::CONCEAL, false); break;
        case 29: set(pen, sgr_pen::STRIKE, false); break;
        case 39: pen.foreground = {}; break;
        case 49: pen.background = {}; break;
        case 53: set(pen, sgr_pen::OVERLINE, true); break;
        case 55: set(pen, sgr_pen::OVERLINE, false); break;
        case 59: pen.underline_colour = {}; break;
        default:
            // The four ranges do not overlap, so at most one applies: 93 gives bright 3. Other
            // codes change nothing.
            if (v >= 30 && v <= 37) pen.foreground = {pen_colour::basic, {uint8_t(v - 30), 0, 0}};
            if (v >= 40 && v <= 47) pen.background = {pen_colour::basic, {uint8_t(v - 40), 0, 0}};
            if (v >= 90 && v <= 97) pen.foreground = {pen_colour::bright, {uint8_t(v - 90), 0, 0}};
            if (v >= 100 && v <= 107) pen.background = {pen_colour::bright, {uint8_t(v - 100), 0, 0}};
            break;
        }
        i += used;
    }
}

void append_sgr(const sgr_pen& pen, std::string& out) {
    static const struct {
        uint16_t flag;
        const char* code;
    } FLAGS[] = {
        {sgr_pen::BOLD, ";1"},    {sgr_pen::DIM, ";2"},     {sgr_pen::ITALIC, ";3"},  {sgr_pen::BLINK, ";5"},
        {sgr_pen::REVERSE, ";7"}, {sgr_pen::CONCEAL, ";8"}, {sgr_pen::STRIKE, ";9"}, {sgr_pen::OVERLINE, ";53"},
    };
    // The leading 0 clears whatever was set, so only what differs from the default needs a code.
    out += "\x1b[0";
    for (const auto& f : FLAGS)
        if (pen.flags & f.flag) out += f.code;
    if (pen.underline == 1) out += ";4";
    // Styles past single need the sub-parameter form; a double underline set by 21 goes out as
    // 4:2.
    if (pen.underline > 1) {
        out += ";4:";
        append_number(pen.underline, out);
    }
    append_colour(pen.foreground, 30, 90, 38, out);
    append_colour(pen.background, 40, 100, 48, out);
    pen_colour under = pen.underline_colour;
    // Underline colours have no short codes, so basic 3 is sent as 58;5;3. The two zero bases
    // passed below are therefore never used.
    if (under.kind == pen_colour::basic || under.kind == pen_colour::bright) under = indexed(under.value[0]);
    append_colour(under, 0, 0, 58, out);
    out.push_back('m');
}

}  // namespace host
