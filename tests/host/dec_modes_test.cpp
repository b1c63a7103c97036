// The terminal's modes and pen followed from the program's controls, as the output
// guard hands them on: character sets and shifts, DEC and ANSI modes, the pen, what a
// cursor restore brings back on each terminal and what a reset forgets.  Whenever the
// pen changes, following says so (cells drawn after would take a stale pen).
#include "host/session/dec_modes.h"

#include <gtest/gtest.h>

#include <string>

#include "host/session/output_guard.h"

namespace host {
namespace {

// The program's bytes through a guard into the modes.
class followed : private control_listener {
public:
    explicit followed(terminal_flavour flavour) : guard_(25, 80), flavour_(flavour) {
        guard_.set_listener(this);
        guard_.set_flavour(flavour);
    }
    void write(const std::string& bytes) {
        std::string out;
        guard_.filter(bytes.data(), bytes.size(), out);
    }
    std::string pen() const {
        std::string out;
        append_sgr(modes.pen(), out);
        return out.substr(2, out.size() - 3);  // between ESC [ and m
    }

    dec_modes modes;

private:
    void on_control(const control_sequence& s, std::string&) override {
        sgr_pen before = modes.pen();
        std::string to_vterm;
        control_context at{flavour_, {0, 0}, false, 0, 25, 80};
        bool said = modes.follow(s, at, to_vterm);
        if (modes.pen() != before) {
            EXPECT_TRUE(said) << "the pen changed unannounced at a control ending in " << s.final_byte;
        }
    }

    output_guard guard_;
    terminal_flavour flavour_;
};

// The modes as "G0G1G2G3 shift", then those not as they start.
std::string described(const terminal_modes& m) {
    std::string out = std::string(m.charsets, 4) + " " + std::to_string(m.shift);
    if (m.origin) out += " origin";
    if (m.insert) out += " insert";
    if (!m.cursor_shown) out += " hidden";
    if (!m.autowrap) out += " nowrap";
    return out;
}

TEST(DecModes, FollowsTheModesAndThePenOfEachTerminal) {
    const std::string CSI = "\x1b[";
    const struct {
        const char* name;
        terminal_flavour flavour;
        std::string bytes;
        const char* modes;
        const char* pen;
    } cases[] = {
        {"G0 to G3 designated, G1 shifted in", terminal_flavour::other, "\x1b(0\x1b)B\x1b*0\x1b+0\x0e", "0B00 1", "0"},
        {"shifted out again, then G2 locked in", terminal_flavour::other, "\x0e\x0f\x1bn", "BBBB 2", "0"},
        {"... G3", terminal_flavour::other, "\x1bo", "BBBB 3", "0"},
        {"DEC modes, several at once", terminal_flavour::other, CSI + "?6;25h" + CSI + "?7;25l",
         "BBBB 0 origin hidden nowrap", "0"},
        {"a mode left out is passed over", terminal_flavour::other, CSI + "?;25l", "BBBB 0 hidden", "0"},
        {"insert is an ANSI mode, not a DEC one", terminal_flavour::other, CSI + "?4h" + CSI + ">4h" + CSI + "4;20h",
         "BBBB 0 insert", "0"},
        {"the pen as tmux reads it", terminal_flavour::tmux, CSI + "1;38;5;3m" + CSI + "38;2;1m", "BBBB 0", "0;1;38;5;3"},
        {"... and as xterm does", terminal_flavour::xterm, CSI + "1;38;5;3m" + CSI + "38;2;1m", "BBBB 0",
         "0;1;38;2;1;0;0"},
        {"a reset forgets it all, the saved cursor too", terminal_flavour::other,
         "\x1b(0\x0e" + CSI + "?6;25l" + CSI + "4h" + CSI + "3m\x1b" "7\x1b" "c\x1b" "8", "BBBB 0", "0"},
        {"so does a soft reset", terminal_flavour::xterm,
         "\x1b(0\x0e" + CSI + "?6;7h" + CSI + "4h" + CSI + "3m\x1b" "7" + CSI + "!p\x1b" "8", "BBBB 0", "0"},
        {"ESC 8 brings back the sets, the shift, origin mode and the pen, not insert", terminal_flavour::other,
         "\x1b(0\x0e" + CSI + "1m\x1b" "7\x1b(B\x0f" + CSI + "0;4m" + CSI + "?6h" + CSI + "4h\x1b" "8", "0BBB 1 insert",
         "0;1"},
        {"xterm's 1049 brings back the sets too", terminal_flavour::xterm,
         "\x1b(0" + CSI + "?1049h\x1b(B" + CSI + "1m" + CSI + "?1049l", "0BBB 0", "0"},
        {"tmux's the pen alone", terminal_flavour::tmux, "\x1b(0" + CSI + "?1049h\x1b(B" + CSI + "1m" + CSI + "?1049l",
         "BBBB 0", "0"},
        {"tmux's 1048 saves nothing", terminal_flavour::tmux, CSI + "?1048h" + CSI + "1m\x1b(0" + CSI + "?1048l",
         "0BBB 0", "0;1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        followed f(c.flavour);
        f.write(c.bytes);
        EXPECT_EQ(described(f.modes.modes()), c.modes);
        EXPECT_EQ(f.pen(), c.pen);
    }
}

}  // namespace
}  // namespace host
