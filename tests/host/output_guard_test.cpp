// The guard in front of libvterm: output that crashed, froze or misled libvterm 0.1.4
// leaves the program's screen working; well-formed output passes unchanged, whole,
// however it is split; each rewrite, case by case; and the combining marks the guard
// knows are exactly libvterm's.
#include "host/session/output_guard.h"

#include <gtest/gtest.h>

#include <string>

#include <vterm.h>

#include "host/session/child_screen.h"
#include "host/session/pc_view.h"
#include "host/terminal/combining_marks.h"
#include "pc/bios_video.h"
#include "tests/support/test_host.h"

namespace host {
namespace {

const std::string ESC = "\x1b";
const std::string CSI = "\x1b[";

// The program's screen copied into the PC's view, as a session copies it.
void copy_view(child_screen& screen, pc::machine& m) {
    pc_view view;
    view.copy_to(m, screen, view_on(screen.rows(), screen.cols(), false));
}

std::string guarded(const std::string& bytes, output_guard& guard) {
    std::string out;
    guard.filter(bytes.data(), bytes.size(), out);
    return out;
}

std::string guarded(const std::string& bytes) {
    output_guard guard(25, 80);
    return guarded(bytes, guard);
}

std::string many_parameters(int count, const char* separator, const char* final_bytes) {
    std::string s = CSI;
    for (int i = 1; i <= count; ++i) s += std::to_string(i) + (i < count ? separator : "");
    return s + final_bytes;
}

uint16_t pc_word(pc::machine& m, int row, int col) {
    return m.word_at(0xB800, pc::cell_offset(m, 0, uint8_t(row), uint8_t(col)));
}

// Each of these crashed libvterm, froze it in a loop or moved its cursor off the
// screen.  After it the program's screen must still follow the program: a clear
// screen and a word land where they should, with the cursor after the word.
TEST(OutputGuard, HostileOutputLeavesTheScreenWorking) {
    struct hostile {
        const char* name;
        std::string bytes;
        bool shrink_after;  // the terminal goes from 25 to 24 rows after the bytes
        std::string more;   // written after that
    } cases[] = {
        {"17 parameters", many_parameters(17, ";", "mX\n"), false, ""},
        {"200 parameters", many_parameters(200, ";", "H"), false, ""},
        {"sub-parameters without end", CSI + "1" + std::string(300, ':') + ";31m", false, ""},
        {"a repeat after a zero-width space", "\n\xe2\x80\x8b" + CSI + "b", false, ""},
        {"a repeat before anything is drawn", CSI + "5b", false, ""},
        {"a repeat after a combining mark alone", CSI + "5;5H\xcc\x81" + CSI + "20b", false, ""},
        {"the saved cursor below a shrunk screen", CSI + "25;1H" + ESC + "7", true, ESC + "8" + CSI + "2@x\ty"},
        {"the alternate screen's saved cursor", CSI + "25;70H" + CSI + "?1049h", true, CSI + "?1049l" + CSI + "3P"},
        {"C1 controls written in UTF-8", "\xc2\x88\xc2\x85\xc2\x9b" + std::string(30, '\x08') + "\xc2\x88" + ESC + "H",
         false, ""},
        {"huge numbers", CSI + "99999999999999999999999;2147483647H" + CSI + "4294967295@" + CSI + "9999999999b",
         false, ""},
        {"a colour selection as the last parameter", CSI + "1;38m" + CSI + "48m" + many_parameters(15, ";", ";38m"),
         false, ""},
        {"a string whose ESC ends a write", ESC + "]0;title" + ESC, false, "\\" + ESC + "]2;" + ESC},
        {"status requests libvterm does not know", ESC + "P$qx" + ESC + "\\" + ESC + "P$q\x07" + ESC + "P$qab\x07", false,
         ""},
        {"an endless string", ESC + "]0;" + std::string(100000, 't'), false, "\x07"},
        {"a scroll region on the rows that go", CSI + "24;25r" + CSI + "25;1H", true, "\n\n" + CSI + "L" + CSI + "r"},
    };
    for (const hostile& c : cases) {
        SCOPED_TRACE(c.name);
        pc::test_pc pc;
        child_screen screen(25, 80);
        screen.write(c.bytes.data(), c.bytes.size());
        if (c.shrink_after) screen.resize(24, 80);
        screen.write(c.more.data(), c.more.size());
        std::string next = CSI + "0m" + CSI + "2J" + CSI + "3;4Hnext";
        screen.write(next.data(), next.size());
        copy_view(screen, pc.m);
        EXPECT_EQ(pc_word(pc.m, 2, 3), 0x0700 | 'n');
        EXPECT_EQ(pc_word(pc.m, 2, 6), 0x0700 | 't');
        pc::cursor_pos cursor = pc::get_page_cursor(pc.m, 0);
        EXPECT_EQ(cursor.row, 2);
        EXPECT_EQ(cursor.col, 7);
    }
}

// What well-behaved programs write comes out exactly as it went in, in one piece or
// a byte at a time (units held until whole).
TEST(OutputGuard, PassesWellFormedOutputUnchanged) {
    const std::string streams[] = {
        "plain text\r\n\ttabbed\x08\x07",
        CSI + "1;31;44mred" + CSI + "0m" + CSI + "38;5;196;48;2;0;0;255mx" + CSI + "38:2::1:2:3m" + CSI + "4:3m" + CSI + "m",
        CSI + "H" + CSI + "2J" + CSI + "10;20H" + CSI + "K" + CSI + "5;20r" + CSI + "?25l" + CSI + "?1049h" + CSI + "?1049l",
        ESC + "]0;a title" + "\x07" + ESC + "]2;other" + ESC + "\\" + ESC + "P$qm" + ESC + "\\",
        ESC + "(0lqk" + ESC + "(B" + ESC + "7" + ESC + "8" + ESC + "M" + ESC + "c" + CSI + "!p" + CSI + " q",
        "caf\xc3\xa9 \xe6\xbc\xa2\xe5\xad\x97 e\xcc\x81 \xe2\x82\xac \xf0\x9f\x98\x80 \xef\xbf\xbd",
        "x" + CSI + "5b" + "\xc3\xa9" + CSI + "b" + CSI + "?1h" + ESC + "=" + CSI + "6n" + CSI + ">c",
    };
    for (const std::string& s : streams) {
        SCOPED_TRACE(s);
        EXPECT_EQ(guarded(s), s);
        output_guard guard(25, 80);
        std::string out;
        for (char c : s) {
            std::string piece = guarded(std::string(1, c), guard);
            out += piece;
        }
        EXPECT_EQ(out, s);
    }
}

TEST(OutputGuard, RewritesWhatLibvtermGetsWrong) {
    const std::string sixteen = many_parameters(16, ";", "m");
    struct rewrite {
        const char* name;
        std::string in;
        std::string out;
    } cases[] = {
        {"parameters past the 16th go", many_parameters(20, ";", "m"), sixteen},
        {"so do sub-parameters", many_parameters(20, ":", "m"), many_parameters(16, ":", "m")},
        {"numbers stop at 65535", CSI + "0099999;70000;65535H", CSI + "65535;65535;65535H"},
        {"leaders and intermediates past 15 go", CSI + std::string(20, '?') + "1" + std::string(20, '$') + "p",
         CSI + std::string(15, '?') + "1" + std::string(15, '$') + "p"},
        {"a colour selection at the end gets an empty argument", CSI + "1;38m" + CSI + "48m", CSI + "1;38;m" + CSI + "48;m"},
        {"or goes when the sequence is full", many_parameters(15, ";", ";38m"), many_parameters(15, ";", "m")},
        {"an underline style is not a colour selection", CSI + "4:38m", CSI + "4:38m"},
        {"a palette with its arguments is complete", CSI + "38;5;1;48m", CSI + "38;5;1;48;m"},
        {"a repeat before any glyph goes", CSI + "3b" + "a" + CSI + "3b", "a" + CSI + "3b"},
        {"a repeat after a combining mark goes", "e\xcc\x81" + CSI + "3b" + "\xe2\x80\x8b" + CSI + "b",
         "e\xcc\x81\xe2\x80\x8b"},
        {"a repeat with a leader is another sequence", CSI + "?3b", CSI + "?3b"},
        // As tmux and xterm repeat: only a character printed right before.
        {"a repeat after a control goes", "ab\r" + CSI + "3b" + "c\n" + CSI + "b" + "d" + CSI + "1m" + CSI + "b" + "e" + ESC +
                                              "7" + CSI + "b" + "f" + CSI + "H" + CSI + "9999b",
         "ab\rc\nd" + CSI + "1me" + ESC + "7f" + CSI + "H"},
        {"a repeat after a repeat stays", "g" + CSI + "2b" + CSI + "b", "g" + CSI + "2b" + CSI + "b"},
        {"C1 controls as characters go", "a\xc2\x85" "b\xc2\x9f" "c\xc2\xa0", "abc\xc2\xa0"},
        {"malformed UTF-8 becomes U+FFFD", "\xc3(\xa9\xe0\x80\x80\xed\xa0\x80\xf4\x90\x80\x80\xff",
         "\xef\xbf\xbd(\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"a control inside a sequence is done first", CSI + "1\n2H" + ESC + "\r(0", "\n" + CSI + "12H\r" + ESC + "(0"},
        {"CAN and SUB abandon a sequence", CSI + "12\x18H" + ESC + "]0;t\x1a" + "x", "Hx"},
        {"ESC abandons a string", ESC + "]0;t" + ESC + "7", ESC + "7"},
        {"a control inside a string is nothing", ESC + "]0;a\tb\r\n" + ESC + "\\" + ESC + "]2;\t" + ESC + "[2Cg",
         ESC + "]0;ab" + ESC + "\\" + CSI + "2Cg"},
        {"a long string is cut", ESC + "]0;" + std::string(1000, 't') + "\x07",
         ESC + "]0;" + std::string(output_guard::STRING_BYTES_MAX - 2, 't') + "\x07"},
        {"only the status requests libvterm knows go",
         ESC + "P$qm" + ESC + "\\" + ESC + "P$qx" + ESC + "\\" + ESC + "P$q q\x07" + ESC + "P$q\x07" + ESC + "P+q\x07",
         ESC + "P$qm" + ESC + "\\" + ESC + "P$q q\x07" + ESC + "P+q\x07"},
        {"NUL and DEL are nothing", std::string("a\0b\x7f", 4) + CSI + "1\x7f" + "0H", "ab" + CSI + "10H"},
    };
    for (const rewrite& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(guarded(c.in), c.out);
    }
}

// tmux knows no HPR, VPR, CHT or soft reset and leaves the cursor and the modes be:
// they go, where libvterm would act on them.  Other terminals get them.
// tmux repeats only an ASCII character.
// tmux reads a DCS on through an ESC once its final byte has come, a second ESC too;
// an ESC before it ends the DCS, as anywhere.
TEST(OutputGuard, TmuxReadsADcsOnThroughAnEscapeOnlyAfterItsFinalByte) {
    output_guard g(25, 80);
    g.set_flavour(terminal_flavour::tmux);
    EXPECT_EQ(guarded(ESC + "PV" + ESC + ESC + "[4h" + ESC + "\\x", g), "x");
    EXPECT_EQ(guarded(ESC + "P" + ESC + "[4hx", g), CSI + "4hx");
}

TEST(OutputGuard, TmuxRepeatsOnlyAscii) {
    for (terminal_flavour flavour : {terminal_flavour::tmux, terminal_flavour::xterm}) {
        output_guard g(25, 80);
        g.set_flavour(flavour);
        std::string wide = "\xea\xb0\x80";
        bool tmux = flavour == terminal_flavour::tmux;
        EXPECT_EQ(guarded(wide + CSI + "3b", g), tmux ? wide : wide + CSI + "3b");
        EXPECT_EQ(guarded("a" + CSI + "3b", g), "a" + CSI + "3b");
        if (tmux) {
            // after an escape sequence tmux does not know, which does nothing
            EXPECT_EQ(guarded("a" + ESC + "C" + CSI + "3b", g), "a" + CSI + "3b");
            // ... or after one it cannot read (a parameter past 32 bits), which it drops
            EXPECT_EQ(guarded("a" + CSI + "77043144320H" + CSI + "3b", g), "a" + CSI + "3b");
            // but after a string it repeats nothing
            EXPECT_EQ(guarded("a" + ESC + "]0;t\a" + CSI + "3b", g), "a" + ESC + "]0;t\a");
            EXPECT_EQ(guarded("a\x9e" + CSI + "3b", g), "a");  // after a byte that shows nothing
            EXPECT_EQ(guarded(std::string("a\0", 2) + CSI + "3b", g), "a");  // or a NUL
        }
    }
}

TEST(OutputGuard, WhatTmuxDoesNotKnowGoes) {
    // HPR, VPR, CHT, HPB, VPB, DECSTR; a parameter past 32 bits; sub-parameters outside SGR;
    // selective erases; screen's title string; scroll margins of fewer than two rows
    // (a 0 is a 1, a row past the screen its last), which tmux refuses; escape
    // sequences it does not know (single and locking shifts, DECID, ESC C, the UK set,
    // a G2 set, a choice of UTF-8).
    const std::string unknown = CSI + "5a" + CSI + "2e" + CSI + "3I" + CSI + "2j" + CSI + "2k" + CSI + "!p" + CSI + "3950311955;4h" + CSI +
                                ":4h" + CSI + "?2K" + CSI + "?J" + ESC + "kname" + ESC + "\\" + CSI + "19;0r" + CSI +
                                "25r" + CSI + "5;5r" + CSI + "0;0r" + CSI + "30;40r" + ESC + "N" + ESC + "n" + ESC +
                                "Z" + ESC + "C" + ESC + "(A" + ESC + "*0" + ESC + "%G";
    const std::string known = CSI + "5C" + CSI + "?5a" + CSI + "2Z" + CSI + "\"p" + CSI + "24;40r" + CSI + "0;2r" + CSI + "r";
    for (terminal_flavour flavour : {terminal_flavour::tmux, terminal_flavour::xterm, terminal_flavour::other}) {
        SCOPED_TRACE(int(flavour));
        output_guard guard(25, 80);
        guard.set_flavour(flavour);
        std::string want = (flavour == terminal_flavour::tmux ? "" : unknown) + known;
        std::string got = guarded(unknown + known, guard);
        if (flavour == terminal_flavour::tmux) EXPECT_EQ(got, want);
        else EXPECT_EQ(got.substr(got.size() - known.size()), known);  // others: what they know, as today
    }
}

// tmux keeps 63 bytes of a sequence's parameters: one of more goes.
TEST(OutputGuard, TmuxDropsASequenceOfMoreParameterBytesThanItKeeps) {
    output_guard g(25, 80);
    g.set_flavour(terminal_flavour::tmux);
    std::string kept = std::string(62, '0') + "4", lost = "0" + kept;
    EXPECT_EQ(guarded(CSI + kept + "hx", g), CSI + "4hx");
    EXPECT_EQ(guarded(CSI + lost + "hx", g), "x");
    EXPECT_EQ(guarded(CSI + "1;" + std::string(61, '0') + "3mx", g), "x");
}

// libvterm sets or resets only a sequence's first mode: each mode goes in a sequence of
// its own.
TEST(OutputGuard, ModesGoOneASequence) {
    output_guard g(25, 80);
    EXPECT_EQ(guarded(CSI + "?1;7l", g), CSI + "?1l" + CSI + "?7l");
    EXPECT_EQ(guarded(CSI + ";4;;h", g), CSI + "4h");
    EXPECT_EQ(guarded(CSI + "?47;25h", g), CSI + "?1047h" + CSI + "?25h");
    EXPECT_EQ(guarded(CSI + "?25h", g), CSI + "?25h");
}

// tmux takes a parameter with sub-parameters for none: a sequence that reads one goes,
// one that does not runs, and a mode's is passed over.
TEST(OutputGuard, TmuxPassesOverParametersWithSubParametersItDoesNotRead) {
    const struct {
        std::string in, out;
    } cases[] = {
        {CSI + ":3;5Hx", "x"},
        {CSI + "3:1;5Hx", "x"},
        {CSI + "3;5;:1Hx", CSI + "3;5;:1Hx"},
        {CSI + "3;:2Ax", CSI + "3;:2Ax"},
        {CSI + "?25;:1lx", CSI + "?25lx"},
        {CSI + "?:1;7;2:3hx", CSI + "?7hx"},
        {CSI + "?1:2hx", "x"},
    };
    for (const auto& c : cases) {
        output_guard g(25, 80);
        g.set_flavour(terminal_flavour::tmux);
        EXPECT_EQ(guarded(c.in, g), c.out) << c.in.substr(2);
    }
}

// What every terminal drops, as a DEC parser drops it, and libvterm would act on: a
// leader after a parameter, a parameter after an intermediate, a designation whose
// final byte libvterm takes for the start of a control sequence.
TEST(OutputGuard, SequencesGoneWrongAreDropped) {
    for (terminal_flavour flavour : {terminal_flavour::tmux, terminal_flavour::xterm, terminal_flavour::other}) {
        SCOPED_TRACE(int(flavour));
        output_guard guard(25, 80);
        guard.set_flavour(flavour);
        EXPECT_EQ(guarded(CSI + "2>hA" + CSI + " 1qB" + ESC + "([2Hz", guard), "AB2Hz");
    }
}

// tmux passes over bytes of 80h and more inside a control sequence and goes on with
// it; others end the sequence there.
TEST(OutputGuard, HighBytesInsideASequenceAsTheTerminalTakesThem) {
    output_guard tmux(25, 80);
    tmux.set_flavour(terminal_flavour::tmux);
    EXPECT_EQ(guarded(CSI + "\xef" "1m" + "x", tmux), CSI + "1mx");
    output_guard other(25, 80);
    EXPECT_EQ(guarded(CSI + "\xef" "1mx", other).find(CSI + "1m"), std::string::npos);
}

// A control inside an unfinished sequence is carried out at once by the terminal:
// nothing of the sequence so far is held back from it any longer.
TEST(OutputGuard, AControlInsideASequenceLetsItsStartGo) {
    output_guard g(25, 80);
    guarded(ESC, g);
    EXPECT_EQ(g.bytes_in_unit(), 1u);
    guarded("\n", g);
    EXPECT_EQ(g.bytes_in_unit(), 0u);
    guarded("[3", g);
    EXPECT_EQ(g.bytes_in_unit(), 2u);
    guarded("1m", g);
    EXPECT_EQ(g.bytes_in_unit(), 0u);
}

// tmux clears the screen and homes the cursor when the column mode changes.
TEST(OutputGuard, ColumnModeClearsOnTmux) {
    output_guard tmux(25, 80);
    tmux.set_flavour(terminal_flavour::tmux);
    EXPECT_EQ(guarded(CSI + "?3l", tmux), CSI + "?3l" + CSI + "H" + CSI + "2J");
    output_guard other(25, 80);
    EXPECT_EQ(guarded(CSI + "?3l", other), CSI + "?3l");
}

// Malformed UTF-8 as each terminal shows it, measured: xterm and st show U+FFFD for
// each malformed piece, a character cut short by a control or an escape sequence
// included; tmux shows nothing of it, and goes on with a character cut by DEL or by
// an escape sequence.  Whole or a byte at a time, the same comes out.
TEST(OutputGuard, MalformedUtf8ShowsAsTheTerminalShowsIt) {
    const std::string R = "\xef\xbf\xbd";  // U+FFFD
    const std::string EURO = "\xe2\x82\xac";
    struct utf8_case {
        const char* name;
        std::string in;
        std::string replaced;  // other terminals and xterm
        std::string unseen;    // tmux
    } cases[] = {
        {"cut short by text, alone, a byte that starts nothing", "a\xe2<b\xe2\x80" "c\x80" "d\xff" "e",
         "a" + R + "<b" + R + "c" + R + "d" + R + "e", "a<bcde"},
        {"a lead byte inside a character", "\xc3" + EURO + "\xe2\xc3\xa9\xac", R + EURO + R + "\xc3\xa9" + R, ""},
        {"written longer than needed", "\xc0\xaf" "\xe0\x80\xaf", R + R, ""},
        {"surrogate, past U+10FFFF, a non-character", "\xed\xa0\x80\xf4\x90\x80\x80\xef\xbf\xbe", R + R + R, ""},
        {"a byte that starts nothing on tmux", "\xf5" + EURO, R + EURO, EURO},
        {"cut by a carriage return", "a\xe2\r\x82\xac" "b", "a" + R + "\r" + R + R + "b", "a\rb"},
        {"cut by NUL", std::string("a\xe2\0\x82\xac" "b", 7), "a" + R + R + R + "b", "ab"},
        {"cut by DEL", "a\xe2\x7f\x82\xac" "b", "a" + R + R + R + "b", "a" + EURO + "b"},
        {"cut by an escape sequence", "a\xe2" + CSI + "m\x82\xac" "b", "a" + R + CSI + "m" + R + R + "b",
         "a" + CSI + "m" + EURO + "b"},
        {"cut by a string", "a\xe2" + ESC + "]0;t\x07\x82\xac", "a" + R + ESC + "]0;t\x07" + R + R,
         "a" + ESC + "]0;t\x07" + EURO},
        {"a C1 control", "a\xc2\x85" "b", "ab", "ab"},
    };
    for (const utf8_case& c : cases) {
        for (terminal_flavour flavour : {terminal_flavour::other, terminal_flavour::xterm, terminal_flavour::tmux}) {
            SCOPED_TRACE(std::string(c.name) + (flavour == terminal_flavour::tmux ? " on tmux" : ""));
            const std::string& want = flavour == terminal_flavour::tmux ? c.unseen : c.replaced;
            output_guard whole(25, 80);
            whole.set_flavour(flavour);
            EXPECT_EQ(guarded(c.in, whole), want);
            output_guard bytewise(25, 80);
            bytewise.set_flavour(flavour);
            std::string out;
            for (char ch : c.in) out += guarded(std::string(1, ch), bytewise);
            EXPECT_EQ(out, want);
        }
    }
}

// A character cut short by a control holds nothing back after it: the terminal gets
// the control and all after it at once, on every flavour (tmux takes the character
// up again after an escape sequence, but the sequence itself is whole).
TEST(OutputGuard, ACharacterCutShortHoldsNothingBackAfterIt) {
    const std::string streams[] = {"x\n\xe1" + CSI + "2J", "\xc3" + ESC + "]2;new title\x07" + CSI + "?25l",
                                   "a\xe2\x82\r", "a\xf0\x9f" + ESC + "7"};
    for (const std::string& stream : streams) {
        for (terminal_flavour flavour : {terminal_flavour::other, terminal_flavour::xterm, terminal_flavour::tmux}) {
            SCOPED_TRACE(::testing::PrintToString(stream) + (flavour == terminal_flavour::tmux ? " on tmux" : ""));
            output_guard g(25, 80);
            g.set_flavour(flavour);
            guarded(stream, g);
            EXPECT_EQ(g.bytes_in_unit(), 0u);
        }
    }
    output_guard g(25, 80);  // while the character is still going, it is held
    guarded("a\xe2\x82", g);
    EXPECT_EQ(g.bytes_in_unit(), 2u);
}

// xterm and tmux end only an OSC at BEL: a DCS goes on to its ST and everything up
// to it shows nothing; st and rxvt-unicode end it at BEL.
TEST(OutputGuard, ADcsEndsAtBelOnlyWhereTheTerminalEndsItThere) {
    const std::string stream = "A" + ESC + "P$q q\x07" + "B" + ESC + "\\" + "K" + ESC + "]0;t\x07" + "L";
    for (terminal_flavour flavour :
         {terminal_flavour::other, terminal_flavour::rxvt, terminal_flavour::xterm, terminal_flavour::tmux}) {
        bool only_osc = flavour == terminal_flavour::xterm || flavour == terminal_flavour::tmux;
        SCOPED_TRACE(only_osc ? "xterm or tmux" : "st or rxvt");
        output_guard g(25, 80);
        g.set_flavour(flavour);
        std::string model = guarded(stream, g);
        EXPECT_EQ(model.find('B') != std::string::npos, !only_osc) << model;
        EXPECT_NE(model.find('K'), std::string::npos) << model;
        EXPECT_NE(model.find('L'), std::string::npos) << model;  // an OSC ends at BEL everywhere
        output_guard open(25, 80);  // the DCS is still going after the BEL: held
        open.set_flavour(flavour);
        guarded("A" + ESC + "P$q q\x07" + "B", open);
        EXPECT_EQ(open.bytes_in_unit() > 0, only_osc);
    }
}

// APC, PM and SOS show nothing where the terminal knows them, libvterm draws their
// text: the model gets them only where the terminal shows it too.
TEST(OutputGuard, StringsTheTerminalShowsNothingOfStayOutOfTheModel) {
    const std::string apc = "E" + ESC + "_apc" + ESC + "\\F", pm = "G" + ESC + "^pm" + ESC + "\\H",
                      sos = "I" + ESC + "Xsos" + ESC + "\\J";
    struct flavour_case {
        terminal_flavour flavour;
        const char* name;
        bool apc_pm_shown, sos_shown;
    } cases[] = {{terminal_flavour::xterm, "xterm", false, false},
                 {terminal_flavour::tmux, "tmux", false, false},
                 {terminal_flavour::other, "st", false, true},
                 {terminal_flavour::rxvt, "rxvt-unicode", true, true}};
    for (const flavour_case& c : cases) {
        SCOPED_TRACE(c.name);
        output_guard g(25, 80);
        g.set_flavour(c.flavour);
        EXPECT_EQ(guarded(apc, g).find("apc") != std::string::npos, c.apc_pm_shown);
        EXPECT_EQ(guarded(pm, g).find("pm") != std::string::npos, c.apc_pm_shown);
        EXPECT_EQ(guarded(sos, g).find("sos") != std::string::npos, c.sos_shown);
        for (const std::string& s : {apc, pm, sos}) {  // what follows always shows
            std::string out = guarded(s, g);
            EXPECT_EQ(out.front(), s.front());
            EXPECT_EQ(out.back(), s.back());
        }
    }
}

// CSI s and CSI u save and restore the cursor, as terminals read them, unless xterm's
// left and right margins are on; libvterm would take CSI s for margins.
TEST(OutputGuard, ACursorSaveByCsiSIsACursorSave) {
    for (terminal_flavour flavour : {terminal_flavour::xterm, terminal_flavour::tmux, terminal_flavour::other}) {
        output_guard g(25, 80);
        g.set_flavour(flavour);
        EXPECT_EQ(guarded("a" + CSI + "sb" + CSI + "u", g), "a" + ESC + "7b" + ESC + "8");
        EXPECT_EQ(guarded(CSI + "2;5s", g), ESC + "7");  // with parameters too
        std::string with_margins = guarded(CSI + "?69h" + CSI + "s", g);
        if (flavour == terminal_flavour::xterm)
            EXPECT_EQ(with_margins, CSI + "?69h" + CSI + "s");
        else
            EXPECT_EQ(with_margins, CSI + "?69h" + ESC + "7");
    }
}

TEST(OutputGuard, ARestoredCursorIsBroughtOntoAScreenThatShrankSinceTheSave) {
    const std::string restores[] = {ESC + "8", CSI + "?1048l", CSI + "?1049l"};
    const std::string saves[] = {ESC + "7", CSI + "?1048h", CSI + "?1049h"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(restores[i]);
        output_guard guard(25, 80);
        EXPECT_EQ(guarded(saves[i], guard), saves[i]);
        EXPECT_EQ(guarded(restores[i], guard), restores[i]);
        guard.resize(24, 80);
        EXPECT_EQ(guarded(restores[i], guard), restores[i] + CSI + "0n");
        guard.resize(25, 80);
        EXPECT_EQ(guarded(restores[i], guard), restores[i]);
        guard.resize(24, 80);
        EXPECT_EQ(guarded(saves[i], guard), saves[i]);  // saved on the smaller screen
        EXPECT_EQ(guarded(restores[i], guard), restores[i]);
    }
}

// Margins that a smaller screen leaves upside down are set anew (libvterm scrolled
// them by a negative number of lines); the cursor stays where it was.
TEST(OutputGuard, MarginsLeftWithoutRowsBecomeTheWholeScreen) {
    output_guard guard(25, 80);
    guard.set_flavour(terminal_flavour::xterm);
    guarded(CSI + "?69h" + CSI + "5;10r", guard);
    EXPECT_FALSE(guard.resize(24, 80));
    guarded(CSI + "20;25r", guard);
    EXPECT_FALSE(guard.resize(25, 80));
    EXPECT_TRUE(guard.resize(12, 80));
    EXPECT_FALSE(guard.resize(5, 80));  // set anew by the caller
    guarded(CSI + "2;4r" + CSI + "60;70s", guard);
    EXPECT_TRUE(guard.resize(5, 40));
    guarded(CSI + "2;5r" + ESC + "c" + CSI + "?69h", guard);
    EXPECT_FALSE(guard.resize(1, 40));
    EXPECT_FALSE(guard.resize(25, 40));
    guarded(CSI + "20;25r" + CSI + "!p", guard);  // a soft reset libvterm does not take
    EXPECT_TRUE(guard.resize(12, 40));
    guarded(CSI + "30;40s", guard);
    EXPECT_FALSE(guard.resize(2, 40));
    guarded(CSI + "925s", guard);  // the left margin at the edge, kept as libvterm keeps it
    EXPECT_TRUE(guard.resize(2, 2));

    pc::test_pc pc;
    child_screen screen(25, 80);
    std::string before = CSI + "20;25r" + CSI + "25;1Hbottom" + CSI + "3;7H";
    screen.write(before.data(), before.size());
    screen.resize(12, 80);
    EXPECT_EQ(screen.cursor().row, 2);
    EXPECT_EQ(screen.cursor().col, 6);
    std::string down = CSI + "12;1H" + "\nlast";  // the whole screen scrolls
    screen.write(down.data(), down.size());
    EXPECT_EQ(screen.cursor().row, 11);
    copy_view(screen, pc.m);
    EXPECT_EQ(pc_word(pc.m, 11, 0), 0x0700 | 'l');
}

// The guard's table against libvterm itself: a mark after a letter joins the
// letter's cell, any other character takes a cell of its own.
TEST(OutputGuard, KnowsLibvtermsCombiningMarks) {
    VTerm* vt = vterm_new(2, 10);
    vterm_set_utf8(vt, 1);
    VTermState* state = vterm_obtain_state(vt);
    static bool joined;
    static const VTermStateCallbacks callbacks = [] {
        VTermStateCallbacks c = {};
        c.putglyph = [](VTermGlyphInfo* info, VTermPos, void*) {
            joined = info->chars[0] != 0 && info->chars[1] != 0;
            return 1;
        };
        return c;
    }();
    vterm_state_set_callbacks(state, &callbacks, nullptr);
    vterm_state_reset(state, 1);
    int differences = 0;
    for (uint32_t cp = 0xA0; cp <= 0x10FFFF; ++cp) {
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF) continue;
        char bytes[8] = {'\r', '\xc3', '\xa9'};  // é, then the code point
        size_t n = 3;
        if (cp < 0x800) {
            bytes[n++] = char(0xC0 | cp >> 6);
        } else if (cp < 0x10000) {
            bytes[n++] = char(0xE0 | cp >> 12);
            bytes[n++] = char(0x80 | (cp >> 6 & 0x3F));
        } else {
            bytes[n++] = char(0xF0 | cp >> 18);
            bytes[n++] = char(0x80 | (cp >> 12 & 0x3F));
            bytes[n++] = char(0x80 | (cp >> 6 & 0x3F));
        }
        bytes[n++] = char(0x80 | (cp & 0x3F));
        joined = false;
        vterm_input_write(vt, bytes, n);
        if (joined != is_combining_mark(cp) && ++differences <= 5) ADD_FAILURE() << std::hex << "U+" << cp;
    }
    EXPECT_EQ(differences, 0);
    vterm_free(vt);
}

// tmux drops sub-parameters only where it reads parameters: CSI s and CSI u read
// none, so they save and restore the cursor all the same, as ESC 7 and ESC 8 do.
TEST(OutputGuard, SaveAndRestoreRunWithSubParametersOnTmux) {
    output_guard tmux(25, 80);
    tmux.set_flavour(terminal_flavour::tmux);
    output_guard plain(25, 80);
    plain.set_flavour(terminal_flavour::tmux);
    EXPECT_EQ(guarded(CSI + "1:2s" + "x" + CSI + ":u", tmux), guarded(ESC + "7" + "x" + ESC + "8", plain));
    EXPECT_EQ(guarded(CSI + "1:2H", tmux), "");  // where it reads them, the sequence goes
}

}  // namespace
}  // namespace host

