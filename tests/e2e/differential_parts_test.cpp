// The differential harness's parts that need no terminal: the text form of streams,
// the random streams, the minimiser, the comparison of two panes, the files, and the
// look at a process that tells a program waiting for input.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>

#include "tests/e2e/byte_stream_text.h"
#include "tests/e2e/pane_look.h"
#include "tests/e2e/pane_state.h"
#include "tests/e2e/process_sample.h"
#include "tests/e2e/random_stream.h"
#include "tests/e2e/stream_file.h"
#include "tests/e2e/stream_minimiser.h"

namespace {

using e2e::unit_list;

// The text form must be printable ASCII throughout, as a stream is kept on a line of a stream file
// and shown in messages. The fixed example pins the style: a newline becomes \n, other unprintable
// bytes three octal digits, and "[2J" stays as it is.
TEST(StreamText, EveryByteComesBackFromItsTextForm) {
    std::string all;
    // The counter is an int because a char can't reach 256, and the loop would not end.
    for (int b = 0; b < 256; ++b) all += char(b);
    std::string text = e2e::stream_text(all);
    for (char c : text) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << int(c);
    EXPECT_EQ(e2e::stream_bytes(text), all);
    EXPECT_EQ(e2e::stream_text("x\n\341\033[2J"), "x\\n\\341\\033[2J");
}

// The backslashes are doubled so that the parser, not the C++ compiler, sees the escapes. Octal
// may have fewer than three digits, and hex stops at the first other character: \x4g is byte 4 and
// then a g. Refused are a lone backslash at the end, an unknown letter, \x without digits, and
// \777, which is 511 and fits no byte. The NUL is built with a length because a plain literal
// would end at it and give an empty string.
TEST(StreamText, ReadsTheEscapesOfCAndPrintfAndRefusesMalformedOnes) {
    const struct {
        const char* text;
        std::optional<std::string> bytes;
    } cases[] = {
        {"\\e[m\\x1b[1m\\033[2m\\33[3m", std::string("\033[m\033[1m\033[2m\033[3m")},
        {"\\303\\251t\\xc3\\xa9", std::string("\303\251t\303\251")},
        {"a\\\\b\\tc", std::string("a\\b\tc")},
        {"\\0", std::string(1, '\0')},
        {"\\x4g", std::string("\x04g")},
        {"trailing\\", std::nullopt},
        {"\\q", std::nullopt},
        {"\\x", std::nullopt},
        {"\\777", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(e2e::stream_bytes(c.text), c.bytes) << c.text;
}

// A case is rebuilt from the run's seed and its index alone, so equal inputs must give equal
// units, and a change in either argument of case_seed must give another seed. The set drops
// duplicates: 50 entries mean that no two of the 50 streams are equal.
TEST(RandomStream, TheSameSeedMakesTheSameCaseAndOthersDiffer) {
    e2e::stream_shape shape{100, 30, true};
    EXPECT_EQ(e2e::random_stream_units(42, shape), e2e::random_stream_units(42, shape));
    std::set<std::string> streams;
    for (uint64_t seed = 0; seed < 50; ++seed) streams.insert(e2e::joined_stream(e2e::random_stream_units(seed, shape)));
    EXPECT_EQ(streams.size(), 50u);
    EXPECT_NE(e2e::case_seed(7, 0), e2e::case_seed(7, 1));
    EXPECT_NE(e2e::case_seed(7, 0), e2e::case_seed(8, 0));
    EXPECT_EQ(e2e::case_seed(7, 3), e2e::case_seed(7, 3));
}

// The seeds are fixed, so the counts are the same on every run and the tolerance can't make the
// test fail by chance. A share of 33 percent of 3000 is 990, and 880 to 1120 is accepted. The
// sizes are checked for equality at both ends, so the extremes must be reached as well as kept to.
TEST(RandomStream, CasesCoverTheSizesTermsAndTheHostileShare) {
    int hostile = 0;
    std::set<std::string> terms;
    int narrowest = 1000, widest = 0, lowest = 1000, tallest = 0;
    for (uint64_t seed = 0; seed < 3000; ++seed) {
        e2e::case_choice c = e2e::choose_case(e2e::case_seed(1, seed), 33);
        hostile += c.shape.hostile;
        terms.insert(c.term);
        narrowest = std::min(narrowest, c.shape.cols), widest = std::max(widest, c.shape.cols);
        lowest = std::min(lowest, c.shape.rows), tallest = std::max(tallest, c.shape.rows);
    }
    EXPECT_EQ(narrowest, 80);
    EXPECT_EQ(widest, 132);
    EXPECT_EQ(lowest, 24);
    EXPECT_EQ(tallest, 43);
    EXPECT_EQ(terms.size(), 4u);
    EXPECT_NEAR(hostile, 1000, 120);
}

// Every stream can be run without timing entering into it: no question to the
// terminal, no string left open, no repeat of more than a screen.
TEST(RandomStream, StreamsAskNothingLeaveNoStringOpenAndKeepWithinTheScreen) {
    int with_malformed_utf8 = 0, with_strings = 0, with_wide = 0;
    for (uint64_t seed = 0; seed < 4000; ++seed) {
        // The remainders walk through every width from 80 to 132 and every height from 24 to 43,
        // and even seeds ask for hostile streams, so both kinds meet the checks below.
        e2e::stream_shape shape{80 + int(seed % 53), 24 + int(seed % 20), seed % 2 == 0};
        unit_list units = e2e::random_stream_units(seed, shape);
        ASSERT_FALSE(units.empty());
        for (const std::string& u : units) ASSERT_FALSE(u.empty()) << seed;
        std::string s = e2e::joined_stream(units);
        ASSERT_FALSE(e2e::asks_the_terminal(s)) << seed << ": " << e2e::stream_text(s);
        bool opens = false;
        for (const char* opener : {"\033P", "\033]", "\033_", "\033^", "\033X", "\033k"})
            opens = opens || s.find(opener) != std::string::npos;
        if (opens) {
            ++with_strings;
            ASSERT_EQ(s.substr(s.size() - 2), "\033\\") << seed << ": " << e2e::stream_text(s);
        }
        // Looks for the repeat sequence, ESC [ number b. A bare ESC [ b has no number and is
        // passed over, and a sequence with other characters before the b does not match. At 80 by
        // 24 the limit is 1920, so "\033[1920b" is allowed and 1921 is not.
        for (size_t at = s.find("\033["); at != std::string::npos; at = s.find("\033[", at + 2)) {
            size_t end = s.find_first_not_of("0123456789", at + 2);
            if (end != std::string::npos && s[end] == 'b' && end > at + 2) {
                ASSERT_LE(std::stoll(s.substr(at + 2, end - at - 2)), shape.cols * shape.rows) << seed;
            }
        }
        with_malformed_utf8 += s.find('\xff') != std::string::npos || s.find("\xe6\x97") != std::string::npos;
        with_wide += s.find("\u65e5") != std::string::npos;
    }
    // These floors keep the loop from proving nothing: if the generator stopped making strings,
    // the check on how they end would pass without looking at one.
    EXPECT_GT(with_malformed_utf8, 100);
    EXPECT_GT(with_strings, 500);
    EXPECT_GT(with_wide, 300);
}

// The near misses matter most. A newline inside a sequence does not end it, so "\033[1;\nc" still
// asks; \030 cancels one, and a new ESC starts another, so what follows asks nothing. A '?' after
// the \a that closes a title is plain text. The fuzzer leans on this to refuse cut streams that
// have become questions.
TEST(RandomStream, QuestionsToTheTerminalAreKnownByTheirForm) {
    const struct {
        const char* stream;
        bool asks;
    } cases[] = {
        {"\033[c", true},          {"\033[>0c", true},         {"\033[6n", true},          {"\033[?6n", true},
        {"\033[18t", true},        {"\033[?1049$p", true},     {"\033[>q", true},          {"\033]10;?\a", true},
        {"\033]4;1;?\033\\", true}, {"\033P$q m\033\\", true}, {"\033P+q544e\033\\", true}, {"\033Z", true},
        {"\005", true},            {"\033[1;\nc", true},       {"\033[?u", true},
        {"\033[?1049h", false},    {"\033[2 q", false},        {"\033[38;5;1m", false},    {"\033[\030c", false},
        {"\033]2;title\a?", false}, {"\033P1$r0m\033\\", false}, {"abc", false},           {"\033[>4;2m", false},
        {"\033[1\033[m", false},
    };
    for (const auto& c : cases) EXPECT_EQ(e2e::asks_the_terminal(c.stream), c.asks) << e2e::stream_text(c.stream);
}

// The predicate stands in for a run of the two programs: a list "differs" when it holds both
// units, wherever they are. Neither is enough alone, so a minimiser that looked for a single
// guilty unit would fail here. The order is tested apart, with a predicate that also wants u7
// before u31.
TEST(StreamMinimiser, FindsTheUnitsThatTogetherMakeTheDifference) {
    unit_list units;
    for (int i = 0; i < 40; ++i) units.push_back("u" + std::to_string(i));
    int calls = 0;
    auto needs_7_and_31 = [&](const unit_list& l) {
        ++calls;
        return std::count(l.begin(), l.end(), "u7") && std::count(l.begin(), l.end(), "u31");
    };
    EXPECT_EQ(e2e::minimise_units(units, needs_7_and_31, 500), (unit_list{"u7", "u31"}));
    // The order is kept: what comes first still comes first.
    auto seven_then_31 = [](const unit_list& l) {
        auto a = std::find(l.begin(), l.end(), "u7"), b = std::find(l.begin(), l.end(), "u31");
        return a != l.end() && b != l.end() && a < b;
    };
    EXPECT_EQ(e2e::minimise_units(units, seven_then_31, 500), (unit_list{"u7", "u31"}));
    // No candidate is tried twice, and the budget is kept.
    calls = 0;
    // Ten tries are too few to count on reaching the two units, so only the number of calls is
    // checked and the result is dropped.
    e2e::minimise_units(units, needs_7_and_31, 10);
    EXPECT_LE(calls, 10);
    // insert tells by `second` whether the list is new; a candidate offered again makes it false
    // and fails the test. In the harness each repeat would cost another run of both windows.
    std::set<unit_list> seen;
    e2e::minimise_units(units, [&](const unit_list& l) {
        EXPECT_TRUE(seen.insert(l).second);
        return needs_7_and_31(l);
    }, 500);
}

TEST(StreamMinimiser, ShrinksBytesToTheOnesThatMatter) {
    // A cut UTF-8 character before a clear, inside other output.
    std::string stream = "hello\r\nx\n\341\033[2Jworld";
    // The search for the clear starts at the cut byte, so a clear before it does not count. Of the
    // 19 bytes, the 5 that satisfy this are left: \341 and the four of "\033[2J".
    auto cut_then_clear = [](const std::string& s) {
        size_t cut = s.find('\341');
        return cut != std::string::npos && s.find("\033[2J", cut) != std::string::npos;
    };
    EXPECT_EQ(e2e::minimise_bytes(stream, cut_then_clear, 1000), "\341\033[2J");
}

// Makes a pane whose rows and joined rows agree and whose flags are all "0" but the first, so that
// a test changes only what it is about. It relies on cursor_x being the first name in PANE_FLAGS.
e2e::pane_state pane(const std::string& screen, const std::string& cursor_x) {
    e2e::pane_state p;
    p.screen = screen;
    p.joined_screen = screen;
    p.flags.assign(e2e::PANE_FLAGS.size(), "0");
    p.flags[0] = cursor_x;
    return p;
}

// Rows are counted from 0 and win over the cursor: in the second pair row 1, row 2 and cursor_x
// all differ, and only row 1 is reported. A row that one side lacks is said to be missing, not
// shown as empty. The first argument is the side under keldict.
TEST(PaneState, TheFirstDifferenceIsTheFirstRowThenTheFirstFormat) {
    EXPECT_FALSE(e2e::first_difference(pane("a\nb\n", "3"), pane("a\nb\n", "3")));
    auto rows = e2e::first_difference(pane("a\nb\033[1m\nc\n", "3"), pane("a\nb\nd\n", "4"));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->what, "screen");
    EXPECT_EQ(rows->detail, "row 1: under keldict \"b\\033[1m\", alone \"b\"");
    auto shorter = e2e::first_difference(pane("a\n", "3"), pane("a\nb\n", "3"));
    ASSERT_TRUE(shorter);
    EXPECT_EQ(shorter->detail, "row 1: under keldict (no such row), alone \"b\"");
    auto cursor = e2e::first_difference(pane("a\n", "78"), pane("a\n", "80"));
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->what, "cursor_x");
    EXPECT_EQ(cursor->detail, "under keldict 78, alone 80");
    // Both panes show the same two rows, but joined they read "abcd" on one side, meaning that the
    // first row ran on into the second. That is reported as a difference of its own, though the
    // rows look alike.
    e2e::pane_state wrapped = pane("ab\ncd\n", "0"), unwrapped = wrapped;
    wrapped.joined_screen = "abcd\n";
    auto joined = e2e::first_difference(wrapped, unwrapped);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->what, "joined screen");
    e2e::pane_state blanks_written = unwrapped;
    blanks_written.joined_screen = "ab   \ncd\n";
    auto blanks = e2e::first_difference(blanks_written, unwrapped);
    ASSERT_TRUE(blanks);
    EXPECT_EQ(blanks->what, "blank cells");
}

