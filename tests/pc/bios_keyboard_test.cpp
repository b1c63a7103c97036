// INT 16h on the emulated PC: the key ring, waiting and looking through the host,
// scripted keys and the functions a plain BIOS leaves alone.
#include <gtest/gtest.h>

#include "tests/pc/pc_fixture.h"

namespace pc {
namespace {

// Keys enter a ring in the BIOS data area, either pushed straight in or supplied by the host when
// a program checks or waits, and leave it through INT 16h. Reads take a key out, while checks only
// show it and report an empty ring by the zero flag. The tests also move the ring's bounds, let
// the host's script run dry, and ask for resident kernels through function FFh.
TEST(BiosKeyboard, ReadTakesKeysInTheOrderPushed) {
    for (uint16_t read_function : {0x0000, 0x1000}) {
        SCOPED_TRACE(read_function);
        powered_pc pc;
        for (uint16_t key : {0x1E61, 0x011B, 0x4800}) ASSERT_TRUE(pc.m.push_key(key));
        EXPECT_EQ(call_int(0x16, read_function).ax, 0x1E61);
        EXPECT_EQ(call_int(0x16, read_function).ax, 0x011B);
        EXPECT_EQ(call_int(0x16, read_function).ax, 0x4800);
        EXPECT_FALSE(pc.m.key_waiting());
    }
}

TEST(BiosKeyboard, CheckShowsTheNextKeyWithoutTakingIt) {
    for (uint16_t check_function : {0x0100, 0x1100}) {
        SCOPED_TRACE(check_function);
        powered_pc pc;
        kel::regs r = call_int(0x16, check_function);
        EXPECT_TRUE(r.zero);
        pc.m.push_key(0x1C0D);
        r = call_int(0x16, check_function);
        EXPECT_FALSE(r.zero);
        EXPECT_EQ(r.ax, 0x1C0D);
        // A second look gives the same key, so the first one did not take it.
        EXPECT_EQ(call_int(0x16, check_function).ax, 0x1C0D);
        // The plain read also takes a key that was seen through the enhanced check.
        EXPECT_EQ(call_int(0x16, 0x0000).ax, 0x1C0D);
        EXPECT_TRUE(call_int(0x16, check_function).zero);
    }
}

// The enhanced keyboard's own key words come through 10h and 11h whole.
TEST(BiosKeyboard, EnhancedFunctionsGiveTheEnhancedKeyWords) {
    const uint16_t keys[] = {
        0x48E0,  // gray Up
        0x8DE0,  // gray Ctrl-Up
        0xE00D,  // keypad Enter
        0xE02F,  // keypad /
        0x8500,  // F11
        0x00E0,  // Alt and 224 on the keypad
    };
    for (uint16_t key : keys) {
        SCOPED_TRACE(key);
        powered_pc pc;
        ASSERT_TRUE(pc.m.push_key(key));
        // Check and read must both hand over the full word, including a low or high byte of E0h,
        // with no translation on the way.
        kel::regs look = call_int(0x16, 0x1100);
        EXPECT_FALSE(look.zero);
        EXPECT_EQ(look.ax, key);
        EXPECT_EQ(call_int(0x16, 0x1000).ax, key);
        EXPECT_FALSE(pc.m.key_waiting());
    }
}

TEST(BiosKeyboard, RingHoldsFifteenKeysAndWrapsAround) {
    powered_pc pc;
    for (int round = 0; round < 3; ++round) {
        // The ring is full at fifteen keys because one slot stays free to tell full from empty.
        // Each round moves head and tail on by fifteen slots of sixteen, so the second and third
        // rounds cross the end. The numbers differ between rounds, so a stale key would show.
        for (uint16_t k = 0; k < 15; ++k) ASSERT_TRUE(pc.m.push_key(uint16_t(0x1000 + round * 16 + k)));
        EXPECT_FALSE(pc.m.push_key(0xFFFF));
        for (uint16_t k = 0; k < 15; ++k) EXPECT_EQ(call_int(0x16, 0).ax, 0x1000 + round * 16 + k);
    }
}

TEST(BiosKeyboard, RingRunsBetweenTheStartAndEndInTheBiosData) {
    struct ring_case {
        const char* name;
        uint16_t start, end;
        uint16_t capacity;  // one slot always stays free
    };
    // The capacity is the byte length halved, less one: 1Eh to 26h is 8 bytes, or 4 slots, and
    // holds 3 keys. Likewise 100h to 140h has 32 slots and holds 31.
    const ring_case cases[] = {
        {"shortened in place", 0x1E, 0x26, 3},
        {"moved into free BIOS data", 0xB0, 0xC0, 7},
        {"moved and enlarged", 0x100, 0x140, 31},
    };
    for (const ring_case& c : cases) {
        SCOPED_TRACE(c.name);
        powered_pc pc;
        kel::poke_word(BIOS_DATA_SEG, BDA_KBD_START, c.start);
        kel::poke_word(BIOS_DATA_SEG, BDA_KBD_END, c.end);
        // Head and tail must move along with the bounds, and setting them equal makes the ring
        // empty.
        kel::poke_word(BIOS_DATA_SEG, BDA_KBD_HEAD, c.start);
        kel::poke_word(BIOS_DATA_SEG, BDA_KBD_TAIL, c.start);
        for (int round = 0; round < 2; ++round) {  // the second round wraps
            for (uint16_t k = 0; k < c.capacity; ++k) ASSERT_TRUE(pc.m.push_key(uint16_t(0x2000 + k)));
            EXPECT_FALSE(pc.m.push_key(0xFFFF));
            for (uint16_t k = 0; k < c.capacity; ++k) EXPECT_EQ(call_int(0x16, 0).ax, 0x2000 + k);
            EXPECT_TRUE(call_int(0x16, 0x0100).zero);
        }
        // The second round began in the last slot and went on at the start.
        EXPECT_EQ(kel::peek_word(BIOS_DATA_SEG, c.start), 0x2001);
        EXPECT_EQ(kel::peek_word(BIOS_DATA_SEG, c.end), 0);  // nothing past the end
    }
}

TEST(BiosKeyboard, WaitingReadsFromTheHostUntilItRunsOut) {
    powered_pc pc;
    pc.host.keys = {0x3920, 0x1970};
    EXPECT_EQ(call_int(0x16, 0).ax, 0x3920);
    EXPECT_EQ(call_int(0x16, 0).ax, 0x1970);
    // The host has no third key, and the exception ends a wait that would otherwise never finish.
    EXPECT_THROW(call_int(0x16, 0), keys_exhausted);
}

TEST(BiosKeyboard, WaitingWithAnEmptyScriptEnds) {
    powered_pc pc;
    EXPECT_THROW(call_int(0x16, 0), keys_exhausted);
}

// A host that has input pending but hands it over only when polled or waited on.
struct pending_keys : test_host {
    uint16_t pending = 0;
    int polls = 0;
    void poll_keys(machine& m) override {
        ++polls;
        if (pending) m.push_key(pending);
        // Clearing it hands the key over once, however often the machine polls.
        pending = 0;
    }
    void wait_for_key(machine& m) override { poll_keys(m); }
};

TEST(BiosKeyboard, CheckPollsTheHostFirst) {
    pending_keys source;
    machine m(source);
    // The interrupt calls act on the current machine, so this one must be made current before the
    // first call.
    set_current(&m);
    source.pending = 0x2E03;
    kel::regs r = call_int(0x16, 0x0100);
    // The machine is a local object, so it is withdrawn before it goes out of scope. The registers
    // are already copied into r.
    set_current(nullptr);
    EXPECT_EQ(source.polls, 1);
    EXPECT_FALSE(r.zero);
    EXPECT_EQ(r.ax, 0x2E03);
}

TEST(BiosKeyboard, ShiftStateComesFromTheBiosData) {
    powered_pc pc;
    kel::poke_byte(BIOS_DATA_SEG, BDA_SHIFT_FLAGS, 0x08);  // Alt held
    EXPECT_EQ(call_int(0x16, 0x0200).al(), 0x08);
}

TEST(BiosKeyboard, UnknownFunctionsChangeNothing) {
    powered_pc pc;
    pc.m.push_key(0x1E61);
    // No resident kernels are configured here, so function FFh leaves the registers as they were,
    // and the read below shows that the waiting key survived too.
    kel::regs r = call_int(0x16, 0xFF00, 0x1234, 0x4B45, 0x5678);
    EXPECT_EQ(r.ax, 0xFF00);
    EXPECT_EQ(r.bx, 0x1234);
    EXPECT_EQ(r.cx, 0x4B45);
    EXPECT_EQ(r.dx, 0x5678);
    EXPECT_EQ(call_int(0x16, 0).ax, 0x1E61);
}

TEST(BiosKeyboard, TheInstallationQueryFindsKernelsResidentInTheProcessAbove) {
    machine_settings settings;
    settings.resident_kernel_ids = {0x1234, 0x4B44};
    powered_pc pc(settings);
    struct {
        uint16_t asked;
        uint16_t answer;
    } cases[] = {{0x4B44, 0x4B44}, {0x1234, 0x1234}, {0x4B45, 0xFF00}, {0x0000, 0xFF00}};
    // CX carries the identifier asked for. A match comes back in AX, while a miss leaves AX at
    // FF00h as it was sent; BX and CX are kept either way.
    for (const auto& c : cases) {
        kel::regs r = call_int(0x16, 0xFF00, 0x1111, c.asked);
        EXPECT_EQ(r.ax, c.answer) << std::hex << c.asked;
        EXPECT_EQ(r.bx, 0x1111);
        EXPECT_EQ(r.cx, c.asked);
    }
}

}  // namespace
}  // namespace pc
