// What gives the terminal back from a program: a program's output into the model of
// its screen, the bytes that undo what it left set out; then the stronger check that
// the output followed by those bytes leaves the model, and a fresh libvterm that
// took the same bytes, as they were before the program wrote anything.
#include "host/session/leaving_state.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

const std::string CSI = "\x1b[";

// The bytes that give the terminal back after `output`, with the cursor where the
// model has it.
std::string leaving_after(child_screen& screen, const std::string& output) {
    screen.write(output.data(), output.size());
    VTermPos at = screen.cursor();
    return joined(leaving_bytes_for(leaving_state_of(screen)), at.row, at.col);
}

struct leaving_case {
    const char* name;
    std::string output;
    std::string leaving;
    // Where libvterm 0.1.4, and so the model's view of the screen, differs from
    // terminals: why (the modes are still followed as terminals have them).
    const char* libvterm_differs = nullptr;
};

const char NO_OLDEST_ALTERNATE_SCREEN[] = "libvterm does not know the alternate screen by 47";
const char RESET_UNREPORTED[] = "libvterm's full reset leaves the alternate screen and the mouse unreported";

const leaving_case CASES[] = {
    {"nothing written", "", ""},
    {"plain text and a pen put back", CSI + "1;31mred" + CSI + "0m plain\r\n", ""},
    {"a full-screen program that cleaned up after itself",
     CSI + "?1049h" + CSI + "22;0;0t" + CSI + "?1h\x1b=" + CSI + "?2004h" + CSI + "?1000h" + CSI + "?1006h" + CSI +
         "?25l" + CSI + "5;20r" + CSI + "3;1Htext" + CSI + "r" + CSI + "?25h" + CSI + "?1006l" + CSI + "?1000l" + CSI +
         "?2004l" + CSI + "?1l\x1b>" + CSI + "?1049l" + CSI + "23;0;0t",
     ""},
    {"an editor killed on the alternate screen with its keys set", CSI + "?1049h" + CSI + "?1h\x1b=" + CSI + "?1000h",
     "\x1b>" + CSI + "?1l" + CSI + "?1000l" + CSI + "?1049l"},
    {"each alternate screen left by its own form", CSI + "?47h", CSI + "?47l"},
    {"... 1047", CSI + "?1047h", CSI + "?1047l"},
    {"... and the first form, when a second one came on the alternate screen", CSI + "?1047h" + CSI + "?1049h",
     CSI + "?1047l"},
    {"any form leaves it", CSI + "?1049h" + CSI + "?47l", "", NO_OLDEST_ALTERNATE_SCREEN},
    {"one mouse mode replaces another", CSI + "?1000h" + CSI + "?1002h", CSI + "?1002l"},
    {"ending one mouse mode ends reporting", CSI + "?1000h" + CSI + "?1003h" + CSI + "?1003l", ""},
    {"X10 mouse and highlight tracking", CSI + "?9h", CSI + "?9l"},
    {"mouse encodings, each reset alone", CSI + "?1006h" + CSI + "?1005h" + CSI + "?1015h" + CSI + "?1016h",
     CSI + "?1005l" + CSI + "?1006l" + CSI + "?1015l" + CSI + "?1016l"},
    {"several modes in one sequence", CSI + "?1000;1006;2004;1004h",
     CSI + "?1000l" + CSI + "?1006l" + CSI + "?1004l" + CSI + "?2004l"},
    {"the numeric keypad mode", CSI + "?66h", CSI + "?66l\x1b>"},
    {"... which the keypad sequences turn off too", CSI + "?66h\x1b>", ""},
    {"modifyOtherKeys", CSI + ">4;2m", CSI + ">4m"},
    {"modifyOtherKeys reset, with or without naming it", CSI + ">4;2m" + CSI + ">4m" + CSI + ">4;1m" + CSI + ">m", ""},
    {"other key modifiers are not followed", CSI + ">1;2m", ""},
    {"kitty keyboard flags pushed", CSI + ">1u" + CSI + ">3u" + CSI + ">5u" + CSI + "<u", CSI + "<2u"},
    {"kitty flags popped to the bottom", CSI + ">1u" + CSI + "<5u", ""},
    {"kitty flags set without a push", CSI + "=5;1u", CSI + "=0;1u"},
    {"kitty flags set and taken away again", CSI + "=5u" + CSI + "=2;2u" + CSI + "=7;3u", ""},
    {"kitty flags on each screen", CSI + ">1u" + CSI + "?1049h" + CSI + ">4u" + CSI + ">4u",
     CSI + "<2u" + CSI + "?1049l" + CSI + "<1u"},
    {"the cursor's shape, blinking and visibility", CSI + "4 q" + CSI + "?12h" + CSI + "?25l",
     CSI + "?12l" + CSI + "0 q" + CSI + "?25h"},
    {"a cursor shape put back", CSI + "6 q" + CSI + "0 q", ""},
    {"reverse video, newline, insert and autowrap", CSI + "?5h" + CSI + "20h" + CSI + "4h" + CSI + "?7l",
     CSI + "?5l" + CSI + "20l" + CSI + "4l" + CSI + "?7h"},
    {"left and right margins", CSI + "?69h", CSI + "?69l"},
    {"a scroll region, the cursor put back after it", CSI + "5;20r" + CSI + "10;3H", CSI + "r" + CSI + "10;3H"},
    {"a scroll region of the whole screen is none", CSI + "1;24r", ""},
    {"origin mode in a region", CSI + "5;20r" + CSI + "?6h" + CSI + "2;4H", CSI + "?6l" + CSI + "r" + CSI + "6;4H"},
    {"pen and character sets after the alternate screen",
     CSI + "?1049h" + CSI + "5;20r" + CSI + "?6h" + CSI + "3;1H" + CSI + "1m\x1b(0\x1b)0\x1b*0\x1b+0\x0e",
     CSI + "?6l" + CSI + "r" + CSI + "7;1H" + CSI + "?1049l" + CSI + "m\x1b(B\x1b)B\x1b*B\x1b+B\x0f"},
    {"a character set put back", "\x1b(0qqq\x1b(B", ""},
    {"a locking shift of G2", "\x1bn", "\x0f"},
    {"a full reset undoes everything", CSI + "?1049h" + CSI + "?1000h\x1b=" + CSI + ">1u" + CSI + "5;9r\x1b" "c", "",
     RESET_UNREPORTED},
    {"a soft reset, which not every terminal makes", CSI + "?1h\x1b=" + CSI + "!p", "\x1b>" + CSI + "?1l"},
};