// Rows as tmux captured them under keldict and alone, which look alike or not.
TEST(PaneLook, RenditionsCountWhereTheyShow) {
    // Each pair is compared by its look, not by its bytes. Two spellings of one direct colour
    // count as alike, and so do bold and dim in either order, but 38;5;1 and 31 are kept apart, as
    // are a curly and a plain underline. On blanks only what paints the cell counts: a background,
    // an underline or reverse video.
    const struct {
        const char* a;
        const char* b;
        bool alike;
    } cases[] = {
        {"\033[3m-", "\033[3m-\033[0m\033[39m\033[49m", true},     // blanks written after, trimmed
        {"\033[0m\033[39m\033[45m", "", true},                      // renditions of nothing
        {"   \033[5m`5f*!", "   \033[5m`5f*! \033[0m\033[39m\033[49m", true},
        {"\033[31m  x", "  \033[31mx", true},                        // a colour on blanks
        {"\033[58;5;3mx", "x", true},                                 // an underline's colour, no underline
        {"\033[38:2::1:2:3mx", "\033[38;2;1;2;3mx", true},
        {"\033[1;2mx\033[22m", "\033[2m\033[1mx", true},
        {"\033[48;5;77m \033[49mEE", "EE", false},                    // a background shows
        {"a\033[4m ", "a", false},                                    // so does an underline
        {"\033[7m ", "", false},                                      // and a reverse video
        {"\033[31msm\302\243z", "\033[31msm#z", false},
        {"\033[3mx", "x", false},
        {"\033[4:3mx", "\033[4mx", false},
        {"\033[38;5;1mx", "\033[31mx", false},
    };
    for (const auto& c : cases) {
        // The line end is added because a capture is made of whole rows, each closed by one; it is
        // left out of the table to keep the pairs readable.
        std::string a = c.a + std::string("\n"), b = c.b + std::string("\n");
        EXPECT_EQ(e2e::capture_look(a) == e2e::capture_look(b), c.alike)
            << e2e::stream_text(c.a) << " | " << e2e::stream_text(c.b);
    }
}

