// The road of one lookup on the emulated PC: keldict installed and resident, a
// program waiting for a key (with 00h or the enhanced 10h), Alt-P, a typed spelling,
// Return, Alt-E, and the word read by the program as keystrokes.
#include <gtest/gtest.h>

#include <cstdio>

#include "pc/machine.h"
#include "tests/keldict/keldict_fixture.h"
#include "tests/support/screen_dump.h"

namespace keldict_test {
namespace {

const std::vector<std::string> WORDS = {"RECEIPT", "RECEIVE", "RECENT", "RECIPE", "RECIPES", "RECITAL",
                                        "RECKON",  "RECORD",  "RED",    "REEL",   "REST",    "ZEBRA"};

// What the machine shows that a pop-up must leave as it found it.
struct machine_picture {
    std::vector<uint8_t> video;  // page 0 of B800h
    uint16_t cursor = 0, shape = 0;
    uint8_t page = 0, mode = 0;
    bool operator==(const machine_picture&) const = default;
};

machine_picture take_picture() {
    machine_picture p;
    for (uint16_t i = 0; i < 4000; ++i) p.video.push_back(kel::peek_byte(0xB800, i));
    p.cursor = kel::peek_word(0x40, 0x50);
    p.shape = kel::peek_word(0x40, 0x60);
    p.page = kel::peek_byte(0x40, 0x62);
    p.mode = kel::peek_byte(0x40, 0x49);
    return p;
}

// The interrupted program's screen: text on every row in colours of its own, the
// cursor in the middle with a block shape.
void paint_program_screen() {
    for (uint16_t i = 0; i < 2000; ++i) {
        kel::poke_byte(0xB800, uint16_t(i * 2), uint8_t('a' + i % 26));
        kel::poke_byte(0xB800, uint16_t(i * 2 + 1), uint8_t(0x07 + (i / 80) % 3 * 0x10));
    }
    kel::regs r;
    r.ax = 0x0200;
    r.dx = 0x0C21;  // row 12, column 33
    kel::int86(0x10, r);
    r.ax = 0x0100;
    r.cx = 0x000D;
    kel::int86(0x10, r);
}

std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The text and attributes of `count` cells of page 0 from (row, col).
struct cells {
    std::string text;
    std::string attrs;
};

cells cells_at(pc::machine& m, int row, int col, int count) {
    cells c;
    c.text = pc::screen_cells_text(m, row, col, count);
    const uint16_t page_start = kel::peek_word(0x40, 0x4E);  // the page on show
    for (int i = 0; i < count; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X",
                      kel::peek_byte(0xB800, uint16_t(page_start + (row * 80 + col + i) * 2 + 1)));
        c.attrs += hex;
    }
    return c;
}

// The dictionary window (rows 0-14, columns 58-79) and row 24, as the pop-up waits.
struct popup_picture {
    cells window[15];
    cells bottom;
    int cursor_row = 0, cursor_col = 0;
};

popup_picture picture_popup(pc::machine& m) {
    popup_picture p;
    for (int row = 0; row < 15; ++row) p.window[row] = cells_at(m, row, 58, 22);
    p.bottom = cells_at(m, 24, 0, 80);
    const uint16_t page = kel::peek_byte(0x40, 0x62);
    p.cursor_row = kel::peek_byte(0x40, uint16_t(0x51 + page * 2));
    p.cursor_col = kel::peek_byte(0x40, uint16_t(0x50 + page * 2));
    return p;
}

const std::string MAIN = "1F";       // bright white on blue
const std::string HIGHLIGHT = "0F";  // bright white on black

std::string framed_row(const std::string& inside_attr) {
    return HIGHLIGHT + repeated(inside_attr, 20) + HIGHLIGHT;
}

// The window as the layout puts it: title, prompt, rule, eleven bars, the words.
void expect_window(const popup_picture& p, const std::string& prompt, const std::vector<std::string>& list) {
    EXPECT_EQ(p.window[0].text, "╔═Kelvane Dictionary═╗");
    EXPECT_EQ(p.window[0].attrs, repeated(HIGHLIGHT, 22));
    EXPECT_EQ(p.window[1].text, "║>" + prompt + std::string(19 - prompt.size(), ' ') + "║");
    EXPECT_EQ(p.window[1].attrs, framed_row(MAIN));
    EXPECT_EQ(p.window[2].text, "║────────────────────║");
    EXPECT_EQ(p.window[2].attrs, framed_row(MAIN));
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE("list row " + std::to_string(i));
        EXPECT_EQ(p.window[3 + i].text, "║" + list[size_t(i)] + std::string(20 - list[size_t(i)].size(), ' ') + "║");
        EXPECT_EQ(p.window[3 + i].attrs, framed_row(i == 5 ? HIGHLIGHT : MAIN));
    }
    EXPECT_EQ(p.window[14].text, "╚════════════════════╝");
    EXPECT_EQ(p.window[14].attrs, repeated(HIGHLIGHT, 22));
    // The standard bottom line: labels in the highlight colours, the banner centred.
    EXPECT_EQ(p.bottom.text, "F1 for Help │" + std::string(18, ' ') + "Kelvane Dictionary" +
                                 std::string(18, ' ') + "│ ESC to Quit");
    EXPECT_EQ(p.bottom.attrs.substr(0, 26), repeated(HIGHLIGHT, 13));
    EXPECT_EQ(p.bottom.attrs.substr(26, 36 * 2), repeated(MAIN, 36));
    EXPECT_EQ(p.bottom.attrs.substr(67 * 2), repeated(HIGHLIGHT, 13));
    EXPECT_EQ(p.cursor_row, 1);
    EXPECT_EQ(p.cursor_col, 58 + 2 + int(prompt.size()));
}

