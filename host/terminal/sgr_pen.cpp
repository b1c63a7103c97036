// SGR, read and written as terminals take it.
#include "host/terminal/sgr_pen.h"

#include <algorithm>

namespace host {

namespace {

const uint32_t PALETTE_RGB = 2;
const uint32_t PALETTE_INDEXED = 5;

uint8_t byte_of(uint32_t v) { return uint8_t(v > 255 ? 255 : v); }

pen_colour indexed(uint32_t n) { return {pen_colour::indexed, {byte_of(n), 0, 0}}; }
pen_colour direct(uint32_t r, uint32_t g, uint32_t b) { return {pen_colour::direct, {byte_of(r), byte_of(g), byte_of(b)}}; }

// A colour selection (38, 48, 58) starting at parameters[i]: the colour, and how
// many parameters it takes in all.  A selection the terminal cannot read changes
// nothing (ok false).
size_t read_colour(const control_parameter* p, size_t count, size_t i, pen_colour& colour, bool& ok) {
    ok = false;
    if (p[i].more) {
        // Sub-parameters: 38:5:n, 38:2:r:g:b or 38:2:space:r:g:b.
        size_t n = 1;
        while (i + n < count && p[i + n - 1].more) ++n;
        if (n >= 3 && p[i + 1].value == PALETTE_INDEXED) colour = indexed(p[i + 2].value), ok = true;
        if (n == 5 && p[i + 1].value == PALETTE_RGB) colour = direct(p[i + 2].value, p[i + 3].value, p[i + 4].value), ok = true;
        if (n >= 6 && p[i + 1].value == PALETTE_RGB) colour = direct(p[i + 3].value, p[i + 4].value, p[i + 5].value), ok = true;
        return n;
    }
    // Parameters: 38;5;n or 38;2;r;g;b.
    if (i + 1 >= count) return 1;
    if (p[i + 1].value == PALETTE_INDEXED) {
        if (i + 2 >= count) return count - i;
        colour = indexed(p[i + 2].value), ok = true;
        return 3;
    }
    if (p[i + 1].value == PALETTE_RGB) {
        if (i + 4 >= count) return count - i;
        colour = direct(p[i + 2].value, p[i + 3].value, p[i + 4].value), ok = true;
        return 5;
    }
    return 2;
}

// One past the last sub-parameter of the parameter at i.
size_t group_end(const control_parameter* p, size_t count, size_t i) {
    while (i + 1 < count && p[i].more) ++i;
    return i + 1;
}

pen_colour& colour_of(sgr_pen& pen, uint32_t selection) {
    return selection == 38 ? pen.foreground : selection == 48 ? pen.background : pen.underline_colour;
}

bool is_byte(int64_t v) { return v >= 0 && v <= 255; }

// A colour selection as xterm reads it, starting at p[i]: how many parameters it
// takes.  A palette's arguments are its sub-parameters when it has some, else the
// parameters after it, past the end read as 0; an empty one spoils the colour.
size_t read_colour_as_xterm(const control_parameter* p, size_t count, size_t i, pen_colour& colour, bool& ok) {
    ok = false;
    int64_t code = -1;
    int64_t values[3] = {-1, -1, -1};
    size_t need = 0;
    size_t next = i + 1;
    auto number = [&](size_t k, int64_t past_end) -> int64_t {
        if (k >= count) return past_end;
        return p[k].present ? int64_t(p[k].value) : -1;
    };
    auto needed = [](int64_t palette) -> size_t { return palette == PALETTE_INDEXED ? 1 : palette == PALETTE_RGB ? 3 : 0; };
    if (p[i].more) {
        // 38:5:n, 38:2:r:g:b, 38:2:space:r:g:b
        size_t end = group_end(p, count, i);
        size_t have = end - i - 1;
        code = number(i + 1, -1);
        need = needed(code);
        for (size_t n = 0; n < need; ++n) {
            size_t k = i + 2 + n + (have > 4 ? 1 : 0);
            values[n] = k < end ? number(k, -1) : -1;
        }
        next = end;
    } else if (i + 1 < count) {
        size_t palette = i + 1;
        code = number(palette, -1);
        need = needed(code);
        if (p[palette].more) {
            // 38;5:n, 38;2:r:g:b, 38;2:space:r:g:b
            size_t end = group_end(p, count, palette);
            size_t have = end - palette - 1;
            for (size_t n = 0; n < need; ++n) {
                size_t k = palette + 1 + n + (have > 3 ? 1 : 0);
                values[n] = k < end ? number(k, -1) : -1;
            }
            next = end;
        } else {
            for (size_t n = 0; n < need; ++n) values[n] = number(palette + 1 + n, 0);
            next = palette + 1 + need;
        }
    }
    if (code == PALETTE_RGB && is_byte(values[0]) && is_byte(values[1]) && is_byte(values[2]))
        colour = direct(uint32_t(values[0]), uint32_t(values[1]), uint32_t(values[2])), ok = true;
    if (code == PALETTE_INDEXED && is_byte(values[0])) colour = indexed(uint32_t(values[0])), ok = true;
    return std::min(next, count) - i;
}

// A colour selection as tmux reads it, starting at p[i]: how many parameters it
// takes.  tmux reads parameters whole, sub-parameters and all: a palette with
// sub-parameters is no palette, and an argument with them no number.
size_t read_colour_as_tmux(const control_parameter* p, size_t count, size_t i, pen_colour& colour, bool& ok) {
    ok = false;
    auto number = [&](size_t k) -> int64_t {
        if (k >= count || !p[k].present || p[k].more) return -1;
        return p[k].value;
    };
    if (p[i].more) {
        // 38:5:n, 38:2:r:g:b, 38:2:space:r:g:b; an empty sub-parameter is no number.
        size_t end = group_end(p, count, i);
        size_t n = end - i;
        auto sub = [&](size_t k) -> int64_t { return p[i + k].present ? int64_t(p[i + k].value) : -1; };
        if (n >= 8) return n;  // more than tmux reads: the whole parameter is passed over
        if (n >= 3 && sub(1) == PALETTE_INDEXED && is_byte(sub(2))) colour = indexed(uint32_t(sub(2))), ok = true;
        size_t first = n == 5 ? 2 : 3;
        if (n >= first + 3 && sub(1) == PALETTE_RGB && is_byte(sub(first)) && is_byte(sub(first + 1)) &&
            is_byte(sub(first + 2)))
            colour = direct(uint32_t(sub(first)), uint32_t(sub(first + 1)), uint32_t(sub(first + 2))), ok = true;
        return n;
    }
    if (i + 1 >= count) return 1;
    size_t palette = i + 1;
    size_t next = group_end(p, count, palette);  // the palette is taken, whatever it is
    int64_t code = number(palette);
    if (code == PALETTE_INDEXED) {
        int64_t n = number(next);
        if (is_byte(n)) colour = indexed(uint32_t(n)), ok = true, ++next;
    } else if (code == PALETTE_RGB) {
        int64_t r = number(next), g = number(next + 1), b = number(next + 2);
        if (is_byte(r) && is_byte(g) && is_byte(b)) colour = direct(uint32_t(r), uint32_t(g), uint32_t(b)), ok = true, next += 3;
    }
    return next - i;
}

void set(sgr_pen& pen, uint16_t flag, bool on) {
    pen.flags = uint16_t(on ? pen.flags | flag : pen.flags & ~flag);
}

void append_number(uint32_t n, std::string& out) { out += std::to_string(n); }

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

void apply_sgr(sgr_pen& pen, const control_parameter* p, size_t count, sgr_reading reading) {
    if (count == 0) {
        pen = {};
        return;
    }
    for (size_t i = 0; i < count;) {
        uint32_t v = p[i].present ? p[i].value : 0;
        size_t used = 1;
        // A parameter followed by sub-parameters it does not take leaves them unread.
        // xterm reads a sub-parameter left over by the parameter before as one of its own.
        bool leftover = i > 0 && p[i - 1].more;
        auto skip_sub_parameters = [&] {
            if (!(reading == sgr_reading::xterm && leftover)) used = group_end(p, count, i) - i;
        };
        if (reading == sgr_reading::tmux && p[i].more && v != 4 && v != 38 && v != 48 && v != 58) {
            i = group_end(p, count, i);  // passed over
            continue;
        }
        if (reading == sgr_reading::xterm && !leftover && p[i].more && v != 38 && v != 48) {
            // xterm 379 shows nothing of it but a foreground of colour 0.
            pen.foreground = {pen_colour::basic, {0, 0, 0}};
            i = group_end(p, count, i);
            continue;
        }
        if (reading != sgr_reading::whole_rest && (v == 38 || v == 48 || v == 58)) {
            if (reading == sgr_reading::xterm && v == 58) {
                i += 1;  // not known: what follows is read on its own
                continue;
            }
            pen_colour colour;
            bool ok = false;
            used = reading == sgr_reading::xterm ? read_colour_as_xterm(p, count, i, colour, ok)
                                                 : read_colour_as_tmux(p, count, i, colour, ok);
            if (ok) colour_of(pen, v) = colour;
            i += used;
            continue;
        }
        if (v == 4 && p[i].more && i + 1 < count) {
            skip_sub_parameters();
            // tmux takes a style only when it is the one sub-parameter.
            bool taken = reading != sgr_reading::tmux || (used == 2 && p[i + 1].present);
            uint32_t style = p[i + 1].value;
            if (taken && style <= 5) pen.underline = uint8_t(style);
            i += used;
            continue;
        }
        if (v == 38 || v == 48 || v == 58) {
            pen_colour colour;
            bool ok = false;
            used = read_colour(p, count, i, colour, ok);
            if (ok) colour_of(pen, v) = colour;
            i += used;
            continue;
        }
        skip_sub_parameters();
        switch (v) {
        case 0: pen = {}; break;
        case 1: set(pen, sgr_pen::BOLD, true); break;
        case 2: set(pen, sgr_pen::DIM, true); break;
        case 3: set(pen, sgr_pen::ITALIC, true); break;
        case 4: pen.underline = 1; break;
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
    out += "\x1b[0";
    for (const auto& f : FLAGS)
        if (pen.flags & f.flag) out += f.code;
    if (pen.underline == 1) out += ";4";
    if (pen.underline > 1) {
        out += ";4:";
        append_number(pen.underline, out);
    }
    append_colour(pen.foreground, 30, 90, 38, out);
    append_colour(pen.background, 40, 100, 48, out);
    pen_colour under = pen.underline_colour;
    if (under.kind == pen_colour::basic || under.kind == pen_colour::bright) under = indexed(under.value[0]);
    append_colour(under, 0, 0, 58, out);
    out.push_back('m');
}

}  // namespace host