TEST(PaneState, DifferencesThatNothingShowsAreToldApart) {
    // Both sides draw the same slanted dash; one also has a reset behind it, which changes no
    // visible cell. This kind of difference comes last: once the cursor differs too, as below, the
    // cursor is what gets named.
    e2e::pane_state written = pane("\033[3m-\033[0m\n", "3"), drawn = pane("\033[3m-\n", "3");
    auto unseen = e2e::first_difference(drawn, written);
    ASSERT_TRUE(unseen);
    EXPECT_EQ(unseen->what, "unseen attributes");
    EXPECT_EQ(unseen->detail, "row 0: under keldict \"\\033[3m-\", alone \"\\033[3m-\\033[0m\"");
    EXPECT_TRUE(e2e::shows_nothing(unseen->what));
    // Something else that shows is named instead.
    auto cursor = e2e::first_difference(pane("\033[3m-\n", "4"), written);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->what, "cursor_x");
    EXPECT_FALSE(e2e::shows_nothing(cursor->what));
}

// The cursor saved with the alternate screen counts only while the program is there.
TEST(PaneState, TheAlternateScreensSavedCursorCountsOnlyThere) {
    // Fills the list by name, so the test does not depend on where the flags stand in it. Each
    // saved value is "7" and the others "0" or "1", so counting "7" and "-" afterwards shows
    // exactly what became of the two saved ones.
    auto flags = [](const char* alternate_on) {
        std::vector<std::string> v(e2e::PANE_FLAGS.size(), "0");
        for (size_t i = 0; i < v.size(); ++i) {
            if (e2e::PANE_FLAGS[i] == "alternate_on") v[i] = alternate_on;
            if (e2e::PANE_FLAGS[i].rfind("alternate_saved_", 0) == 0) v[i] = "7";
        }
        return e2e::compared_flags(v);
    };
    std::vector<std::string> on_main = flags("0"), on_alternate = flags("1");
    EXPECT_EQ(std::count(on_main.begin(), on_main.end(), "-"), 2);
    EXPECT_EQ(std::count(on_alternate.begin(), on_alternate.end(), "7"), 2);
    EXPECT_EQ(std::count(on_alternate.begin(), on_alternate.end(), "-"), 0);
}

