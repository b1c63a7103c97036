// The critical-error handler on the emulated PC: DOS raises INT 24h over a screen of
// known cells, the prompt shows on row 24, a key answers it, and the screen comes back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pc/dos_devices.h"
#include "pc/machine.h"
#include "platform/platform.h"
#include "resident/critical_error.h"
#include "resident/kernel_state.h"
#include "tests/support/screen_dump.h"
#include "tests/support/test_host.h"

namespace kel {
namespace {

// The high byte is the scan code and the low byte the character. Alt-R shares scan code 13h with R
// but has character 0, so the two can be told apart only by the low byte.
const uint16_t KEY_R = 0x1352, KEY_SMALL_R = 0x1372;
const uint16_t KEY_I = 0x1749, KEY_SMALL_I = 0x1769;
const uint16_t KEY_ESC = 0x011B, KEY_RETURN = 0x1C0D, KEY_SMALL_A = 0x1E61;
const uint16_t KEY_ALT_R = 0x1300, KEY_ALT_I = 0x1700, KEY_SPACE = 0x3920;

// Two hex digits for each of the 80 cells, the form in which a dump gives a row's attributes.
const std::string PROMPT_ATTRS = [] {
    std::string s;
    for (int i = 0; i < 80; ++i) s += "4E";
    return s;
}();

// DOS function 35h returns the vector in ES:BX. This is itself an INT 21h call, which matters to a
// test that counts them.
far_addr get_vector(uint8_t vector) {
    regs r;
    r.set_ah(0x35);
    r.set_al(vector);
    int86(0x21, r);
    return far_addr{r.es, r.bx};
}

// DOS function 25h takes the new address in DS:DX.
void set_vector(uint8_t vector, far_addr a) {
    regs r;
    r.set_ah(0x25);
    r.set_al(vector);
    r.ds = a.seg;
    r.dx = a.off;
    int86(0x21, r);
}

void select_page(uint8_t page) {
    regs r;
    r.set_ah(0x05);
    r.set_al(page);
    int86(0x10, r);
}

// The BIOS keeps a cursor for each page, so a page can be given one without being shown.
void put_cursor(uint8_t page, uint8_t row, uint8_t col) {
    regs r;
    r.set_ah(0x02);
    r.set_bh(page);
    r.set_dh(row);
    r.set_dl(col);
    int86(0x10, r);
}

// Text and attributes of rows 0-23, which the prompt must not touch.
std::string rows_above_24(const pc::screen_dump& d) {
    // The separators keep text, attributes and rows apart, so a change of colour alone also makes
    // the strings differ.
    std::string s;
    for (int row = 0; row < 24; ++row) s += d.lines[row] + "|" + d.attrs[row] + "\n";
    return s;
}

// Row 24 as it looks at every key the handler reads: INT 16h is hooked by a spy that
// looks at the screen and passes the call on to the BIOS, as the resident keyboard
// service passes it on while a pop-up is open.
struct key_spy {
    pc::machine* m = nullptr;
    far_addr bios;
    std::vector<std::string> row24_text;
    std::vector<std::string> row24_attrs;
    std::vector<std::string> rows_above;  // rows 0-23, joined

    static void routine(regs& r, void* context) {
        key_spy& spy = *static_cast<key_spy*>(context);
        // Only function 0 is recorded, which gives one entry for each key read; other calls are
        // simply passed on.
        if (r.ah() == 0x00) {
            pc::screen_dump d = pc::dump_screen(*spy.m);
            // Read cell by cell to keep the trailing blanks, so the whole 80-column row can be
            // compared with padded().
            spy.row24_text.push_back(pc::screen_cells_text(*spy.m, 24, 0, 80));
            spy.row24_attrs.push_back(d.attrs[24]);
            spy.rows_above.push_back(rows_above_24(d));
        }
        call_far(spy.bios, r);
    }

    // Call this once per spy. A second call would save the spy's own routine as the BIOS address,
    // and the routine would then call itself without end. The spy must also stay where it is while
    // hooked, because its address is the routine's context.
    void hook(pc::machine& on) {
        m = &on;
        bios = get_vector(0x16);
        set_vector(0x16, register_routine(routine, this));
    }
};

// An emulated PC and a kernel whose handler is hooked, with a way to give every cell
// of a page a character and attribute that differ from its neighbours'.
struct critical_pc {
    // Declared first, so the machine exists before the constructor body issues interrupts and
    // outlives the kernel state.
    pc::test_pc pc;
    std::unique_ptr<kernel_state> k = std::make_unique<kernel_state>();
    key_spy spy;

