// The vector table: INT 21h 35h / 25h as segment:offset pairs, int86 through the
// table, and a hooked handler chaining to the one it saved.
#include <gtest/gtest.h>

#include "pc/machine_state.h"
#include "tests/pc/pc_fixture.h"

namespace pc {
namespace {

// Drives the interrupt table both through DOS and by direct memory reads, so each way of access
// checks the other. The two helpers wrap calls 35h and 25h, with the vector number in AL. A hook
// works only if the old vector is read first and kept in the hook, then replaced, since the
// handler calls on through the saved address.
kel::far_addr get_vector_by_dos(uint8_t vector) {
    kel::regs r = call_int(0x21, uint16_t(0x3500 | vector));
    return kel::far_addr{r.es, r.bx};
}

void set_vector_by_dos(uint8_t vector, kel::far_addr handler) {
    kel::regs r;
    r.ax = uint16_t(0x2500 | vector);
    r.ds = handler.seg;
    r.dx = handler.off;
    kel::int86(0x21, r);
}

// A resident keyboard hook: counts the calls and hands each to the previous handler.
struct keyboard_hook {
    kel::far_addr previous;
    int calls = 0;
    static void handler(kel::regs& r, void* context) {
        keyboard_hook& self = *static_cast<keyboard_hook*>(context);
        ++self.calls;
        // Passing the same registers on lets the previous handler's results reach the interrupted
        // caller unchanged.
        kel::call_far(self.previous, r);
    }
};

TEST(Vectors, DosReadsAndSetsTheTableAtZero) {
    powered_pc pc;
    kel::far_addr bios16 = get_vector_by_dos(0x16);
    EXPECT_EQ(bios16.seg, ROM_CALLBACK_SEG);
    EXPECT_EQ(kel::peek_word(0, 0x16 * 4), bios16.off);
    EXPECT_EQ(kel::peek_word(0, 0x16 * 4 + 2), bios16.seg);

    set_vector_by_dos(0x51, kel::far_addr{0x1234, 0x5678});
    EXPECT_TRUE((get_vector_by_dos(0x51) == kel::far_addr{0x1234, 0x5678}));
    EXPECT_EQ(kel::peek_word(0, 0x51 * 4), 0x5678);
}

TEST(Vectors, HookedKeyboardChainsToTheSavedHandler) {
    powered_pc pc;
    keyboard_hook hook;
    hook.previous = get_vector_by_dos(0x16);
    // `hook` is handed over by address as the context, so it must live as long as this vector can
    // lead to the handler.
    set_vector_by_dos(0x16, kel::register_routine(keyboard_hook::handler, &hook));
    pc.m.push_key(0x1E61);

    kel::regs r = call_int(0x16, 0x0100);
    EXPECT_EQ(r.ax, 0x1E61);
    // One pushed key answers both calls: function 01h only looks at the key, 00h takes it out.
    EXPECT_EQ(call_int(0x16, 0x0000).ax, 0x1E61);
    EXPECT_EQ(hook.calls, 2);
    EXPECT_EQ(pc.m.bios_calls(0x16, 0x00), 1u);

    set_vector_by_dos(0x16, hook.previous);  // unhooked: the BIOS answers alone
    call_int(0x16, 0x0100);
    EXPECT_EQ(hook.calls, 2);
}

TEST(Vectors, AnAddressWithoutARoutineActsAsIret) {
    powered_pc pc;
    set_vector_by_dos(0x60, kel::far_addr{0x2000, 0x0000});
    kel::regs r = call_int(0x60, 0x1234);
    EXPECT_EQ(r.ax, 0x1234);
    EXPECT_EQ(call_int(0x61, 0x4321).ax, 0x4321);  // the power-on IRET
}

TEST(Vectors, AnyAddressOfARoutinesByteReachesIt) {
    struct alias_case {
        const char* name;
        int16_t seg_step;  // paragraphs added to the segment, taken off the offset
        int16_t off_extra;
        bool reaches;
    };
    const alias_case cases[] = {
        {"as registered", 0, 0, true},
        {"segment moved up", 0x100, 0, true},
        {"segment moved down", -0x10, 0, true},
        {"between two routines", 0, 2, false},
    };
    for (const alias_case& c : cases) {
        SCOPED_TRACE(c.name);
        powered_pc pc;
        kel::far_addr bios16 = get_vector_by_dos(0x16);
        // One paragraph is 16 bytes: a segment step of 0x100 takes 0x1000 off the offset, and
        // -0x10 adds 0x100, so the linear address stays the same.
        kel::far_addr alias{uint16_t(bios16.seg + c.seg_step), uint16_t(bios16.off - c.seg_step * 16 + c.off_extra)};
        set_vector_by_dos(0x60, alias);
        pc.m.push_key(0x1E61);
        kel::regs r = call_int(0x60, 0x0100);
        // When no routine is reached, AX comes back just as it was passed in.
        EXPECT_EQ(r.ax, c.reaches ? 0x1E61 : 0x0100);
        EXPECT_EQ(pc.m.bios_calls(0x16, 0x01), c.reaches ? 1u : 0u);
    }
}

TEST(Vectors, DefaultCriticalErrorHandlerIgnores) {
    powered_pc pc;
    // AL goes in as 0xFF, so a handler that did nothing could not pass for one answering 0,
    // ignore.
    EXPECT_EQ(call_int(0x24, 0x00FF).al(), 0);
}

}  // namespace
}  // namespace pc
