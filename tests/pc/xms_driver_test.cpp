// The emulated PC's XMS driver as a DOS program finds and calls it: INT 2Fh 43h, then
// the far entry with AH the function.
#include <gtest/gtest.h>

#include "pc/machine.h"
#include "platform/pc_services.h"
#include "tests/pc/pc_fixture.h"

namespace pc {
namespace {

// The entry comes back in ES:BX. Call this only on a machine set up with extended memory, since
// without it the installed check finds no driver.
kel::far_addr driver_entry() {
    kel::regs r = call_int(kel::MULTIPLEX_SERVICE, kel::XMS_GET_ENTRY);
    return kel::far_addr{r.es, r.bx};
}

// Asks for the entry again on each call, so no address is carried over from one test's machine to
// the next. DX holds the size or the handle, depending on the function; DS:SI matters only for a
// move.
kel::regs driver(uint8_t function, uint16_t dx = 0, uint16_t si = 0, uint16_t ds = 0) {
    kel::regs r;
    r.set_ah(function);
    r.dx = dx;
    r.si = si;
    r.ds = ds;
    kel::call_far(driver_entry(), r);
    return r;
}

// A move record at 0000:0600h (free conventional memory).
const uint16_t RECORD_OFF = 0x0600;
// Fills the record field by field, then passes its address in DS:SI as 0000:0600. A handle of 0
// makes the offset beside it a real-mode far address instead of a position in a block.
kel::regs move(uint32_t length, uint16_t from_handle, uint32_t from, uint16_t to_handle, uint32_t to) {
    auto dword = [](uint16_t at, uint32_t v) {
        kel::poke_word(0, at, uint16_t(v));
        kel::poke_word(0, uint16_t(at + 2), uint16_t(v >> 16));
    };
    dword(RECORD_OFF + kel::XMS_MOVE_LENGTH, length);
    kel::poke_word(0, RECORD_OFF + kel::XMS_MOVE_SOURCE_HANDLE, from_handle);
    dword(RECORD_OFF + kel::XMS_MOVE_SOURCE_OFFSET, from);
    kel::poke_word(0, RECORD_OFF + kel::XMS_MOVE_DEST_HANDLE, to_handle);
    dword(RECORD_OFF + kel::XMS_MOVE_DEST_OFFSET, to);
    return driver(kel::XMS_MOVE, 0, RECORD_OFF, 0);
}

TEST(XmsDriver, IsFoundThroughTheMultiplexInterruptOnlyWithExtendedMemory) {
    for (const uint32_t kb : {0u, 1024u}) {
        SCOPED_TRACE(kb);
        machine_settings s;
        s.extended_memory_kb = kb;
        powered_pc pc(s);
        kel::regs r = call_int(kel::MULTIPLEX_SERVICE, kel::XMS_INSTALLED_CHECK);
        EXPECT_EQ(r.al() == kel::XMS_INSTALLED, kb > 0);
        // With no driver installed there is no entry to call, so the pass with 0 KB stops here.
        if (kb == 0) continue;
        r = driver(kel::XMS_GET_VERSION);
        EXPECT_EQ(r.ax, 0x0200);
        r = driver(kel::XMS_QUERY_FREE);
        // AX is the largest free block and DX the total; they agree because nothing is allocated
        // yet.
        EXPECT_EQ(r.ax, 1024);
        EXPECT_EQ(r.dx, 1024);
    }
}

TEST(XmsDriver, AllocatesMovesAndFreesBlocksOfWholeKilobytes) {
    machine_settings s;
    s.extended_memory_kb = 64;
    powered_pc pc(s);
    kel::regs a = driver(kel::XMS_ALLOCATE, 40);
    ASSERT_EQ(a.ax, 1);
    const uint16_t handle = a.dx;
    EXPECT_EQ(driver(kel::XMS_QUERY_FREE).dx, 24);
    // 64 KB less the 40 allocated leaves 24, so 25 is the smallest request that must fail.
    kel::regs too_much = driver(kel::XMS_ALLOCATE, 25);
    EXPECT_EQ(too_much.ax, 0);
    EXPECT_EQ(too_much.bl(), kel::XMS_ERROR_NO_MEMORY);

    // Conventional memory out and back, far addresses as offset low, segment high.
    for (uint16_t i = 0; i < 16; ++i) kel::poke_byte(0x2000, uint16_t(0x10 + i), uint8_t('a' + i));
    // The block has 40960 bytes, so offset 40944 puts these 16 in its last bytes: a move that ends
    // exactly at the end is allowed.
    EXPECT_EQ(move(16, 0, 0x20000010u, handle, 40 * 1024 - 16).ax, 1);
    EXPECT_EQ(move(16, handle, 40 * 1024 - 16, 0, 0x30000000u).ax, 1);
    for (uint16_t i = 0; i < 16; ++i) EXPECT_EQ(kel::peek_byte(0x3000, i), uint8_t('a' + i));

    struct refused {
        const char* name;
        uint32_t length;
        uint16_t from_handle;
        uint32_t from;
        uint16_t to_handle;
        uint32_t to;
        uint8_t error;
    };
    // Each case breaks one rule, so the error code can name only that one. For instance, 18 bytes
    // at 40944 would end at 40962, two past the block. The handle + 1 cases rely on this test
    // holding a single block.
    const refused cases[] = {
        {"an odd length", 15, 0, 0x20000010u, handle, 0, kel::XMS_ERROR_INVALID_LENGTH},
        {"past the block's end", 18, 0, 0x20000010u, handle, 40 * 1024 - 16, kel::XMS_ERROR_INVALID_DEST_OFFSET},
        {"from past the block's end", 2, handle, 40 * 1024, 0, 0x30000000u, kel::XMS_ERROR_INVALID_SOURCE_OFFSET},
        {"no such source", 2, uint16_t(handle + 1), 0, 0, 0x30000000u, kel::XMS_ERROR_INVALID_SOURCE_HANDLE},
        {"no such destination", 2, 0, 0x30000000u, uint16_t(handle + 1), 0, kel::XMS_ERROR_INVALID_DEST_HANDLE},
    };
    for (const refused& c : cases) {
        SCOPED_TRACE(c.name);
        kel::regs r = move(c.length, c.from_handle, c.from, c.to_handle, c.to);
        EXPECT_EQ(r.ax, 0);
        EXPECT_EQ(r.bl(), c.error);
    }

    EXPECT_EQ(driver(kel::XMS_FREE, handle).ax, 1);
    EXPECT_EQ(driver(kel::XMS_QUERY_FREE).dx, 64);
    // The handle died with the first free, so freeing it twice is an error.
    kel::regs again = driver(kel::XMS_FREE, handle);
    EXPECT_EQ(again.ax, 0);
    EXPECT_EQ(again.bl(), kel::XMS_ERROR_INVALID_HANDLE);
}

// The platform's extended blocks are the driver's: they count against its memory, go
// back when the program ends, and stay with a program kept resident.
TEST(XmsDriver, AProgramsBlocksGoBackWhenItEndsAndStayWhenItIsKept) {
    machine_settings s;
    s.extended_memory_kb = 100;
    powered_pc pc(s);
    kel::huge_block kept = kel::mem_alloc_extended(30 * 1024);
    ASSERT_TRUE(kel::huge_valid(kept));
    kel::huge_put(kept, 30 * 1024 - 1, 7);
    EXPECT_EQ(kel::huge_get(kept, 30 * 1024 - 1), 7);
    // 71 KB is one more than the 70 left, and the refused request must not change the free count.
    EXPECT_FALSE(kel::huge_valid(kel::mem_alloc_extended(71 * 1024)));
    EXPECT_EQ(driver(kel::XMS_QUERY_FREE).dx, 70);
    // The function number goes in AH, hence the shift. The emulation leaves the program by
    // throwing, and the exception type tells a kept program from an ended one.
    EXPECT_THROW(call_int(kel::DOS_SERVICE, uint16_t(kel::DOS_KEEP_PROCESS << 8), 0, 0, 0x100), program_kept);
    // Sizes round up to whole kilobytes: 10241 bytes take 11 KB, and 70 - 11 = 59.
    ASSERT_TRUE(kel::huge_valid(kel::mem_alloc_extended(10 * 1024 + 1)));  // 11 KB
    EXPECT_EQ(driver(kel::XMS_QUERY_FREE).dx, 59);
    // Ending gives back only the 11 KB allocated since the keep: 59 + 11 = 70, not 100.
    EXPECT_THROW(call_int(kel::DOS_SERVICE, uint16_t(kel::DOS_END_PROGRAM << 8 | 1)), program_end);
    EXPECT_EQ(driver(kel::XMS_QUERY_FREE).dx, 70);  // the kept program's block stays
    EXPECT_EQ(kel::huge_get(kept, 30 * 1024 - 1), 7);
}

}  // namespace
}  // namespace pc
