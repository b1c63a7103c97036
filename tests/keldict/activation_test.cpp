// Pop-ups over a waiting program, on the emulated PC with keldict resident: nesting
// two applications, one hotkey for two, the dictionary's own hotkey inside it,
// refusals over graphics modes and inside the help, the graphics screen saved and
// given back, and the DOS state a pop-up borrows (Ctrl-Break, INT 24h) handed back.
#include <gtest/gtest.h>

#include "pc/dos_devices.h"
#include "popup/key_reader.h"
#include "resident/activation.h"
#include "resident/keyboard_service.h"
#include "screen/windows.h"
#include "tests/keldict/keldict_fixture.h"
#include "tests/support/screen_dump.h"

namespace keldict_test {
namespace {

const std::vector<std::string> WORDS = {"ABLE", "BAKER", "CHARLIE", "DOG", "EASY"};

// A second application: a window that reads keys until ESC and notes each run.
struct notes_app {
    kel::popup_app record{};
    int runs = 0;
    int16_t depth_seen = 0;
    static void run(void* kernel, void* data) {
        kel::kernel_state& k = kel::calling_kernel(kernel);
        notes_app& n = *static_cast<notes_app*>(data);
        ++n.runs;
        n.depth_seen = k.chain.popup_depth;
        while (kel::read_key(k) != kel::keys::ESC) {
        }
    }
    explicit notes_app(int16_t hotkey) {
        record.name = "Notes";
        record.run_entry = run;
        record.hotkey = hotkey;
        record.hotkey_label = "Alt-Q";
        record.main_colors = kel::color_rec{0, 3, 0};
        record.highlight_colors = kel::color_rec{6, 3, 1};
        record.win_row = 5;
        record.win_col = 10;
        record.win_width = 30;
        record.win_height = 8;
        record.data = this;
    }
};

// Installs keldict resident with `notes` as a second application.
void install_with(keldict_pc& pc, notes_app& notes, const std::vector<std::string>& options = {}) {
    std::vector<std::string> args = options;
    args.push_back("/D");
    args.push_back(pc.write_dictionary("ABC.DCT", WORDS));
    ASSERT_EQ(pc.run(args).how, run_result::kept) << pc.host.teletype;
    // A second application comes with its window and its hotkey, as installation
    // gives them to every entry of the table.
    notes.record.window = kel::create_window(pc.k.screen, notes.record.win_row, notes.record.win_col,
                                             notes.record.win_width, notes.record.win_height);
    notes.record.window->movable = 1;
    pc.k.apps.apps[1] = &notes.record;
    pc.k.apps.app_count = 2;
    kel::add_hotkey(pc.k, uint16_t((notes.record.hotkey - 1000) << 8));
}

uint32_t vector_of(uint8_t n) { return uint32_t(kel::peek_word(0, uint16_t(n * 4 + 2))) << 16 | kel::peek_word(0, uint16_t(n * 4)); }

TEST(Activation, AnotherApplicationsHotkeyInsideTheDictionaryOpensItOnTop) {
    keldict_pc pc;
    notes_app notes(1016);  // Alt-Q
    install_with(pc, notes);
    const uint32_t int24_before = vector_of(0x24);
    uint16_t dictionary_colors_on_return = 0;
    uint32_t int24_inside = 0;
    pc.host.keys = {ALT_P, ALT_Q, ESC, DOWN, ESC, 0x2D78};
    pc.host.before_key = [&](size_t i) {
        if (i == 2) int24_inside = vector_of(0x24);
        if (i == 3) dictionary_colors_on_return = kel::peek_byte(0xB800, uint16_t((24 * 80 + 40) * 2 + 1));
    };
    EXPECT_EQ(pc.read_key(), 0x2D78);
    EXPECT_EQ(notes.runs, 1);
    EXPECT_EQ(notes.depth_seen, 2);
    EXPECT_EQ(dictionary_colors_on_return, 0x1F) << "the dictionary's main colours on its bottom line";
    EXPECT_NE(int24_inside, int24_before);   // critical errors are the kernel's while open
    EXPECT_EQ(vector_of(0x24), int24_before);  // and given back once, at the end
    EXPECT_EQ(pc.k.chain.popup_depth, 0);
    EXPECT_EQ(pc.k.chain.current_app, nullptr);
}

TEST(Activation, OneHotkeyForTwoOpensTheFirstAndInsideItTheSecond) {
    keldict_pc pc;
    notes_app notes(1025);  // Alt-P as well
    install_with(pc, notes);
    pc.host.keys = {ALT_P, ALT_P, ESC, 0x2D78};
    // The notes close on ESC; the Alt-P that opened them then reaches the dictionary,
    // which closes on its own hotkey and hands it to the program.
    EXPECT_EQ(pc.read_key(), ALT_P);
    EXPECT_EQ(pc.read_key(), 0x2D78);
    EXPECT_EQ(notes.runs, 1);
    EXPECT_EQ(notes.depth_seen, 2);
}

TEST(Activation, TheDictionarysHotkeyInsideItClosesItAndReachesTheProgramOnlyAtDepthOne) {
    keldict_pc pc;
    notes_app notes(1016);
    install_with(pc, notes);
    // At depth 1 the second Alt-P closes the window and is typed into the program.
    pc.host.keys = {ALT_P, ALT_P, 0x2D78};
    EXPECT_EQ(pc.read_key(), ALT_P);
    EXPECT_EQ(pc.read_key(), 0x2D78);
    // Opened over the notes, the dictionary closes on Alt-P and hands nothing on.
    pc.host.keys = {ALT_Q, ALT_P, ALT_P, ESC, 0x2D78};
    pc.host.next_key = 0;
    EXPECT_EQ(pc.read_key(), 0x2D78);
}

TEST(Activation, RefusedOverUnsuitableModesAndWhileTheHelpShows) {
    struct refusal_case {
        const char* name;
        uint8_t mode;
        std::vector<std::string> options;
        bool opens;
    };
    const refusal_case cases[] = {
        {"mode 3", 3, {}, true},     {"mode 7", 7, {}, true},         {"mode 2", 2, {}, true},
        {"mode 4", 4, {}, false},    {"mode 6", 6, {}, false},        {"mode 0", 0, {}, false},
        {"mode 4 with GRAPHICS", 4, {"GRAPHICS"}, true},
        {"mode 1 with GRAPHICS", 1, {"GRAPHICS"}, true},
        {"mode 13h with GRAPHICS", 0x13, {"GRAPHICS"}, false},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.name);
        keldict_pc pc;
        notes_app notes(1016);
        install_with(pc, notes, c.options);
        kel::regs r;
        r.ax = c.mode;
        kel::int86(0x10, r);
        int16_t depth = -1;
        pc.host.keys = {ALT_P, ESC, 0x2D78};
        pc.host.before_key = [&](size_t i) {
            if (i == 1) depth = pc.k.chain.popup_depth;
        };
        uint16_t first = pc.read_key();
        if (c.opens) {
            EXPECT_EQ(depth, 1);
            EXPECT_EQ(first, 0x2D78);
        } else {
            // The hotkey is swallowed all the same; the ESC reaches the program.
            EXPECT_EQ(depth, 0);
            EXPECT_EQ(first, ESC);
        }
        EXPECT_EQ(kel::peek_byte(0x40, 0x49), c.mode);  // the mode is the program's again
    }
    // While the help pages show, another application's hotkey opens nothing.
    keldict_pc pc;
    notes_app notes(1016);
    install_with(pc, notes);
    pc.host.keys = {ALT_P, F1, ALT_Q, ESC, ESC, 0x2D78};
    EXPECT_EQ(pc.read_key(), 0x2D78);
    EXPECT_EQ(notes.runs, 0);
}

TEST(Activation, AGraphicsScreenIsSavedForThePopUpAndGivenBack) {
    keldict_pc pc;
    notes_app notes(1016);
    install_with(pc, notes, {"GRAPHICS"});
    kel::regs r;
    r.ax = 0x0004;  // 320 x 200 colour graphics
    kel::int86(0x10, r);
    for (uint16_t i = 0; i < 16384; ++i) kel::poke_byte(0xB800, i, uint8_t(i * 7 + 3));
    uint8_t mode_inside = 0;
    pc.host.keys = {ALT_P, ESC, 0x2D78};
    pc.host.before_key = [&](size_t i) {
        if (i == 1) mode_inside = kel::peek_byte(0x40, 0x49);
    };
    EXPECT_EQ(pc.read_key(), 0x2D78);
    EXPECT_EQ(mode_inside, 3);  // AUTO over mode 4: the colour text mode
    EXPECT_EQ(kel::peek_byte(0x40, 0x49), 4);
    for (uint16_t i = 0; i < 16384; ++i) ASSERT_EQ(kel::peek_byte(0xB800, i), uint8_t(i * 7 + 3)) << i;
}

TEST(Activation, TheMachineTellsWhenAPopUpInterruptsTheProgram) {
    // The host stalls the program underneath while a pop-up is open, and only then:
    // once the window closes the kernel waits for the program's key again.
    keldict_pc pc;
    notes_app notes(1016);
    install_with(pc, notes);
    pc.host.keys = {ALT_P, ESC, 0x2D78};
    std::vector<bool> interrupting;
    pc.host.before_key = [&](size_t) { interrupting.push_back(pc.m.interrupting_program()); };
    EXPECT_EQ(pc.read_key(), 0x2D78);
    EXPECT_EQ(interrupting, (std::vector<bool>{false, true, false}));
}

TEST(Activation, CtrlBreakCheckingIsOffInsideAndAsItWasAfter) {
    for (uint8_t state : {0, 1}) {
        SCOPED_TRACE(int(state));
        keldict_pc pc;
        notes_app notes(1016);
        install_with(pc, notes);
        kel::regs r;
        r.ax = 0x3301;
        r.set_dl(state);
        kel::int86(0x21, r);
        int inside = -1;
        pc.host.keys = {ALT_P, ESC, 0x2D78};
        pc.host.before_key = [&](size_t i) {
            if (i != 1) return;
            kel::regs q;
            q.ax = 0x3300;
            kel::int86(0x21, q);
            inside = q.dl();
        };
        EXPECT_EQ(pc.read_key(), 0x2D78);
        EXPECT_EQ(inside, 0);
        r.ax = 0x3300;
        kel::int86(0x21, r);
        EXPECT_EQ(r.dl(), state);
    }
}

TEST(Activation, ACriticalErrorInsideAPopUpIsAnsweredOnRow24) {
    keldict_pc pc;
    notes_app notes(1016);
    install_with(pc, notes);
    uint8_t answer = 0xFF;
    std::string prompt;
    pc.host.keys = {ALT_P, 0x1372 /* r */, ESC, 0x2D78};
    bool raised = false;
    pc.host.before_key = [&](size_t i) {
        if (i != 1) return;
        if (raised) {  // the handler's own key read
            prompt = pc::screen_cells_text(pc.m, 24, 0, 45);
            return;
        }
        // A DOS call of the pop-up fails: drive A not ready.
        raised = true;
        answer = pc::raise_critical_error(pc.m, 0, 2, pc::dos_device::block_drives);
    };
    EXPECT_EQ(pc.read_key(), 0x2D78);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(prompt, "Drive not ready on device A: - Retry, Ignore?");
}

}  // namespace
}  // namespace keldict_test
