// The dictionary window's keys, scripted over a resident keldict: typing, Backspace
// and Return, the 19-character line, the list keys with their keypad digits, the case
// keys and Export Word.
#include <gtest/gtest.h>

#include <cctype>

#include "tests/keldict/keldict_fixture.h"
#include "tests/support/screen_dump.h"

namespace keldict_test {
namespace {

// The expected results below count on this order. Counting from 0, ABLE is 0, DON'T 4, DONUT 5,
// NOVEMBER 15 and PAPA 17. DON'T sorts as DONT, ahead of DONUT. A word added or moved here shifts
// what the arrow, page and End cases should find.
const std::vector<std::string> WORDS = {"ABLE", "BAKER", "CHARLIE", "DELTA", "DON'T", "DONUT", "ECHO",
                                        "FOXTROT", "GOLF", "HOTEL", "INDIA", "JULIET", "KILO", "LIMA",
                                        "MIKE", "NOVEMBER", "OSCAR", "PAPA"};

// BIOS key words hold the scan code in the high byte and the character in the low one. Keys
// without a character, such as Up here and F2 further down, have a zero low byte, while Ctrl-U
// gives 15h.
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

// Typed text and single keys are joined in the order given, so a case can put Return between two
// words.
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

// Only trailing blanks go, so text drawn a column too far right still differs from what is
// expected. An all-blank field becomes an empty string, which is why empty() is asked before
// back().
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
    // Typing alone leaves the list where it is: "abc" still shows ABLE, and after a lookup of
    // "golf" the letters "ki" still show GOLF. Down twice goes from word 0 to word 2, CHARLIE; End
    // and then two steps up go from 17 to 15, NOVEMBER. Moves past the start stop at ABLE.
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
        // A machine for each case, so that none starts from the list position, display case or
        // line another one left.
        keldict_pc pc;
        ASSERT_EQ(pc.run({"/D", pc.write_dictionary("NATO.DCT", WORDS)}).how, run_result::kept) << pc.host.teletype;
        std::vector<uint16_t> keys = keys_of({{ALT_P}, c.keys, {ESC, 0x2D78}});
        pc.host.keys = keys;
        window_state seen;
        // ESC is next to last, ahead of the x meant for the program. The callback runs before key
        // i is handed over, so at ESC the earlier keys have taken effect and the window is still
        // open. With no keys in the case the script is Alt-P, ESC, x, and the index is 3 - 2 = 1.
        const size_t esc_at = keys.size() - 2;
        pc.host.before_key = [&](size_t i) {
            if (i != esc_at) return;
            seen.prompt = trimmed(pc::screen_cells_text(pc.m, 1, 60, 19));
            seen.current = trimmed(pc::screen_cells_text(pc.m, 8, 59, 20));
            // The BIOS keeps the cursor column of page 0 in this byte. It shows what trimming
            // hides: a space taken into the line would leave the prompt text equal but move the
            // cursor.
            seen.cursor_col = kel::peek_byte(0x40, 0x50);
        };
        // One read runs the whole script. The window opens, takes its keys and closes inside this
        // call, and x is the first key to come out; another word here means the window let one of
        // its own keys through.
        EXPECT_EQ(pc.read_key(), 0x2D78);
        EXPECT_EQ(seen.prompt, c.prompt);
        EXPECT_EQ(seen.current, c.current);
        // The line's text starts in column 60, so the full 19 characters leave the cursor in
        // column 79, the last of an 80-column screen.
        EXPECT_EQ(seen.cursor_col, 60 + int(c.prompt.size()));
    }
}

TEST(DictWindow, AltETypesTheCurrentWordAsShownIntoTheProgram) {
    struct export_case {
        std::vector<std::string> options;
        std::vector<uint16_t> keys;
        std::string typed_into_program;
    };
    // Without an option the words show in lower case; with LOWER and then UPPER given, upper case
    // holds. The export follows the case on the screen, so Ctrl-U in the open window changes it
    // too.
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
        // The first read goes through the window's keys up to Alt-E and returns the first letter,
        // and each further read returns one more. DON'T takes five reads, apostrophe included.
        for (size_t i = 0; i < c.typed_into_program.size(); ++i) got += char(pc.read_key() & 0xFF);
        EXPECT_EQ(got, c.typed_into_program);
        EXPECT_EQ(pc.read_key(), 0x2D78);  // no space or Return after the word
    }
}

}  // namespace
}  // namespace keldict_test

