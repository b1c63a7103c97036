// The dictionary window's keys, scripted over a resident keldict: typing, Backspace
// and Return, the 19-character line, the list keys with their keypad digits, the case
// keys and Export Word.
#include <gtest/gtest.h>

#include "tests/keldict/keldict_fixture.h"
#include "tests/support/screen_dump.h"

namespace keldict_test {
namespace {

const std::vector<std::string> WORDS = {"ABLE", "BAKER", "CHARLIE", "DELTA", "DON'T", "DONUT", "ECHO",
                                        "FOXTROT", "GOLF", "HOTEL", "INDIA", "JULIET", "KILO", "LIMA",
                                        "MIKE", "NOVEMBER", "OSCAR", "PAPA"};

const uint16_t BACKSPACE = 0x0E08;
const uint16_t CTRL_U = 0x1615;
const uint16_t CTRL_L = 0x260C;
const uint16_t UP = 0x4800;
const uint16_t HOME = 0x4700;
const uint16_t END = 0x4F00;
const uint16_t PGUP = 0x4900;
const uint16_t LEFT = 0x4B00;
const uint16_t SPACE = 0x3920;
const uint16_t TAB = 0x0F09;

std::vector<uint16_t> keys_of(std::initializer_list<std::vector<uint16_t>> parts) {
    std::vector<uint16_t> all;
    for (const std::vector<uint16_t>& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The prompt line's text (after ">") and the word in the middle row, as the window
// shows them while it waits for its last key.
struct window_state {
    std::string prompt;
    std::string current;
    int cursor_col = 0;
};

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

TEST(DictWindow, KeysEditTheLineMoveTheListAndChangeTheCase) {
    struct key_case {
        const char* name;
        std::vector<uint16_t> keys;  // after Alt-P; ESC follows
        std::string prompt;
        std::string current;
    };
    const key_case cases[] = {
        {"first activation", {}, "", "able"},
        {"typed text in the display case", typed("ABC"), "abc", "able"},
        {"Return on an empty line", {RETURN}, "", "able"},
        {"a partial spelling", keys_of({typed("don"), {RETURN}}), "don", "don't"},
        {"the apostrophe does not count", keys_of({typed("dont"), {RETURN}}), "dont", "don't"},
        {"after every word: the last", keys_of({typed("zzzz"), {RETURN}}), "zzzz", "papa"},
        {"typing after a lookup starts again", keys_of({typed("golf"), {RETURN}, typed("ki")}), "ki", "golf"},
        {"Backspace after a lookup goes on with it", keys_of({typed("golf"), {RETURN, BACKSPACE}, typed("x")}), "golx",
         "golf"},
        {"Backspace on an empty line", {BACKSPACE, BACKSPACE}, "", "able"},
        {"19 characters at most", typed("abcdefghijklmnopqrstu"), "abcdefghijklmnopqrs", "able"},
        {"digits never reach the line", keys_of({typed("a"), typed("0456")}), "a", "able"},
        {"Down and the keypad 2", {DOWN, 0x0332}, "", "charlie"},
        {"End, then Up and the keypad 8", {END, UP, 0x0938}, "", "november"},
        {"keypad 1 and 7: end and start", {0x0231, 0x0837}, "", "able"},
        {"PgDn and the keypad 3: six words on, then eleven", {PGDN, 0x0433}, "", "kilo"},
        {"PgUp and the keypad 9 near the start", {PGDN, PGDN, PGUP, 0x0A39}, "", "able"},
        {"Home after moving", {PGDN, HOME}, "", "able"},
        {"Ctrl-U shows upper case", keys_of({typed("abc"), {CTRL_U}}), "ABC", "ABLE"},
        {"Ctrl-U then Ctrl-L", keys_of({{CTRL_U}, typed("ab"), {CTRL_L}}), "ab", "able"},
        {"ignored keys", {SPACE, TAB, LEFT, 0x532E}, "", "able"},
    };
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.name);
        keldict_pc pc;
        ASSERT_EQ(pc.run({"/D", pc.write_dictionary("NATO.DCT", WORDS)}).how, run_result::kept) << pc.host.teletype;
        std::vector<uint16_t> keys = keys_of({{ALT_P}, c.keys, {ESC, 0x2D78}});
        pc.host.keys = keys;
        window_state seen;
        const size_t esc_at = keys.size() - 2;
        pc.host.before_key = [&](size_t i) {
            if (i != esc_at) return;
            seen.prompt = trimmed(pc::screen_cells_text(pc.m, 1, 60, 19));
            seen.current = trimmed(pc::screen_cells_text(pc.m, 8, 59, 20));
            seen.cursor_col = kel::peek_byte(0x40, 0x50);
        };
        EXPECT_EQ(pc.read_key(), 0x2D78);
        EXPECT_EQ(seen.prompt, c.prompt);
        EXPECT_EQ(seen.current, c.current);
        EXPECT_EQ(seen.cursor_col, 60 + int(c.prompt.size()));
    }
}

TEST(DictWindow, AltETypesTheCurrentWordAsShownIntoTheProgram) {
    struct export_case {
        std::vector<std::string> options;
        std::vector<uint16_t> keys;
        std::string typed_into_program;
    };
    const export_case cases[] = {
        {{}, keys_of({typed("don"), {RETURN}}), "don't"},
        {{"UPPER"}, keys_of({typed("don"), {RETURN}}), "DON'T"},
        {{"LOWER", "UPPER"}, {DOWN}, "BAKER"},
        {{}, keys_of({{CTRL_U, END}}), "PAPA"},
    };
    for (const export_case& c : cases) {
        SCOPED_TRACE(c.typed_into_program);
        keldict_pc pc;
        std::vector<std::string> args = c.options;
        args.push_back("/D");
        args.push_back(pc.write_dictionary("NATO.DCT", WORDS));
        ASSERT_EQ(pc.run(args).how, run_result::kept) << pc.host.teletype;
        pc.host.keys = keys_of({{ALT_P}, c.keys, {ALT_E, 0x2D78}});
        std::string got;
        for (size_t i = 0; i < c.typed_into_program.size(); ++i) got += char(pc.read_key() & 0xFF);
        EXPECT_EQ(got, c.typed_into_program);
        EXPECT_EQ(pc.read_key(), 0x2D78);  // no space or Return after the word
    }
}

}  // namespace
}  // namespace keldict_test
