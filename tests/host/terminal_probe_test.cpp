// The answers to keldict's start-up questions, as real terminals give them, told from
// what the user typed meanwhile; and the whole probe over a pipe.
#include "host/terminal/terminal_probe.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace host {
namespace {

// Must stand above CASES, which is built from it at start-up: objects in one source file are
// initialised in the order of their definitions.
const std::string ESC = "\x1b";

struct probe_case {
    const char* name;
    std::vector<std::string> reads;  // as they came, read by read
    bool complete;
    // As the report gives it, counted from 1: ESC [5;1R is row 5. It stays 0 when no report came.
    int row;
    mode_setting meta;
    terminal_flavour flavour;
    std::string typed;
};

// In the mode 1036 answers the digit after the semicolon decides meta: 1 is set, 2 is reset, and 0
// is unknown, the same as no answer at all. In the split case the last read starts in the middle
// of a cursor report, so ";1R" completes row 24 and only "ls\r" is typed text.
const probe_case CASES[] = {
    {"xterm", {ESC + "[?1036;2$y" + ESC + "P>|XTerm(379)" + ESC + "\\" + ESC + "[>41;379;0c" + ESC + "[5;1R"},
     true, 5, mode_setting::reset, terminal_flavour::xterm, ""},
    {"tmux", {ESC + "P>|tmux 3.3a" + ESC + "\\" + ESC + "[>84;0;0c" + ESC + "[1;1R"}, true, 1,
     mode_setting::unknown, terminal_flavour::tmux, ""},
    {"rxvt-unicode, known by its device attributes", {ESC + "[?1036;0$y" + ESC + "[>85;95;0c" + ESC + "[12;1R"},
     true, 12, mode_setting::unknown, terminal_flavour::rxvt, ""},
    {"st, which answers only the cursor report", {ESC + "[3;1R"}, true, 3, mode_setting::unknown,
     terminal_flavour::other, ""},
    {"split over reads, typed ahead around the answers",
     {"echo hi\r" + ESC + "[?1036;", "1$y" + ESC + "P>|XTe", "rm(379)" + ESC + "\\" + ESC + "[24", ";1Rls\r"},
     true, 24, mode_setting::set, terminal_flavour::xterm, "echo hi\rls\r"},
    {"a cursor report with the form of a modified F3 is the answer", {ESC + "[1;5R"}, true, 1,
     mode_setting::unknown, terminal_flavour::other, ""},
    {"typed keys and a lone ESC, no answer", {"ab" + ESC + "[A" + ESC}, false, 0, mode_setting::unknown,
     terminal_flavour::other, "ab" + ESC + "[A" + ESC},
    {"a version answer ended by BEL", {ESC + "P>|XTerm(390)\x07" + ESC + "[2;1R"}, true, 2,
     mode_setting::unknown, terminal_flavour::xterm, ""},
};

TEST(TerminalProbe, ReadsTheAnswersAndKeepsWhatWasTyped) {
    for (const probe_case& c : CASES) {
        SCOPED_TRACE(c.name);
        start_answers reading;
        // One reader takes all the reads of a case, so an answer cut in two has to be carried over
        // from one call to the next.
        for (const std::string& r : c.reads) reading.take(reinterpret_cast<const uint8_t*>(r.data()), r.size());
        // Asked before finish(), so completeness has to come from the bytes alone. The ESC that
        // ends the unanswered case could still begin an answer; after finish() it must be among
        // the typed bytes.
        EXPECT_EQ(reading.complete(), c.complete);
        reading.finish();
        const terminal_answers& a = reading.answers();
        EXPECT_EQ(a.cursor_reported, c.complete);
        EXPECT_EQ(a.cursor_row, c.row);
        EXPECT_EQ(a.meta_sends_escape, c.meta);
        EXPECT_EQ(a.flavour, c.flavour);
        EXPECT_EQ(a.typed, c.typed);
    }
}

TEST(TerminalProbe, OnlyTheLinuxConsoleIsAskedLess) {
    EXPECT_TRUE(asks_everything("xterm-256color"));
    EXPECT_TRUE(asks_everything("tmux-256color"));
    EXPECT_TRUE(asks_everything(nullptr));
    EXPECT_FALSE(asks_everything("linux"));
    EXPECT_EQ(std::string(start_questions(false)), ESC + "[6n");
    // The cursor report comes last, so that its answer comes after every other.
    std::string all = start_questions(true);
    // Four bytes: ESC and the three of [6n. A shorter string would make size() - 4 wrap round and
    // substr throw.
    EXPECT_EQ(all.substr(all.size() - 4), ESC + "[6n");
}

// The questions go out, and what the terminal sends back is read until the cursor
// report has come.
TEST(TerminalProbe, AsksAndReadsOverAPipeUntilTheCursorReport) {
    int questions[2], answers[2];
    ASSERT_EQ(pipe(questions), 0);
    ASSERT_EQ(pipe(answers), 0);
    const std::string sent = "x" + ESC + "P>|tmux 3.3a" + ESC + "\\" + ESC + "[7;1R";
    ASSERT_EQ(write(answers[1], sent.data(), sent.size()), ssize_t(sent.size()));
    terminal_answers got = probe_terminal(answers[0], questions[1], true, 2000);
    EXPECT_TRUE(got.cursor_reported);
    EXPECT_EQ(got.cursor_row, 7);
    EXPECT_EQ(got.flavour, terminal_flavour::tmux);
    EXPECT_EQ(got.typed, "x");
    char asked[64] = {};
    ssize_t n = read(questions[0], asked, sizeof asked);
    // A failed read gives -1, which becomes an empty string here instead of a huge length.
    EXPECT_EQ(std::string(asked, size_t(n > 0 ? n : 0)), start_questions(true));
    for (int fd : {questions[0], questions[1], answers[0], answers[1]}) close(fd);
}

TEST(TerminalProbe, GivesUpWhenNothingAnswers) {
    int questions[2], answers[2];
    ASSERT_EQ(pipe(questions), 0);
    ASSERT_EQ(pipe(answers), 0);
    // A typed key is no answer, so it has to come back in typed although the probe gives up. The
    // write end stays open, so no end of file cuts the wait short.
    ASSERT_EQ(write(answers[1], "q", 1), 1);
    terminal_answers got = probe_terminal(answers[0], questions[1], false, 50);
    EXPECT_FALSE(got.cursor_reported);
    EXPECT_EQ(got.typed, "q");
    for (int fd : {questions[0], questions[1], answers[0], answers[1]}) close(fd);
}

}  // namespace
}  // namespace host
