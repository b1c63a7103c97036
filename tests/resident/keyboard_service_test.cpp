// The resident keyboard service on the emulated PC: the installation query along a
// chain of kernels, stuffed keys served through functions 0 and 1 (and 10h and 11h),
// hotkeys swallowed and their pop-ups run on the program's stack, and every other call
// passed on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kernel/key_codes.h"
#include "pc/machine.h"
#include "platform/platform.h"
#include "resident/activation.h"
#include "resident/kernel_state.h"
#include "resident/keyboard_service.h"
#include "screen/video_detect.h"
#include "tests/support/test_host.h"

namespace kel {
namespace {

const uint16_t ALT_P = 0x1900;
const uint16_t ALT_E = 0x1200;
const uint16_t KEY_A = 0x1E61;
const uint16_t KEY_Z = 0x2C7A;
const uint16_t ID_ONE = 0x4B44;
const uint16_t ID_TWO = 0x5A31;

regs call16(uint16_t ax, uint16_t cx = 0, uint8_t vector = 0x16) {
    regs r;
    r.ax = ax;
    r.cx = cx;
    r.zero = true;  // the caller's flags as they happen to be: an answer must set them
    int86(vector, r);
    return r;
}

far_addr vector_of(uint8_t v) {
    regs r;
    r.ax = uint16_t(0x3500 | v);
    int86(0x21, r);
    return far_addr{r.es, r.bx};
}

void set_vector_of(uint8_t v, far_addr a) {
    regs r;
    r.ax = uint16_t(0x2500 | v);
    r.ds = a.seg;
    r.dx = a.off;
    int86(0x21, r);
}

// What a test application saw while its pop-up ran, and what it does there.
struct popup_record {
    int runs = 0;
    uint32_t stack_switches_inside = 0;
    program_segments stack_inside;
    uint16_t last_key_word = 0;
    uint8_t busy_inside = 0;
    int16_t depth_inside = 0;
    const char* export_text = nullptr;  // stuffed for the interrupted program
    int keys_to_read = 0;               // read through the current vector while open
    std::vector<uint16_t> keys_read;
};

void record_run(void* kernel, void* data) {
    kernel_state& k = calling_kernel(kernel);
    popup_record& rec = *static_cast<popup_record*>(data);
    ++rec.runs;
    rec.stack_switches_inside = pc::current().stack_switches();
    rec.stack_inside = pc::current().last_stack_switch();
    rec.last_key_word = k.chain.last_key_word;
    rec.busy_inside = k.keyboard.popup_busy;
    rec.depth_inside = k.chain.popup_depth;
    for (int i = 0; i < rec.keys_to_read; ++i) rec.keys_read.push_back(read_key_word());
    if (rec.export_text) stuff_text(k, rec.export_text);
}

// One resident kernel with one test application, its windows made as installation
// makes them.  Held by pointer: the kernel's far address is registered with its state.
struct resident_kernel {
    kernel_state k;
    popup_app app{};
    popup_record record;

    explicit resident_kernel(int16_t hotkey_code = 1025) {
        app.name = "Test Pop-up";
        app.run_entry = record_run;
        app.hotkey = hotkey_code;
        app.hotkey_label = "Alt-P";
        app.main_colors = {7, 1, 1};
        app.highlight_colors = {7, 0, 1};
        app.win_row = 0;
        app.win_col = 58;
        app.win_width = 22;
        app.win_height = 15;
        app.data = &record;
        k.apps.apps[0] = &app;
        k.apps.app_count = 1;
        k.keyboard.program = program_segments{0x0812, 0x0834, 0x0856, 0x0BFE};
        detect_video(k.screen);
        create_app_windows(k);
    }