TEST(LookupRoad, AltPRecieveReturnAltETypesTheClosestWordIntoTheWaitingProgram) {
    // The waiting program reads with 00h and 01h, or with the enhanced 10h and 11h.
    const struct {
        uint8_t read, check;
    } pairs[] = {{0x00, 0x01}, {0x10, 0x11}};
    for (const auto& f : pairs) {
        SCOPED_TRACE(int(f.read));
        keldict_pc pc;
        std::string path = pc.write_dictionary("WORDS.DCT", WORDS);
        run_result installed = pc.run({"/D", path});
        ASSERT_EQ(installed.how, run_result::kept) << pc.host.teletype;
        EXPECT_EQ(installed.exit_code, 0);

        paint_program_screen();
        const machine_picture before = take_picture();
        std::vector<uint16_t> keys = {ALT_P};
        for (uint16_t k : typed("recieve")) keys.push_back(k);
        keys.push_back(RETURN);
        const size_t alt_e_at = keys.size();
        keys.push_back(ALT_E);
        keys.push_back(0x2D78);  // 'x', typed after the pop-up closed
        pc.host.keys = keys;

        popup_picture first, looked_up;
        pc.host.before_key = [&](size_t i) {
            if (i == 1) first = picture_popup(pc.m);
            if (i == alt_e_at) looked_up = picture_popup(pc.m);
        };

        // The waiting program's read opens the pop-up and comes back, once it has
        // closed, with the first character of the exported word.
        EXPECT_EQ(pc.read_key(f.read), 0x0072);  // 'r', scan code 0

        {
            SCOPED_TRACE("first activation");
            expect_window(first, "",
                          {"", "", "", "", "", "receipt", "receive", "recent", "recipe", "recipes", "recital"});
        }
        {
            SCOPED_TRACE("after the lookup");
            expect_window(looked_up, "recieve",
                          {"", "", "receipt", "receive", "recent", "recipe", "recipes", "recital", "reckon", "record", "red"});
        }

        EXPECT_TRUE(take_picture() == before) << "the screen, row 24, cursor, shape, page or mode changed";

        // The rest of the word, one character per read, each seen first by the check.
        for (char c : std::string("ecipe")) {
            uint16_t waiting = 0;
            ASSERT_TRUE(pc.key_ready(waiting, f.check));
            EXPECT_EQ(waiting, uint16_t(uint8_t(c)));
            EXPECT_EQ(pc.read_key(f.read), uint16_t(uint8_t(c)));
        }
        EXPECT_EQ(pc.read_key(f.read), 0x2D78);  // only then the key typed after the pop-up
    }
}