TEST(LeavingBytes, UndoWhatTheProgramLeftSetAndNothingElse) {
    for (const leaving_case& c : CASES) {
        SCOPED_TRACE(c.name);
        child_screen screen(24, 80);
        EXPECT_EQ(leaving_after(screen, c.output), c.leaving);
    }
}

// A terminal as libvterm keeps one, from the outside: the modes it reports, the keys
// it would send, its pen and what it draws a "q" as.
class libvterm_terminal {
public:
    libvterm_terminal() {
        vt_ = vterm_new(24, 80);
        vterm_set_utf8(vt_, 1);
        vterm_output_set_callback(vt_, on_output, this);
        state_ = vterm_obtain_state(vt_);
        static const VTermStateCallbacks callbacks = [] {
            VTermStateCallbacks c = {};
            c.settermprop = on_prop;
            c.putglyph = on_glyph;
            // Cells are not looked at; libvterm needs these all the same.
            c.scrollrect = [](VTermRect, int, int, void*) { return 1; };
            c.moverect = [](VTermRect, VTermRect, void*) { return 1; };
            c.erase = [](VTermRect, int, void*) { return 1; };
            return c;
        }();
        vterm_state_set_callbacks(state_, &callbacks, this);
        vterm_state_reset(state_, 1);
    }
    ~libvterm_terminal() { vterm_free(vt_); }
    libvterm_terminal(const libvterm_terminal&) = delete;
    libvterm_terminal& operator=(const libvterm_terminal&) = delete;

