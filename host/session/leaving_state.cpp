// Undoing what a program left set in its terminal.
#include "host/session/leaving_state.h"

#include <string>

namespace host {

namespace {

void private_mode(uint32_t mode, bool on, std::string& out) {
    out += "\x1b[?";
    out += std::to_string(mode);
    out.push_back(on ? 'h' : 'l');
}

// A screen's kitty keyboard flags back to none: popping everything pushed resets
// them all; flags set without a push are set to none.
void kitty_reset(const kitty_keyboard& k, std::string& out) {
    if (k.pushed > 0)
        out += "\x1b[<" + std::to_string(k.pushed) + "u";
    else if (k.base_flags != 0)
        out += "\x1b[=0;1u";
}

}  // namespace

leaving_state leaving_state_of(const child_screen& program) {
    leaving_state s;
    s.modes = program.other_modes();
    s.screen = program.modes();
    s.plain_pen = program.pen() == sgr_pen{};
    s.scroll_region = program.scroll_region_set();
    return s;
}

leaving_bytes leaving_bytes_for(const leaving_state& s) {
    const program_modes& m = s.modes;
    const terminal_modes& t = s.screen;
    const terminal_modes plain;
    leaving_bytes b;
    std::string& out = b.on_screen;

    // The keys and reports first: nothing the terminal sends from now on is meant
    // for the program.
    bool on_alternate = m.alternate_form != 0;
    kitty_reset(on_alternate ? m.kitty_alternate : m.kitty_main, out);
    if (m.modify_other_keys != 0) out += "\x1b[>4m";
    if (m.keypad_by_mode) private_mode(66, false, out);
    if (m.keypad) out += "\x1b>";
    if (m.cursor_keys) private_mode(1, false, out);
    if (m.mouse != 0) private_mode(m.mouse, false, out);
    static const struct {
        uint8_t bit;
        uint32_t mode;
    } ENCODINGS[] = {{program_modes::UTF8_COORDINATES, 1005},
                     {program_modes::SGR_COORDINATES, 1006},
                     {program_modes::URXVT_COORDINATES, 1015},
                     {program_modes::SGR_PIXELS, 1016}};
    for (const auto& e : ENCODINGS)
        if (m.mouse_encodings & e.bit) private_mode(e.mode, false, out);
    if (m.focus_reports) private_mode(1004, false, out);
    if (m.bracketed_paste) private_mode(2004, false, out);

    // The cursor and the screen's modes.
    // The blinking first: the terminal's own cursor style may blink.
    if (m.cursor_blink) private_mode(12, false, out);
    if (m.cursor_style != 0) out += "\x1b[0 q";
    if (t.cursor_shown != plain.cursor_shown) private_mode(25, true, out);
    if (m.reverse_video) private_mode(5, false, out);
    if (m.newline_mode) out += "\x1b[20l";
    if (t.insert != plain.insert) out += "\x1b[4l";
    if (t.autowrap != plain.autowrap) private_mode(7, true, out);
    if (m.left_right_margins) private_mode(69, false, out);
    // Both home the cursor.
    if (t.origin != plain.origin) private_mode(6, false, out);
    if (s.scroll_region) out += "\x1b[r";
    b.place_cursor = t.origin != plain.origin || s.scroll_region;

    std::string& rest = b.after;
    if (on_alternate) {
        private_mode(m.alternate_form, false, rest);
        kitty_reset(m.kitty_main, rest);
    }
    // After the alternate screen, whose cursor restore may bring back a pen and
    // character sets of its own.
    if (!s.plain_pen) rest += "\x1b[m";
    for (int g = 0; g < 4; ++g) {
        if (t.charsets[g] == 'B') continue;
        rest.push_back('\x1b');
        rest.push_back(char('(' + g));
        rest.push_back('B');
    }
    if (t.shift != 0) rest.push_back('\x0f');
    return b;
}

}  // namespace host
