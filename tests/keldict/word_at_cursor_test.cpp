// F3 and Alt-R over a program's screen, scripted over a resident keldict: F3 takes the
// word before the program's cursor into the window and looks it up as F2 does, read
// from the page the program shows (beneath the window where it covers it), or from a
// host that shows the program a screen of its own; Alt-R then types a Backspace for
// each character taken and the chosen word.
#include <gtest/gtest.h>

#include "platform/pc_services.h"
#include "platform/platform.h"
#include "tests/keldict/keldict_fixture.h"
#include "tests/support/screen_dump.h"

namespace keldict_test {
namespace {

const std::vector<std::string> WORDS = {"ABLE",   "DON'T",    "INCOMPREHENSIBILITY", "RECEIVE",
                                        "RECIPE", "SEPARATE", "WELL-KNOWN",          "ZEBRA"};

const uint16_t F2 = 0x3C00;
const uint16_t F3 = 0x3D00;
const uint16_t ALT_R = 0x1300;
const uint16_t BACKSPACE = 0x0E08;
const uint16_t CTRL_U = 0x1615;
const uint16_t AFTER = 0x2D78;  // the key the program reads after the window's

const int PROGRAM_ROW = 20;

std::vector<uint16_t> keys_of(std::initializer_list<std::vector<uint16_t>> parts) {
    std::vector<uint16_t> all;
    for (const std::vector<uint16_t>& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

void video(uint8_t ah, uint8_t al, uint16_t bx = 0, uint16_t dx = 0) {
    kel::regs r;
    r.set_ah(ah);
    r.set_al(al);
    r.bx = bx;
    r.dx = dx;
    kel::int86(kel::VIDEO_SERVICE, r);
}

// What the program under the pop-up shows: `text` on `row` of `page` from `col` on
// (the rest of the row blank), that page on show, the cursor at (row, cursor_col).
struct program_line {
    int page = 0;
    int row = PROGRAM_ROW;
    int col = 0;
    std::string text;
    int cursor_col = 0;
};

void show(const program_line& line) {
    const uint16_t page_start = uint16_t(line.page * 0x1000);
    for (int c = 0; c < 80; ++c) {
        const int i = c - line.col;
        const char ch = i >= 0 && i < int(line.text.size()) ? line.text[size_t(i)] : ' ';
        const uint16_t off = uint16_t(page_start + (line.row * 80 + c) * 2);
        kel::poke_byte(0xB800, off, uint8_t(ch));
        kel::poke_byte(0xB800, uint16_t(off + 1), 0x07);
    }
    video(kel::VIDEO_SET_PAGE, uint8_t(line.page));
    video(kel::VIDEO_SET_CURSOR_POS, 0, uint16_t(line.page << 8), uint16_t(line.row << 8 | line.cursor_col));
}

struct window_seen {
    std::string prompt;
    std::string middle;
    int cursor_col = 0;
};

// The window after Alt-P and `keys`, as it waits for the ESC that follows them, over a
// program on display page `page`.
window_seen window_after(keldict_pc& pc, const std::vector<uint16_t>& keys, int page = 0) {
    std::vector<uint16_t> all = keys_of({{ALT_P}, keys, {ESC, AFTER}});
    pc.host.keys = all;
    pc.host.next_key = 0;
    window_seen seen;
    const size_t esc_at = all.size() - 2;
    pc.host.before_key = [&](size_t i) {
        if (i != esc_at) return;
        seen.prompt = trimmed(pc::screen_cells_text(pc.m, 1, 60, 19));
        seen.middle = trimmed(pc::screen_cells_text(pc.m, 8, 59, 20));
        seen.cursor_col = kel::peek_byte(0x40, uint16_t(0x50 + 2 * page));
    };
    EXPECT_EQ(pc.read_key(), AFTER);
    pc.host.before_key = nullptr;
    return seen;
}

// The key words the program reads after Alt-P and `keys`, up to AFTER.
std::vector<uint16_t> typed_into_program(keldict_pc& pc, const std::vector<uint16_t>& keys) {
    pc.host.keys = keys_of({{ALT_P}, keys, {AFTER}});
    pc.host.next_key = 0;
    std::vector<uint16_t> got;
    for (uint16_t k = pc.read_key(); k != AFTER && got.size() < 200; k = pc.read_key()) got.push_back(k);
    return got;
}

// A Backspace for each of `count` characters, then `text` as stuffed characters.
std::vector<uint16_t> erased_then(int count, const std::string& text) {
    std::vector<uint16_t> keys(size_t(count), BACKSPACE);
    for (char c : text) keys.push_back(uint8_t(c));
    return keys;
}

TEST(WordAtCursor, F3TakesTheWordBeforeTheProgramsCursorAndLooksItUpAsF2Does) {
    const struct {
        const char* what;
        std::vector<std::string> options;
        program_line line;
        std::string prompt;  // "ab" is typed before F3: an ignored F3 leaves it
        std::string middle;
    } cases[] = {
        {"the word just before the cursor", {}, {0, PROGRAM_ROW, 0, "echo recieve", 12}, "recieve", "receive"},
        {"a space after the word", {}, {0, PROGRAM_ROW, 0, "echo recieve ", 13}, "recieve", "receive"},
        {"two spaces: no word", {}, {0, PROGRAM_ROW, 0, "echo recieve  ", 14}, "ab", "able"},
        {"the cursor inside a word: the part before it", {}, {0, PROGRAM_ROW, 0, "seperately", 8}, "seperate",
         "separate"},
        {"in capitals: as typed, in the list's case", {}, {0, PROGRAM_ROW, 0, "RECIEVE", 7}, "recieve", "receive"},
        {"an apostrophe within the word", {}, {0, PROGRAM_ROW, 0, "I dont' know", 7}, "dont'", "don't"},
        {"a hyphen within the word", {}, {0, PROGRAM_ROW, 0, "it is well-knwon", 16}, "well-knwon", "well-known"},
        {"the word starts after other characters", {}, {0, PROGRAM_ROW, 0, "x:recieve", 9}, "recieve", "receive"},
        {"hyphens without a letter: no word", {}, {0, PROGRAM_ROW, 0, "a --", 4}, "ab", "able"},
        {"a full stop before the cursor: no word", {}, {0, PROGRAM_ROW, 0, "recieve.", 8}, "ab", "able"},
        {"the cursor at the start of the row: no word", {}, {0, PROGRAM_ROW, 0, "recieve", 0}, "ab", "able"},
        {"a word longer than the line: its first 19 characters", {},
         {0, PROGRAM_ROW, 0, "incomprehensibillity", 20}, "incomprehensibillit", "incomprehensibility"},
        {"under the window: from the cells it saved", {}, {0, 5, 60, "recieve", 67}, "recieve", "receive"},
        {"partly under the window", {}, {0, 5, 52, "seperate", 60}, "seperate", "separate"},
        {"on the bottom row, under the pop-up's bottom line", {}, {0, 24, 0, "C:\\>echo recieve", 16}, "recieve",
         "receive"},
        {"on the display page in use", {}, {1, PROGRAM_ROW, 0, "seperate", 8}, "seperate", "separate"},
        {"through the BIOS, under the window", {"BIOS"}, {0, 5, 60, "recieve", 67}, "recieve", "receive"},
        {"at the screen's last column", {}, {0, PROGRAM_ROW, 72, "seperate", 79}, "seperat", "separate"},
        {"a cursor a program put past the row's end", {}, {0, 24, 72, "seperate", 200}, "seperate", "separate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        keldict_pc pc;
        std::vector<std::string> args = c.options;
        args.push_back("/D");
        args.push_back(pc.write_dictionary("WORDS.DCT", WORDS));
        ASSERT_EQ(pc.run(args).how, run_result::kept) << pc.host.teletype;
        // Another word on the same row of the page not on show.
        if (c.line.page != 0) show({0, c.line.row, 0, "recieve", 7});
        show(c.line);
        const window_seen seen = window_after(pc, keys_of({typed("ab"), {F3}}), c.line.page);
        EXPECT_EQ(seen.prompt, c.prompt);
        EXPECT_EQ(seen.middle, c.middle);
        EXPECT_EQ(seen.cursor_col, 60 + int(c.prompt.size()));
    }
}

// The window open over a graphics screen (GRAPHICS) has no program text to take, even
// where the saved screen's bytes would read as letters.
TEST(WordAtCursor, F3OverAGraphicsScreenTakesNothing) {
    keldict_pc pc;
    ASSERT_EQ(pc.run({"GRAPHICS", "/D", pc.write_dictionary("WORDS.DCT", WORDS)}).how, run_result::kept);
    video(kel::VIDEO_SET_MODE, 4);
    for (uint16_t off = 0; off < 0x4000; ++off) kel::poke_byte(0xB800, off, 'a');
    video(kel::VIDEO_SET_CURSOR_POS, 0, 0, uint16_t(PROGRAM_ROW << 8 | 12));
    const window_seen seen = window_after(pc, keys_of({typed("ab"), {F3}}));
    EXPECT_EQ(seen.prompt, "ab");
    EXPECT_EQ(seen.middle, "able");
}

TEST(WordAtCursor, AltRErasesWhatF3TookAndTypesTheChosenWord) {
    const struct {
        const char* what;
        program_line line;
        std::vector<uint16_t> keys;  // after Alt-P, before Alt-R
        std::vector<uint16_t> typed;
    } cases[] = {
        {"the word", {0, PROGRAM_ROW, 0, "echo recieve", 12}, {F3}, erased_then(7, "receive")},
        {"a space after the word: it comes again after the new one", {0, PROGRAM_ROW, 0, "echo recieve ", 13}, {F3},
         erased_then(8, "receive ")},
        {"under the window", {0, 5, 60, "recieve", 67}, {F3}, erased_then(7, "receive")},
        {"under the bottom line", {0, 24, 0, "C:\\>echo recieve", 16}, {F3}, erased_then(7, "receive")},
        {"a word longer than the line: all of it", {0, PROGRAM_ROW, 0, "incomprehensibillity", 20}, {F3},
         erased_then(20, "incomprehensibility")},
        {"another word chosen in the list", {0, PROGRAM_ROW, 0, "echo recieve", 12}, {F3, DOWN},
         erased_then(7, "recipe")},
        {"the list in upper case", {0, PROGRAM_ROW, 0, "echo recieve", 12}, {F3, CTRL_U}, erased_then(7, "RECEIVE")},
        {"F3 again", {0, PROGRAM_ROW, 0, "echo recieve", 12}, {F3, F3}, erased_then(7, "receive")},
        // Any other way of filling the line makes Alt-R Alt-E.
        {"typing after F3", {0, PROGRAM_ROW, 0, "echo recieve", 12}, keys_of({{F3}, typed("r")}),
         erased_then(0, "receive")},
        {"Backspace after F3", {0, PROGRAM_ROW, 0, "echo recieve", 12}, {F3, BACKSPACE}, erased_then(0, "receive")},
        {"typed and looked up, no F3", {0, PROGRAM_ROW, 0, "echo recieve", 12}, keys_of({typed("seperate"), {F2}}),
         erased_then(0, "separate")},
        {"F3 with no word, after a lookup", {0, PROGRAM_ROW, 0, "recieve.", 8}, keys_of({typed("recipe"), {RETURN, F3}}),
         erased_then(0, "recipe")},
        {"F3 in the window's last opening", {0, PROGRAM_ROW, 0, "echo recieve", 12}, {F3, ESC, ALT_P},
         erased_then(0, "receive")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        keldict_pc pc;
        ASSERT_EQ(pc.run({"/D", pc.write_dictionary("WORDS.DCT", WORDS)}).how, run_result::kept) << pc.host.teletype;
        show(c.line);
        EXPECT_EQ(typed_into_program(pc, keys_of({c.keys, {ALT_R}})), c.typed);
    }
}

// A host that shows the program a screen of its own (a terminal's, which the PC's
// screen only looks onto) gives the text before the program's cursor, and the PC's
// screen is not read.
TEST(WordAtCursor, AHostWithAProgramScreenOfItsOwnGivesTheText) {
    const struct {
        const char* what;
        std::string host_text;
        std::string prompt;
        std::vector<uint16_t> typed;
    } cases[] = {
        {"a word", "kel$ echo seperate ", "seperate", erased_then(9, "separate ")},
        {"no word, where the PC's screen has one", "kel$ ", "ab", erased_then(0, "able")},
        {"a line longer than the PC's row", std::string(150, '.') + " recieve", "recieve", erased_then(7, "receive")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        keldict_pc pc;
        ASSERT_EQ(pc.run({"/D", pc.write_dictionary("WORDS.DCT", WORDS)}).how, run_result::kept) << pc.host.teletype;
        show({0, PROGRAM_ROW, 0, "echo recieve", 12});
        pc.host.shows_program_screen = true;
        pc.host.text_before_program_cursor = c.host_text;
        EXPECT_EQ(window_after(pc, keys_of({typed("ab"), {F3}})).prompt, c.prompt);
        EXPECT_EQ(typed_into_program(pc, keys_of({typed("ab"), {F3, ALT_R}})), c.typed);
    }
}

}  // namespace
}  // namespace keldict_test