TEST(LookupRoad, ReopeningShowsTheSameTextAndListAndEscLeavesNothingBehind) {
    keldict_pc pc;
    std::string path = pc.write_dictionary("WORDS.DCT", WORDS);
    ASSERT_EQ(pc.run({"/D", path, "upper"}).how, run_result::kept) << pc.host.teletype;
    paint_program_screen();
    const machine_picture before = take_picture();

    std::vector<uint16_t> keys = {ALT_P};
    for (uint16_t k : typed("red")) keys.push_back(k);
    keys.push_back(RETURN);
    keys.push_back(ESC);
    const size_t second_at = keys.size() + 1;
    keys.push_back(ALT_P);
    keys.push_back(ESC);
    keys.push_back(0x2D78);
    pc.host.keys = keys;
    popup_picture reopened;
    pc.host.before_key = [&](size_t i) {
        if (i == second_at) reopened = picture_popup(pc.m);
    };
    EXPECT_EQ(pc.read_key(), 0x2D78);  // two pop-ups came and went inside this one read
    expect_window(reopened, "RED",
                  {"RECIPE", "RECIPES", "RECITAL", "RECKON", "RECORD", "RED", "REEL", "REST", "ZEBRA", "", ""});
    EXPECT_TRUE(take_picture() == before);
}

// All eight text pages of B800h and the BIOS video data (mode, geometry, page and its
// start, every page's cursor, the cursor shape).
std::vector<uint8_t> every_page_and_the_bios_data() {
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < 0x8000; ++i) bytes.push_back(kel::peek_byte(0xB800, uint16_t(i)));
    for (uint16_t i = 0x49; i <= 0x66; ++i) bytes.push_back(kel::peek_byte(0x40, i));
    return bytes;
}

// Whether the bytes outside page `page` of two pictures are the same.
bool other_pages_alike(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int page) {
    for (uint32_t i = 0; i < 0x8000; ++i)
        if ((i < uint32_t(page) * 0x1000 || i >= uint32_t(page + 1) * 0x1000) && a[i] != b[i]) return false;
    return true;
}

// A program on a page other than 0 (selected with INT 10h 05h): the window, the help
// page, the screen-control menu and the bottom line show on that page, on each of
// the three ways to the screen; the other pages are never touched, and after ESC
// every page and the BIOS state are as they were.
TEST(LookupRoad, OnAnotherPageThePopUpShowsThereAndEveryPageComesBack) {
    const std::vector<std::string> ways[] = {{}, {"RETRACE"}, {"BIOS"}};
    for (int page : {1, 4, 7}) {
        for (const std::vector<std::string>& way : ways) {
            SCOPED_TRACE("page " + std::to_string(page) + (way.empty() ? "" : " " + way[0]));
            keldict_pc pc;
            std::vector<std::string> args = {"/D", pc.write_dictionary("WORDS.DCT", WORDS)};
            args.insert(args.end(), way.begin(), way.end());
            ASSERT_EQ(pc.run(args).how, run_result::kept) << pc.host.teletype;
            for (uint32_t i = 0; i < 0x8000; ++i) kel::poke_byte(0xB800, uint16_t(i), uint8_t(i * 7 + (i >> 12)));
            kel::regs r;
            r.ax = uint16_t(0x0500 | page);
            kel::int86(0x10, r);
            r.ax = 0x0200;
            r.bx = uint16_t(page << 8);
            r.dx = 0x0C21;
            kel::int86(0x10, r);
            const std::vector<uint8_t> before = every_page_and_the_bios_data();

            std::vector<uint16_t> keys = {ALT_P};
            for (uint16_t k : typed("recieve")) keys.push_back(k);
            keys.push_back(RETURN);
            const size_t looked_up_at = keys.size();
            keys.insert(keys.end(), {F1, DOWN, ALT_S, ESC, ESC, ESC, 0x2D78});
            pc.host.keys = keys;
            popup_picture looked_up;
            std::string help, menu;
            bool others_alike = true;
            pc.host.before_key = [&](size_t i) {
                if (i == looked_up_at) looked_up = picture_popup(pc.m);
                if (i == looked_up_at + 1) help = pc::dump_screen(pc.m).text();
                if (i == looked_up_at + 3) menu = pc::dump_screen(pc.m).text();
                if (i > 0 && !other_pages_alike(before, every_page_and_the_bios_data(), page)) others_alike = false;
            };
            EXPECT_EQ(pc.read_key(), 0x2D78);

            expect_window(looked_up, "recieve",
                          {"", "", "receipt", "receive", "recent", "recipe", "recipes", "recital", "reckon", "record", "red"});
            EXPECT_NE(help.find("Dictionary Help Screen"), std::string::npos) << help;
            EXPECT_NE(menu.find("F1 - Move Window"), std::string::npos) << menu;
            EXPECT_TRUE(others_alike) << "a page not on show was written";
            EXPECT_TRUE(every_page_and_the_bios_data() == before) << "a page or the BIOS video state changed";
        }
    }
}

}  // namespace
}  // namespace keldict_test