    critical_pc() {
        spy.hook(pc.m);
        hook_critical_error(*k);
    }

    void paint_page(uint8_t page) {
        // Text pages start 4096 bytes apart, though only 4000 bytes of each are cells.
        uint16_t start = uint16_t(page * 0x1000);
        for (int i = 0; i < 2000; ++i) {
            // The values wrap at 256. Cell 2 of page 1 gets character 2 * 7 + 1 = 15 and attribute
            // 6 + 0x11 + 1 = 0x18, while on page 0 it gets 14 and 7, so mixing up pages shows too.
            poke_byte(0xB800, uint16_t(start + i * 2), uint8_t(i * 7 + page));
            poke_byte(0xB800, uint16_t(start + i * 2 + 1), uint8_t(i * 3 + 0x11 * page + 1));
        }
    }

    std::vector<uint8_t> page_bytes(uint8_t page) {
        std::vector<uint8_t> bytes(4000);
        for (uint16_t i = 0; i < 4000; ++i) bytes[i] = peek_byte(0xB800, uint16_t(page * 0x1000 + i));
        return bytes;
    }

    uint8_t raise(uint8_t drive, uint8_t code, pc::dos_device device, std::vector<uint16_t> keys) {
        pc.host.keys = std::move(keys);
        // Rewinding the script lets one machine raise several errors, each with its own keys.
        pc.host.next_key = 0;
        return pc::raise_critical_error(pc.m, drive, code, device);
    }
};

// The text must not exceed 80 bytes, or the unsigned count of blanks would wrap.
std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

TEST(CriticalError, HookPutsTheHandlerInForceAndUnhookPutsBackTheProgramsOwn) {
    pc::test_pc pc;
    auto k = std::make_unique<kernel_state>();
    // The interrupted program has a handler of its own that answers "fail" (3).
    far_addr program_handler = register_routine([](regs& r, void*) { r.set_al(3); }, nullptr);
    // In place before the kernel hooks, so this is the address that unhooking must bring back.
    set_vector(0x24, program_handler);
    // One key for each of the two prompts expected; the error raised between them while unhooked
    // must use none, which the unchanged next_key of 1 shows.
    pc.host.keys = {KEY_SMALL_I, KEY_SMALL_I};

    hook_critical_error(*k);
    far_addr first_handler = get_vector(0x24);
    EXPECT_FALSE(first_handler == program_handler);
    EXPECT_TRUE(first_handler == k->critical.handler);
    // The answer 0 (ignore) can come only from the kernel's handler, since the program's own
    // answers 3.
    EXPECT_EQ(pc::raise_critical_error(pc.m, 0, 2, pc::dos_device::block_drives), 0);
    EXPECT_EQ(pc.host.next_key, 1u);

    unhook_critical_error(*k);
    EXPECT_TRUE(get_vector(0x24) == program_handler);
    EXPECT_EQ(pc::raise_critical_error(pc.m, 0, 2, pc::dos_device::block_drives), 3);
    EXPECT_EQ(pc.host.next_key, 1u);

    // The next activation chain hooks the same routine again, not a new one.
    hook_critical_error(*k);
    EXPECT_TRUE(get_vector(0x24) == first_handler);
    EXPECT_EQ(pc::raise_critical_error(pc.m, 0, 2, pc::dos_device::block_drives), 0);
    unhook_critical_error(*k);
    EXPECT_TRUE(get_vector(0x24) == program_handler);
}

// Each case runs on a fresh PC and checks the prompt at every key read, the answer, and that the
// page and cursor are restored.
TEST(CriticalError, ThePromptNamesTheErrorAndTheDeviceAndTheKeyAnswers) {
    struct prompt_case {
        const char* what;
        uint8_t drive;
        uint8_t code;
        pc::dos_device device;
        std::vector<uint16_t> keys;
        const char* prompt;
        uint8_t answer;
    };
    // Drive numbers count from 0 for A, so drive 1 shows as B:. An answer of 1 means retry and 0
    // means ignore.
    const prompt_case cases[] = {
        {"block device on drive B", 1, 2, pc::dos_device::block_drives, {KEY_R},
         "Drive not ready on device B: - Retry, Ignore? ", 1},
        {"printer padded with blanks", 0, 9, pc::dos_device::prn, {KEY_I},
         "Out of paper on device PRN - Retry, Ignore? ", 0},
        {"name of six letters", 0, 12, pc::dos_device::clock, {KEY_SMALL_R},
         "General failure on device CLOCK$ - Retry, Ignore? ", 1},
        {"drive C on the block driver", 2, 0, pc::dos_device::block_drives,
         {KEY_SMALL_I}, "Write-protect error on device C: - Retry, Ignore? ", 0},
        {"code above 12", 0, 13, pc::dos_device::block_drives, {KEY_SMALL_R},
         "General failure on device A: - Retry, Ignore? ", 1},
        {"code FFh", 0, 0xFF, pc::dos_device::con, {KEY_SMALL_I},
         "General failure on device CON - Retry, Ignore? ", 0},
        {"other keys leave the prompt", 0, 5, pc::dos_device::aux,
         {KEY_ESC, KEY_SMALL_A, KEY_ALT_R, KEY_ALT_I, KEY_RETURN, KEY_SPACE, KEY_SMALL_I},
         "Bad request structure length on device AUX - Retry, Ignore? ", 0},
    };
    for (const prompt_case& c : cases) {
        SCOPED_TRACE(c.what);
        critical_pc pc;
        pc.paint_page(0);
        put_cursor(0, 3, 17);
        // The whole page is kept, row 24 included, because the prompt overwrites that row and must
        // put it back.
        std::vector<uint8_t> before = pc.page_bytes(0);
        std::string above = rows_above_24(pc::dump_screen(pc.pc.m));
        // A key left over after the answer stays for whoever reads next.
        std::vector<uint16_t> keys = c.keys;
        keys.push_back(KEY_R);

        EXPECT_EQ(pc.raise(c.drive, c.code, c.device, keys), c.answer);

        EXPECT_EQ(pc.pc.host.next_key, c.keys.size());
        // Stops the test on a wrong count, because the loop below indexes the spy's lists by key
        // number.
        ASSERT_EQ(pc.spy.row24_text.size(), c.keys.size());
        for (size_t i = 0; i < c.keys.size(); ++i) {
            // Every read must find the same prompt, so a refused key may neither erase nor alter
            // it.
            EXPECT_EQ(pc.spy.row24_text[i], padded(c.prompt)) << "at key " << i;
            EXPECT_EQ(pc.spy.row24_attrs[i], PROMPT_ATTRS) << "at key " << i;
            EXPECT_EQ(pc.spy.rows_above[i], above) << "at key " << i;
        }
        EXPECT_EQ(pc.page_bytes(0), before);
        pc::screen_dump after = pc::dump_screen(pc.pc.m);
        EXPECT_EQ(after.cursor_row, 3);
        EXPECT_EQ(after.cursor_col, 17);
    }
}

TEST(CriticalError, EveryErrorCodeShowsItsText) {
    const char* const texts[] = {
        "Write-protect error", "Unknown unit", "Drive not ready", "Unknown command",
        "Data error (CRC)", "Bad request structure length", "Seek error",
        "Unknown media type", "Sector not found", "Out of paper", "Write error",
        "Read error", "General failure",
    };
    // Codes 13 to 15 lie past the table and check that higher codes fall back to the last text.
    for (int code = 0; code < 16; ++code) {
        SCOPED_TRACE(code);
        critical_pc pc;
        pc.raise(0, uint8_t(code), pc::dos_device::block_drives, {KEY_SMALL_I});
        std::string text = code <= 12 ? texts[code] : "General failure";
        ASSERT_EQ(pc.spy.row24_text.size(), 1u);
        EXPECT_EQ(pc.spy.row24_text[0], padded(text + " on device A: - Retry, Ignore? "));
    }
}

TEST(CriticalError, ACharacterDeviceNameIsAtMostEightCharacters) {
    critical_pc pc;
    // A driver loaded into conventional memory with a name that fills its field; the
    // byte after the field is not a blank.
    const far_addr header{0x9000, 0x0000};
    // The name fills all eight bytes, leaving no blank to mark its end.
    pc::write_device_header(pc.pc.m, header, far_addr{0xFFFF, 0xFFFF}, pc::DEVICE_CHARACTER, "PRINTER2");
    // The first byte past the header follows the name directly, so reading too far would show
    // PRINTER2X.
    poke_byte(header.seg, pc::DEVICE_HEADER_SIZE, 'X');
    pc.pc.host.keys = {KEY_SMALL_R};

    EXPECT_EQ(pc::raise_critical_error(pc.pc.m, 0, 10, header), 1);
    ASSERT_EQ(pc.spy.row24_text.size(), 1u);
    EXPECT_EQ(pc.spy.row24_text[0], padded("Write error on device PRINTER2 - Retry, Ignore? "));
}

// Covers an error raised while page 1 is shown: the prompt must appear there, and both pages, both
// cursors and the active page must come through unchanged.
TEST(CriticalError, TheErrorOnAnotherPageLeavesThatPageAndItsCursorAsTheyWere) {
    critical_pc pc;
    pc.paint_page(0);
    pc.paint_page(1);
    put_cursor(0, 24, 79);
    put_cursor(1, 11, 40);
    select_page(1);
    std::vector<uint8_t> page0 = pc.page_bytes(0);
    std::vector<uint8_t> page1 = pc.page_bytes(1);

    // The space is refused first, so the second recorded row shows the prompt still standing on
    // page 1.
    EXPECT_EQ(pc.raise(1, 2, pc::dos_device::block_drives, {KEY_SPACE, KEY_SMALL_R}), 1);

    ASSERT_EQ(pc.spy.row24_text.size(), 2u);
    EXPECT_EQ(pc.spy.row24_text[1], padded("Drive not ready on device B: - Retry, Ignore? "));
    EXPECT_EQ(pc.page_bytes(1), page1);
    EXPECT_EQ(pc.page_bytes(0), page0);
    regs r;
    // Function 0Fh returns the active page in BH.
    r.set_ah(0x0F);
    int86(0x10, r);
    EXPECT_EQ(r.bh(), 1);
    for (uint8_t page : {uint8_t(0), uint8_t(1)}) {
        r = regs{};
        r.set_ah(0x03);
        r.set_bh(page);
        int86(0x10, r);
        // DX holds the row in DH and the column in DL: row 24, column 79 is 0x184F, and row 11,
        // column 40 is 0x0B28.
        EXPECT_EQ(r.dx, page == 0 ? 0x184F : 0x0B28) << "page " << int(page);
    }
}

// DOS cannot in general be entered again while it waits on a critical error, so the handler has to
// work through the BIOS alone.
TEST(CriticalError, TheHandlerCallsNoDosAndGivesDosBackItsRegisters) {
    critical_pc pc;
    pc.pc.host.keys = {KEY_SMALL_A, KEY_SMALL_I};
    // Hooking in the constructor used INT 21h to read and set vectors, so the counts are cleared
    // before the error is raised.
    pc.pc.m.reset_bios_calls();
    regs r;
    r.ax = 0x3801;  // drive B
    // The low byte of DI carries the error code, and BP:SI below points to the device header.
    r.di = 0x0002;
    r.bp = pc::DEVICE_SEG;
    r.si = pc::device_header(pc::dos_device::block_drives).off;
    // Each register gets a different value, so a swapped restore fails as surely as a lost one.
    r.ds = 0x1234;
    r.es = 0x5678;
    r.bx = 0x9ABC;
    r.cx = 0xDEF0;
    r.dx = 0x1357;

    // Raised directly, without the helper, so the test itself controls and checks the registers.
    int86(0x24, r);

    EXPECT_EQ(r.al(), 0);
    EXPECT_EQ(r.ds, 0x1234);
    EXPECT_EQ(r.es, 0x5678);
    EXPECT_EQ(r.bx, 0x9ABC);
    EXPECT_EQ(r.cx, 0xDEF0);
    EXPECT_EQ(r.dx, 0x1357);
    uint32_t dos_calls = 0;
    // Sums over every possible AH value, so a DOS call of any function number is caught.
    for (int ah = 0; ah < 256; ++ah) dos_calls += pc.pc.m.bios_calls(0x21, uint8_t(ah));
    EXPECT_EQ(dos_calls, 0u);
    EXPECT_EQ(pc.pc.m.bios_calls(0x16, 0x00), 2u);
}

}  // namespace
}  // namespace kel