    uint16_t hook(uint16_t id) { return hook_keyboard(k, key_code_to_word(app.hotkey), id); }
};

std::unique_ptr<resident_kernel> make_kernel(int16_t hotkey_code = 1025) {
    return std::make_unique<resident_kernel>(hotkey_code);
}

std::vector<uint16_t> read_keys(int n) {
    std::vector<uint16_t> keys;
    for (int i = 0; i < n; ++i) keys.push_back(call16(0x0000).ax);
    return keys;
}

// ---------------------------------------------------------------- installation query

TEST(InstallationQuery, TwoKernelsWithDifferentIdentifiersInstallOnceEach) {
    pc::test_pc pc;
    auto one = make_kernel();
    auto two = make_kernel();
    EXPECT_FALSE(installed_query(ID_ONE));
    EXPECT_FALSE(installed_query(ID_TWO));

    ASSERT_EQ(one->hook(ID_ONE), 1);
    EXPECT_TRUE(installed_query(ID_ONE));
    EXPECT_FALSE(installed_query(ID_TWO));
    ASSERT_EQ(two->hook(ID_TWO), 1);
    EXPECT_TRUE(installed_query(ID_ONE));  // found below the most recent kernel
    EXPECT_TRUE(installed_query(ID_TWO));
    EXPECT_TRUE(vector_of(0x16) == two->k.keyboard.service);

    for (uint16_t id : {ID_ONE, ID_TWO}) {
        SCOPED_TRACE(id);
        auto copy = make_kernel();
        EXPECT_EQ(copy->hook(id), 0);
        EXPECT_EQ(copy->k.keyboard.hotkey_count, 0);
        EXPECT_TRUE(vector_of(0x16) == two->k.keyboard.service);
    }
}

TEST(InstallationQuery, TheCallerGetsItsOwnIdentifierOnlyWhenSomeKernelHasIt) {
    pc::test_pc pc;
    auto one = make_kernel();
    auto two = make_kernel();
    ASSERT_EQ(one->hook(ID_ONE), 1);
    EXPECT_EQ(call16(0xFF00, 0x7777).ax, ID_ONE);
    ASSERT_EQ(two->hook(ID_TWO), 1);
    struct query {
        uint16_t asked;
        uint16_t answer;
    };
    const query cases[] = {
        {ID_ONE, ID_ONE},  // handed back up through the later kernel
        {ID_TWO, ID_TWO},
        {0x7777, ID_TWO},  // no match: the most recently installed kernel
        {0x0000, ID_TWO},
    };
    for (const query& q : cases) {
        SCOPED_TRACE(q.asked);
        regs r = call16(0xFF00, q.asked);
        EXPECT_EQ(r.ax, q.answer);
        EXPECT_EQ(r.cx, q.asked);
    }
    EXPECT_EQ(one->k.keyboard.query_busy, 0);
    EXPECT_EQ(two->k.keyboard.query_busy, 0);
}

// A handler below the kernel that asks again through the vector instead of passing
// the query down: without its busy flag the kernel would go round for ever.
struct reflector {
    int calls = 0;
    int depth = 0;
    std::vector<uint16_t> inner_answers;
};

void reflect_query(regs& r, void* context) {
    reflector& ref = *static_cast<reflector*>(context);
    if (r.ah() != 0xFF) return;
    ++ref.calls;
    if (++ref.depth <= 3) {
        regs again = r;
        int86(0x16, again);
        ref.inner_answers.push_back(again.ax);
        r.ax = again.ax;
    }
    --ref.depth;
}

TEST(InstallationQuery, AQueryThatComesBackWhileBeingPassedDownIsAnsweredAtOnce) {
    pc::test_pc pc;
    reflector ref;
    set_vector_of(0x16, register_routine(reflect_query, &ref));
    auto kernel = make_kernel();
    ASSERT_EQ(kernel->hook(ID_ONE), 1);  // its own query met no kernel yet
    ref = reflector{};

    EXPECT_EQ(call16(0xFF00, 0x7777).ax, ID_ONE);
    EXPECT_EQ(ref.calls, 1);
    EXPECT_EQ(ref.inner_answers, std::vector<uint16_t>{ID_ONE});
    // The flag is down again: the next query goes down the chain as before.
    EXPECT_TRUE(installed_query(ID_ONE));
    EXPECT_EQ(ref.calls, 2);
    EXPECT_EQ(kernel->k.keyboard.query_busy, 0);
}

// ---------------------------------------------------------------- stuffed keys

// The key read and check a program may use: 00h and 01h, or the enhanced 10h and 11h,
// which the kernel serves alike.
struct read_pair {
    uint16_t read, check;
};
const read_pair READ_PAIRS[] = {{0x0000, 0x0100}, {0x1000, 0x1100}};

TEST(StuffedKeys, APollingProgramSeesAStuffedKeyInFunction1AndReadsItWith0) {
    for (const read_pair& f : READ_PAIRS) {
        SCOPED_TRACE(f.read);
        pc::test_pc pc;
        auto kernel = make_kernel();
        ASSERT_EQ(kernel->hook(ID_ONE), 1);
        ASSERT_TRUE(pc.m.push_key(KEY_Z));  // typed, waiting in the BIOS ring
        stuff_text(kernel->k, "hi");

        struct step {
            uint16_t ax;
            uint16_t result;
        };
        const step steps[] = {
            {f.check, 'h'}, {f.check, 'h'},  // looking does not take it
            {f.read, 'h'},  {f.check, 'i'}, {f.read, 'i'},
            {f.check, KEY_Z}, {f.read, KEY_Z},  // the typed key only now
        };
        for (const step& s : steps) {
            regs r = call16(s.ax);
            EXPECT_EQ(r.ax, s.result);
            if (s.ax == f.check) {
                EXPECT_FALSE(r.zero);
            }
        }
        EXPECT_TRUE(call16(f.check).zero);  // nothing left anywhere: the BIOS's answer
    }
}

TEST(StuffedKeys, TheQueueHolds127KeysAndKeepsTheirOrderAcrossTheWrap) {
    pc::test_pc pc;
    auto kernel = make_kernel();
    ASSERT_EQ(kernel->hook(ID_ONE), 1);
    pc.host.keys = {KEY_Z, KEY_Z};

    // Move both ends near the top first, so the second fill runs past the last slot.
    for (uint16_t i = 0; i < 100; ++i) stuff_key(kernel->k, uint16_t(0x0100 + i));
    std::vector<uint16_t> first = read_keys(100);
    for (uint16_t i = 0; i < 100; ++i) ASSERT_EQ(first[i], 0x0100 + i);

    for (uint16_t i = 0; i < 130; ++i) stuff_key(kernel->k, uint16_t(0x0200 + i));
    std::vector<uint16_t> second = read_keys(128);
    for (uint16_t i = 0; i < 127; ++i) ASSERT_EQ(second[i], 0x0200 + i) << "key " << i;
    EXPECT_EQ(second[127], KEY_Z);  // the three over the limit were dropped
    EXPECT_EQ(pc.host.next_key, 1u);
}

TEST(StuffedKeys, StuffTextHandsOnPrintableCharactersOnlyWithScanCode0) {
    pc::test_pc pc;
    auto kernel = make_kernel();
    ASSERT_EQ(kernel->hook(ID_ONE), 1);
    struct text_case {
        const char* name;
        const char* text;
        std::vector<uint16_t> keys;
    };
    const text_case cases[] = {
        {"word", "Word", {'W', 'o', 'r', 'd'}},
        {"edges of the printable range", "\x1f \x7e\x7f", {' ', '~'}},
        {"control keys", "\r\x1b\b\tA\n\x03", {'A'}},
        {"code page 437 above 127", "caf\x82\xff", {'c', 'a', 'f', 0x82, 0xFF}},
        {"nothing printable", "\x01\x02\x7f", {}},
    };
    for (const text_case& c : cases) {
        SCOPED_TRACE(c.name);
        stuff_text(kernel->k, c.text);
        stuff_key(kernel->k, KEY_Z);  // marks the end of what the text gave
        std::vector<uint16_t> got;
        for (uint16_t key = call16(0x0000).ax; key != KEY_Z; key = call16(0x0000).ax)
            got.push_back(key);
        EXPECT_EQ(got, c.keys);
    }
}

TEST(StuffedKeys, PassKeyDropsTheCurrentApplicationsHotkeyOnlyInsideAnotherPopup) {
    pc::test_pc pc;
    auto kernel = make_kernel();
    ASSERT_EQ(kernel->hook(ID_ONE), 1);
    popup_app other{};
    other.hotkey = 1018;  // Alt-E
    struct pass_case {
        int16_t depth;
        popup_app* current;
        uint16_t key_word;
        bool delivered;
    };
    const pass_case cases[] = {
        {1, &kernel->app, ALT_P, true},  // the interrupted program gets the hotkey
        {2, &kernel->app, ALT_P, false},
        {3, &kernel->app, ALT_P, false},
        {2, &kernel->app, KEY_A, true},
        {2, &kernel->app, ALT_E, true},  // another application's hotkey
        {2, &other, ALT_P, true},
        {2, &other, ALT_E, false},
    };
    for (const pass_case& c : cases) {
        SCOPED_TRACE("depth " + std::to_string(c.depth) + " key " + std::to_string(c.key_word));
        kernel->k.chain.popup_depth = c.depth;
        kernel->k.chain.current_app = c.current;
        pass_key(kernel->k, c.key_word);
        regs r = call16(0x0100);
        EXPECT_EQ(!r.zero, c.delivered);
        if (c.delivered) {
            EXPECT_EQ(r.ax, c.key_word);
            EXPECT_EQ(call16(0x0000).ax, c.key_word);
        }
    }
}

// ---------------------------------------------------------------- hotkeys

TEST(Hotkeys, ATypedHotkeyShowsInFunction1AndTheFollowingRead0OpensItsPopup) {
    for (const read_pair& f : READ_PAIRS) {
        SCOPED_TRACE(f.read);
        pc::test_pc pc;
        auto kernel = make_kernel();
        ASSERT_EQ(kernel->hook(ID_ONE), 1);
        ASSERT_TRUE(pc.m.push_key(ALT_P));
        pc.host.keys = {KEY_A};

        regs look = call16(f.check);
        EXPECT_FALSE(look.zero);
        EXPECT_EQ(look.ax, ALT_P);
        EXPECT_EQ(kernel->record.runs, 0);

        EXPECT_EQ(call16(f.read).ax, KEY_A);  // the hotkey itself never comes back
        EXPECT_EQ(kernel->record.runs, 1);
        EXPECT_EQ(kernel->record.last_key_word, ALT_P);
        EXPECT_EQ(kernel->record.busy_inside, 1);
        EXPECT_EQ(kernel->record.depth_inside, 1);
        EXPECT_EQ(kernel->k.keyboard.popup_busy, 0);
        EXPECT_EQ(kernel->k.chain.popup_depth, 0);
    }
}

TEST(Hotkeys, ThePopupRunsThroughTheSwitchToTheProgramsOwnStack) {
    pc::test_pc pc;
    auto kernel = make_kernel();
    ASSERT_EQ(kernel->hook(ID_ONE), 1);
    pc.host.keys = {ALT_P, ALT_P, KEY_A};
    uint32_t before = pc.m.stack_switches();

    EXPECT_EQ(call16(0x0000).ax, KEY_A);
    EXPECT_EQ(kernel->record.runs, 2);
    EXPECT_EQ(pc.m.stack_switches(), before + 2);  // one switch per pop-up
    EXPECT_EQ(kernel->record.stack_switches_inside, before + 2);
    const program_segments& want = kernel->k.keyboard.program;
    const program_segments& got = kernel->record.stack_inside;
    EXPECT_EQ(got.ds, want.ds);
    EXPECT_EQ(got.es, want.es);
    EXPECT_EQ(got.ss, want.ss);
    EXPECT_EQ(got.sp, want.sp);
}

TEST(Hotkeys, AnExportedWordOf20CharactersComesBeforeAnyTypedKey) {
    pc::test_pc pc;
    auto kernel = make_kernel();
    ASSERT_EQ(kernel->hook(ID_ONE), 1);
    const char word[] = "ANTIDISESTABLISHMENT";
    ASSERT_EQ(sizeof(word) - 1, 20u);
    kernel->record.export_text = word;
    pc.host.keys = {ALT_P, KEY_A};

    std::vector<uint16_t> want;
    for (const char* p = word; *p; ++p) want.push_back(uint16_t(uint8_t(*p)));  // scan code 0
    want.push_back(KEY_A);
    EXPECT_EQ(read_keys(21), want);
    EXPECT_EQ(kernel->record.runs, 1);
}

TEST(Hotkeys, KeysReadInsideAPopupAreNeverIntercepted) {
    pc::test_pc pc;
    auto kernel = make_kernel();
    ASSERT_EQ(kernel->hook(ID_ONE), 1);
    kernel->record.keys_to_read = 2;
    pc.host.keys = {ALT_P, ALT_P, KEY_A, KEY_Z};

    EXPECT_EQ(call16(0x0000).ax, KEY_Z);
    EXPECT_EQ(kernel->record.runs, 1);
    EXPECT_EQ(kernel->record.keys_read, (std::vector<uint16_t>{ALT_P, KEY_A}));
}

TEST(Hotkeys, OnlyTheWholeKeyWordOfAListedHotkeyIsIntercepted) {
    pc::test_pc pc;
    auto kernel = make_kernel();
    ASSERT_EQ(kernel->hook(ID_ONE), 1);
    // 'p' and Ctrl-P share Alt-P's scan code but bring a character.
    const uint16_t not_hotkeys[] = {0x1970, 0x1950, 0x1910, 0x0019, ALT_E};
    for (uint16_t key : not_hotkeys) {
        SCOPED_TRACE(key);
        pc.host.keys = {key};
        pc.host.next_key = 0;
        EXPECT_EQ(call16(0x0000).ax, key);
    }
    EXPECT_EQ(kernel->record.runs, 0);
}

TEST(Hotkeys, TheListTakesTenAndEveryListedKeyIsIntercepted) {
    pc::test_pc pc;
    auto kernel = make_kernel();
    ASSERT_EQ(kernel->hook(ID_ONE), 1);  // Alt-P is entry 0
    EXPECT_EQ(add_hotkey(kernel->k, ALT_P), 1);  // duplicates are accepted
    for (uint16_t scan = 0x3B; scan < 0x3B + 7; ++scan)  // F1 to F7
        EXPECT_EQ(add_hotkey(kernel->k, uint16_t(scan << 8)), 1);
    EXPECT_EQ(add_hotkey(kernel->k, ALT_E), 1);  // the tenth
    EXPECT_EQ(add_hotkey(kernel->k, 0x1F00), 0);
    EXPECT_EQ(kernel->k.keyboard.hotkey_count, 10);

    // Alt-E (the last entry) is swallowed although no application answers it; Alt-S
    // never made the list and goes through.
    pc.host.keys = {ALT_E, 0x1F00};
    EXPECT_EQ(call16(0x0000).ax, 0x1F00);
    EXPECT_EQ(kernel->record.runs, 0);
}

TEST(Hotkeys, TwoKernelsChainedEachOpenTheirOwnPopup) {
    pc::test_pc pc;
    auto lower = make_kernel(1025);   // Alt-P
    auto upper = make_kernel(1018);   // Alt-E
    ASSERT_EQ(lower->hook(ID_ONE), 1);
    ASSERT_EQ(upper->hook(ID_TWO), 1);
    lower->record.export_text = "lo";
    pc.host.keys = {ALT_E, ALT_P, KEY_A};

    // The upper kernel reads through the lower one, which swallows Alt-P and serves
    // its own stuffed keys; Alt-E comes up and is swallowed above.
    EXPECT_EQ(read_keys(3), (std::vector<uint16_t>{'l', 'o', KEY_A}));
    EXPECT_EQ(upper->record.runs, 1);
    EXPECT_EQ(lower->record.runs, 1);
}

// ---------------------------------------------------------------- passing on

// A handler below the kernel that keeps what reached it and answers with registers
// and flags of its own.
struct recorder {
    std::vector<regs> seen;
};

void record_and_answer(regs& r, void* context) {
    static_cast<recorder*>(context)->seen.push_back(r);
    r.ax = 0xBEEF;
    r.bx = 0x1111;
    r.cx = 0x2222;
    r.dx = 0x3333;
    r.carry = true;
    r.zero = true;
}

TEST(PassingOn, OtherFunctionsReachThePreviousHandlerUnchangedAndComeBackAsItAnswered) {
    pc::test_pc pc;
    recorder rec;
    set_vector_of(0x16, register_routine(record_and_answer, &rec));
    auto kernel = make_kernel();
    ASSERT_EQ(kernel->hook(ID_ONE), 1);
    stuff_key(kernel->k, KEY_A);  // must not be seen by any of these

    const uint16_t functions[] = {0x0200, 0x0305, 0x0500, 0x1200, 0xFE00};
    for (uint16_t ax : functions) {
        SCOPED_TRACE(ax);
        rec.seen.clear();
        regs r;
        r.ax = ax;
        r.bx = 0x0102;
        r.cx = 0x0304;
        r.dx = 0x0506;
        r.si = 0x0708;
        r.di = 0x090A;
        r.ds = 0x0B0C;
        r.es = 0x0D0E;
        int86(0x16, r);
        ASSERT_EQ(rec.seen.size(), 1u);
        const regs& s = rec.seen[0];
        EXPECT_EQ(s.ax, ax);
        EXPECT_EQ(s.bx, 0x0102);
        EXPECT_EQ(s.cx, 0x0304);
        EXPECT_EQ(s.dx, 0x0506);
        EXPECT_EQ(s.si, 0x0708);
        EXPECT_EQ(s.di, 0x090A);
        EXPECT_EQ(s.ds, 0x0B0C);
        EXPECT_EQ(s.es, 0x0D0E);
        EXPECT_EQ(r.ax, 0xBEEF);
        EXPECT_EQ(r.bx, 0x1111);
        EXPECT_EQ(r.cx, 0x2222);
        EXPECT_EQ(r.dx, 0x3333);
        EXPECT_TRUE(r.carry);
        EXPECT_TRUE(r.zero);
    }
    // Function 1 with the queue empty answers with the previous handler's flags too.
    EXPECT_EQ(call16(0x0000).ax, KEY_A);
    rec.seen.clear();
    regs r = call16(0x0100);
    EXPECT_EQ(rec.seen.size(), 1u);
    EXPECT_TRUE(r.zero);
    EXPECT_TRUE(r.carry);
}

// The enhanced read and check go on down as themselves, so the program gets the key
// words an enhanced keyboard gives (the gray cursor keys marked E0h).
TEST(PassingOn, Functions10hAnd11hGoDownAsThemselves) {
    const uint16_t GRAY_UP = 0x48E0;
    const uint16_t KEYPAD_ENTER = 0xE00D;
    pc::test_pc pc;
    auto kernel = make_kernel();
    ASSERT_EQ(kernel->hook(ID_ONE), 1);
    for (uint16_t key : {GRAY_UP, ALT_P, KEYPAD_ENTER}) ASSERT_TRUE(pc.m.push_key(key));
    EXPECT_EQ(call16(0x1100).ax, GRAY_UP);
    EXPECT_EQ(call16(0x1000).ax, GRAY_UP);
    EXPECT_EQ(call16(0x1000).ax, KEYPAD_ENTER);  // Alt-P swallowed on the way
    EXPECT_EQ(kernel->record.runs, 1);
    EXPECT_EQ(pc.m.bios_calls(0x16, 0x10), 3u);
    EXPECT_EQ(pc.m.bios_calls(0x16, 0x11), 1u);
    EXPECT_EQ(pc.m.bios_calls(0x16, 0x00), 0u);
    EXPECT_EQ(pc.m.bios_calls(0x16, 0x01), 0u);
}

// ---------------------------------------------------------------- hook and unhook

TEST(Hooking, UnhookPutsBackInt16hAndOnTheMorvo2000Also51h) {
    for (bool morvo : {false, true}) {
        SCOPED_TRACE(morvo ? "Morvo 2000" : "PC");
        pc::test_pc pc;
        auto kernel = make_kernel();
        kernel->k.settings.machine_morvo = morvo;
        const far_addr old_16 = vector_of(0x16);
        const far_addr old_51 = vector_of(0x51);

        ASSERT_EQ(kernel->hook(ID_ONE), 1);
        const far_addr service = kernel->k.keyboard.service;
        EXPECT_TRUE(vector_of(0x16) == service);
        EXPECT_EQ(vector_of(0x51) == service, morvo);
        if (!morvo) {
            EXPECT_TRUE(vector_of(0x51) == old_51);
        }

        unhook_keyboard(kernel->k);
        EXPECT_TRUE(vector_of(0x16) == old_16);
        EXPECT_TRUE(vector_of(0x51) == old_51);
        EXPECT_FALSE(installed_query(ID_ONE));
    }
}

TEST(Hooking, OnTheMorvo2000CallsThrough51hGoOnToTheBiosKeyboardService) {
    pc::test_pc pc;
    auto kernel = make_kernel();
    kernel->k.settings.machine_morvo = 1;
    ASSERT_EQ(kernel->hook(ID_ONE), 1);
    stuff_key(kernel->k, KEY_A);
    pc.host.keys = {ALT_P, KEY_Z};

    EXPECT_EQ(call16(0x0000, 0, 0x51).ax, KEY_A);
    EXPECT_EQ(call16(0x0000, 0, 0x51).ax, KEY_Z);  // Alt-P swallowed on the way
    EXPECT_EQ(kernel->record.runs, 1);
    EXPECT_EQ(pc.m.bios_calls(0x16, 0x00), 2u);
    EXPECT_EQ(call16(0xFF00, 0x7777, 0x51).ax, ID_ONE);
}

TEST(Hooking, ReadKeyWordGoesThroughTheCurrentVector) {
    pc::test_pc pc;
    auto kernel = make_kernel();
    ASSERT_EQ(kernel->hook(ID_ONE), 1);
    stuff_text(kernel->k, "k");
    pc.host.keys = {KEY_Z};
    EXPECT_EQ(read_key_word(), 'k');
    EXPECT_EQ(read_key_word(), KEY_Z);
}

}  // namespace
}  // namespace kel