namespace keldict_test {
namespace {

const uint16_t F2 = 0x3C00;

// Words for F2: each misspelling below is nearest one of them; WHICH, WICK and WITCH
// and EEL and BELL stand equally near one typed text.
const std::vector<std::string> SPELLINGS = {
    "ACCOMMODATE", "ACHIEVE", "ADDRESS", "BEGINNING", "BELIEVE",  "BELL",    "COMMITTEE", "DEFINITELY",
    "EEL",         "EMBARRASS", "NECESSARY", "OCCURRED", "RECEIPT", "RECEIVE", "RECIPE",   "SEPARATE",
    "SEPARATED",   "TOMORROW", "UNTIL",    "WEIRD",     "WHICH",   "WICK",    "WITCH",    "WRITING",
};

// The window as it waits for the key after `keys` (Alt-P first, ESC after).
struct f2_window {
    std::string prompt;
    std::string rows[11];
    int cursor_col = 0;
};

// Plays the script and copies the screen just before ESC is handed over. It does not set the host
// back to its first key, so each call needs a machine with keldict resident that has read no keys
// yet. The callback refers to locals of this function, so a later read on the same machine needs
// before_key set anew.
f2_window window_after(keldict_pc& pc, const std::vector<uint16_t>& keys) {
    std::vector<uint16_t> all = keys_of({{ALT_P}, keys, {ESC, 0x2D78}});
    pc.host.keys = all;
    f2_window seen;
    const size_t esc_at = all.size() - 2;
    pc.host.before_key = [&](size_t i) {
        if (i != esc_at) return;
        seen.prompt = trimmed(pc::screen_cells_text(pc.m, 1, 60, 19));
        // The list fills screen rows 3 to 13, so rows[5] is screen row 8, the middle one.
        for (int row = 0; row < 11; ++row) seen.rows[row] = trimmed(pc::screen_cells_text(pc.m, 3 + row, 59, 20));
        seen.cursor_col = kel::peek_byte(0x40, 0x50);
    };
    EXPECT_EQ(pc.read_key(), 0x2D78);
    return seen;
}

// What Return shows for the same text, on a machine of its own.
f2_window return_window(const std::vector<std::string>& words, const std::string& text) {
    keldict_pc pc;
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and cannot stand in a
    // function that returns one.
    EXPECT_EQ(pc.run({"/D", pc.write_dictionary("SPELL.DCT", words)}).how, run_result::kept);
    return window_after(pc, keys_of({typed(text), {RETURN}}));
}

TEST(DictWindow, F2PutsTheNearestWordInTheMiddleRowWithItsNeighbours) {
    // The typed length sets how many edits are allowed: four letters allow one, eight allow two.
    // "unti" becomes UNTIL by adding the l. "sxpaxate" becomes SEPARATE by changing its two x's to
    // e and r, while SEPARATED would need a third edit.
    const struct {
        const char* kind;
        const char* typed;
        const char* middle;
    } cases[] = {
        {"two letters swapped", "recieve", "receive"},
        {"two letters swapped", "wierd", "weird"},
        {"two letters swapped", "acheive", "achieve"},
        {"a doubled letter undoubled", "accomodate", "accommodate"},
        {"a doubled letter undoubled", "adress", "address"},
        {"two doubled letters undoubled", "comitee", "committee"},
        {"a letter doubled", "untill", "until"},
        {"a letter doubled", "writting", "writing"},
        {"doubled and undoubled", "embarass", "embarrass"},
        {"a letter dropped", "belive", "believe"},
        {"a letter dropped", "definitly", "definitely"},
        {"a letter added", "untile", "until"},
        {"a letter added", "recxeipt", "receipt"},
        {"a vowel changed", "seperate", "separate"},
        {"two letters changed: the most eight letters allow", "sxpaxate", "separate"},
        {"one edit: the most four letters allow", "unti", "until"},
        {"the word itself", "recipe", "recipe"},
        {"typed in capitals", "SEPERATED", "separated"},
        {"a hyphen and an apostrophe do not count", "tom-or'row", "tomorrow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + ": " + c.typed);
        keldict_pc pc;
        ASSERT_EQ(pc.run({"/D", pc.write_dictionary("SPELL.DCT", SPELLINGS)}).how, run_result::kept);
        const f2_window seen = window_after(pc, keys_of({typed(c.typed), {F2}}));
        EXPECT_EQ(seen.rows[5], c.middle);
        // F2 moves the list but leaves the typed text in the line, in the display case: SEPERATED
        // reads "seperated". Characters that do not count in the search still stay, so
        // "tom-or'row" puts the cursor at 60 + 10 = 70.
        std::string shown_typed = c.typed;
        for (char& ch : shown_typed) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(seen.prompt, shown_typed);
        EXPECT_EQ(seen.cursor_col, 60 + int(shown_typed.size()));
        // The list around the word is the one Return shows for the word itself.
        const f2_window by_order = return_window(SPELLINGS, c.middle);
        for (int row = 0; row < 11; ++row) EXPECT_EQ(seen.rows[row], by_order.rows[row]) << row;
    }
}

TEST(DictWindow, F2SettlesTiesByFirstLetterThenLikelierSlipThenOrder) {
    // For "wich" all three candidates start with w, so the first letter decides nothing and the
    // kind of slip does. For "ell" the kind of slip alone would choose BELL; EEL wins because the
    // first letter is compared before it.
    const struct {
        const char* why;
        const char* typed;
        const char* middle;
    } cases[] = {
        // WHICH and WITCH add a letter, WICK changes one: all one edit away.  A letter
        // left out is the likelier slip, and of the two WHICH comes first.
        {"a letter left out before one changed, then dictionary order", "wich", "which"},
        // BELL adds a letter, EEL changes one; only EEL starts as typed.
        {"the typed first letter first", "ell", "eel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        keldict_pc pc;
        ASSERT_EQ(pc.run({"/D", pc.write_dictionary("SPELL.DCT", SPELLINGS)}).how, run_result::kept);
        EXPECT_EQ(window_after(pc, keys_of({typed(c.typed), {F2}})).rows[5], c.middle);
    }
}

TEST(DictWindow, F2WithNoWordNearEnoughOrNothingTypedIsReturn) {
    // A lone hyphen counts as no letters, the same as an empty line. "sxpaxatx" differs from
    // SEPARATE in its second, fifth and last letters, one edit more than eight letters allow.
    const struct {
        const char* why;
        const char* typed;
    } cases[] = {
        {"nothing typed", ""},
        {"only a hyphen typed", "-"},
        {"two edits from UNTIL, but four letters allow one", "unxx"},
        {"far from every word", "qqqqq"},
        {"after every word", "zzzzzzz"},
        {"three edits from SEPARATE, where eight letters allow two", "sxpaxatx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        keldict_pc pc;
        ASSERT_EQ(pc.run({"/D", pc.write_dictionary("SPELL.DCT", SPELLINGS)}).how, run_result::kept);
        const f2_window seen = window_after(pc, keys_of({typed(c.typed), {F2}}));
        const f2_window by_order = return_window(SPELLINGS, c.typed);
        // The whole list is compared, since the fallback has to place the words just as Return
        // does, not merely avoid a wrong match.
        for (int row = 0; row < 11; ++row) EXPECT_EQ(seen.rows[row], by_order.rows[row]) << row;
        EXPECT_EQ(seen.prompt, by_order.prompt);
    }
}

TEST(DictWindow, AfterF2TypingStartsAgainAndBackspaceGoesOn) {
    // After F2 the line behaves as after Return: a letter starts a new line, while Backspace takes
    // off the last letter and goes on, so "wierd" becomes "wier" and then "wierx". The ESC after
    // Alt-S must not close the window, or the second F2 would be the first key to reach the
    // program.
    const struct {
        const char* what;
        std::vector<uint16_t> keys;
        std::string prompt;
        std::string middle;
    } cases[] = {
        {"typing after F2", keys_of({typed("wierd"), {F2}, typed("ad")}), "ad", "weird"},
        {"Backspace after F2", keys_of({typed("wierd"), {F2, BACKSPACE}, typed("x")}), "wierx", "weird"},
        {"F2 then Down", keys_of({typed("wierd"), {F2, DOWN}}), "wierd", "which"},
        {"F2 then Alt-S and ESC, then F2 again", keys_of({typed("recieve"), {F2, ALT_S, ESC, F2}}), "recieve",
         "receive"},
        {"Ctrl-U after F2", keys_of({typed("belive"), {F2, CTRL_U}}), "BELIVE", "BELIEVE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        keldict_pc pc;
        ASSERT_EQ(pc.run({"/D", pc.write_dictionary("SPELL.DCT", SPELLINGS)}).how, run_result::kept);
        const f2_window seen = window_after(pc, c.keys);
        EXPECT_EQ(seen.prompt, c.prompt);
        EXPECT_EQ(seen.rows[5], c.middle);
    }
}

TEST(DictWindow, F2InAOneWordDictionary) {
    // A near text is found by F2 and the others fall back to dictionary order, yet each ends on
    // the only word there is.
    for (const char* text : {"olny", "only", "", "zzzz", "a"}) {
        SCOPED_TRACE(text);
        keldict_pc pc;
        ASSERT_EQ(pc.run({"/D", pc.write_dictionary("ONE.DCT", {"ONLY"})}).how, run_result::kept);
        const f2_window seen = window_after(pc, keys_of({typed(text), {F2}}));
        // With no neighbours the rows above and below stay blank; the list neither wraps round nor
        // repeats the word.
        for (int row = 0; row < 11; ++row) EXPECT_EQ(seen.rows[row], row == 5 ? "only" : "") << row;
    }
}

TEST(DictWindow, F2InTestMode) {
    keldict_pc pc;
    // In test mode run() itself reads the keys, so the script and the callback are set before it.
    // No program waits underneath, so no x follows and ESC is the last key: Alt-P, eight letters,
    // F2 and ESC make 11 keys, and the screen is read at index 10.
    pc.host.keys = keys_of({{ALT_P}, typed("seperate"), {F2, ESC}});
    std::string middle;
    pc.host.before_key = [&](size_t i) {
        if (i == pc.host.keys.size() - 1) middle = trimmed(pc::screen_cells_text(pc.m, 8, 59, 20));
    };
    // Test mode gives back returned where an installation gives kept.
    EXPECT_EQ(pc.run({"TEST", "/D", pc.write_dictionary("SPELL.DCT", SPELLINGS)}).how, run_result::returned);
    EXPECT_EQ(middle, "separate");
}

}  // namespace
}  // namespace keldict_test