// The stream begins with a space on purpose: "stream  x" has one space that separates and one that
// belongs to the stream, and both must survive the round trip. Several stream lines are put
// together in order, without a line end between them, and a size that is not given is 80 columns.
// The refused files have half a size, an unknown escape, no stream at all and an unknown key.
TEST(StreamFile, ReadsWhatItWritesAndSaysWhatIsWrong) {
    e2e::stream_file f;
    f.comment = "A cut character, then a clear.\nSecond line.";
    f.stream = " x\n\341\033[2J";
    f.cols = 132;
    f.rows = 43;
    f.term = "screen";
    std::string text = e2e::stream_file_text(f);
    EXPECT_EQ(text, "# A cut character, then a clear.\n# Second line.\nsize 132x43\nterm screen\nstream  x\\n\\341\\033[2J\n");
    std::string problem;
    auto back = e2e::parse_stream_file(text, problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(back->stream, f.stream);
    EXPECT_EQ(back->comment, f.comment);
    EXPECT_EQ(back->cols, 132);
    EXPECT_EQ(back->rows, 43);
    EXPECT_EQ(back->term, "screen");
    auto two_lines = e2e::parse_stream_file("stream \\033[6;1H\nstream \\346\\227\\245\n", problem);
    ASSERT_TRUE(two_lines);
    EXPECT_EQ(two_lines->stream, "\033[6;1H\u65e5");
    EXPECT_EQ(two_lines->cols, 80);
    for (const char* bad : {"size 80\nstream x\n", "stream \\q\n", "size 80x24\n", "colour red\nstream x\n"})
        EXPECT_FALSE(e2e::parse_stream_file(bad, problem)) << bad;
}

// The colon, not a space, ends the thing that differs, so it may have several words, as "the
// window" does. Blanks before the reason are dropped, and comments and empty lines are skipped. A
// line without a colon, or with an unknown screen or verdict, fails the whole text.
TEST(StreamFile, KnownDifferencesNameTheStreamTheScreenAndTheWayItDiffers) {
    std::string problem;
    auto known = e2e::parse_known_differences(
        "# comment\n\ncut_then_clear main differs-before screen: held back\n"
        "dcs_bel alternate differs-after the window:   tmux waits for ST\n",
        problem);
    ASSERT_TRUE(known) << problem;
    ASSERT_EQ(known->size(), 2u);
    EXPECT_EQ((*known)[0].name, "cut_then_clear");
    EXPECT_EQ((*known)[0].screen, e2e::program_screen::main);
    EXPECT_EQ((*known)[0].verdict, e2e::case_verdict::differs_before);
    EXPECT_EQ((*known)[0].what, "screen");
    EXPECT_EQ((*known)[0].reason, "held back");
    EXPECT_EQ((*known)[1].screen, e2e::program_screen::alternate);
    EXPECT_EQ((*known)[1].what, "the window");
    EXPECT_EQ((*known)[1].reason, "tmux waits for ST");
    for (const char* bad : {"x main differs-after screen\n", "x top differs-after screen: r\n", "x main worse screen: r\n"})
        EXPECT_FALSE(e2e::parse_known_differences(bad, problem)) << bad;
}

// A child waiting in poll has read all there is; one sleeping, or gone, has not.
TEST(ProcessSample, TellsAProcessWaitingForInputFromOneSleepingOrGone) {
    // The child leaves by _exit, so that it does not run the test program's own exit handlers or
    // flush its copied buffers a second time.
    auto child = [](void (*body)()) {
        pid_t pid = fork();
        if (pid == 0) {
            body();
            _exit(0);
        }
        return pid;
    };
    pid_t polling = child([] { poll(nullptr, 0, 10000); });
    pid_t sleeping = child([] { sleep(10); });
    // Both are in their waits once their state says so.
    for (int i = 0; i < 100 && (e2e::sample_process(polling).state != 'S' || e2e::sample_process(sleeping).state != 'S'); ++i)
        usleep(20000);
    // Both children are in state S by now, so the state alone can't tell them apart; the sample
    // has to show which wait each is in.
    EXPECT_TRUE(e2e::waits_for_input(e2e::sample_process(polling)));
    EXPECT_FALSE(e2e::waits_for_input(e2e::sample_process(sleeping)));
    for (pid_t pid : {polling, sleeping}) {
        // A killed child keeps its process id until it is waited for, so waitpid must come before
        // the sample that expects it to be gone.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        EXPECT_FALSE(e2e::sample_process(pid).alive);
    }
    EXPECT_TRUE(e2e::sample_process(getpid()).alive);
}

}  // namespace