    void write(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

    struct look {
        int props[VTERM_N_PROPS] = {};
        std::string keys;
        int bold = 0;
        bool default_foreground = true;
        uint32_t q_glyph = 0;
        bool operator==(const look&) const = default;
    };
    look now() {
        look l;
        std::copy(props_, props_ + VTERM_N_PROPS, l.props);
        output_.clear();
        vterm_keyboard_key(vt_, VTERM_KEY_UP, VTERM_MOD_NONE);
        vterm_keyboard_key(vt_, VTERM_KEY_KP_1, VTERM_MOD_NONE);
        vterm_keyboard_key(vt_, VTERM_KEY_ENTER, VTERM_MOD_NONE);
        vterm_keyboard_start_paste(vt_);
        vterm_state_focus_in(state_);
        l.keys = output_;
        VTermValue v;
        vterm_state_get_penattr(state_, VTERM_ATTR_BOLD, &v);
        l.bold = v.boolean;
        vterm_state_get_penattr(state_, VTERM_ATTR_FOREGROUND, &v);
        l.default_foreground = VTERM_COLOR_IS_DEFAULT_FG(&v.color);
        write("q");
        l.q_glyph = glyph_;
        return l;
    }

private:
    static void on_output(const char* bytes, size_t length, void* user) {
        static_cast<libvterm_terminal*>(user)->output_.append(bytes, length);
    }
    static int on_prop(VTermProp prop, VTermValue* value, void* user) {
        // Strings (the title) are not modes.
        if (vterm_get_prop_type(prop) != VTERM_VALUETYPE_STRING)
            static_cast<libvterm_terminal*>(user)->props_[prop] =
                vterm_get_prop_type(prop) == VTERM_VALUETYPE_BOOL ? value->boolean : value->number;
        return 1;
    }
    static int on_glyph(VTermGlyphInfo* info, VTermPos, void* user) {
        static_cast<libvterm_terminal*>(user)->glyph_ = info->chars[0];
        return 1;
    }

    VTerm* vt_;
    VTermState* state_;
    int props_[VTERM_N_PROPS] = {};
    std::string output_;
    uint32_t glyph_ = 0;
};

TEST(LeavingBytes, LeaveTheModelAndLibvtermAsTheyWereAtTheStart) {
    // Every case, and one program that sets everything at once and is killed.  (A
    // program's `?12h` alone is left out of libvterm's look: libvterm starts with a
    // blinking cursor, where xterm and tmux start with a steady one, which `?12l`
    // gives back.)
    std::string everything = CSI + ">1u" + CSI + "?1049h" + CSI + "?1;1000;1006;1005;1004;2004;5;69h\x1b=" + CSI +
                             ">4;2m" + CSI + ">1u" + CSI + "=3;2u" + CSI + "3 q" + CSI + "?12h" + CSI + "?25l" + CSI +
                             "20h" + CSI + "4h" + CSI + "?7l" + CSI + "3;20r" + CSI + "?6h" + CSI + "4;7H" + CSI +
                             "1;35;48;5;20m\x1b(0\x1b)0\x0e" + "drawn";
    std::vector<leaving_case> cases(std::begin(CASES), std::end(CASES));
    cases.push_back({"everything at once", everything, ""});
    for (const leaving_case& c : cases) {
        SCOPED_TRACE(c.name);
        child_screen screen(24, 80);
        std::string leaving = leaving_after(screen, c.output);
        VTermPos before = screen.cursor();
        screen.write(leaving.data(), leaving.size());
        EXPECT_EQ(leaving_state_of(screen), leaving_state{});
        EXPECT_TRUE(screen.other_modes().plain());
        if (c.libvterm_differs) continue;
        EXPECT_FALSE(screen.alternate());
        // The cursor stays where the program had it, unless leaving the alternate
        // screen restores it from before.
        if (c.output.find(CSI + "?1049h") == std::string::npos) {
            EXPECT_EQ(screen.cursor().row, before.row);
            EXPECT_EQ(screen.cursor().col, before.col);
        }

        libvterm_terminal fresh, used;
        used.write(c.output + leaving);
        EXPECT_TRUE(fresh.now() == used.now());
    }
}

TEST(LeavingBytes, TheCursorIsPlacedAnywhereOnTheScreen) {
    const struct {
        int row, col;
        const char* placed;
    } cases[] = {{0, 0, "\x1b[1;1H"}, {9, 2, "\x1b[10;3H"}, {199, 1023, "\x1b[200;1024H"}, {-3, 99999, "\x1b[1;99999H"}};
    for (const auto& c : cases) {
        char out[CURSOR_PLACEMENT_MAX];
        EXPECT_EQ(std::string(out, cursor_placement(c.row, c.col, out)), c.placed);
    }
}

}  // namespace
}  // namespace host
