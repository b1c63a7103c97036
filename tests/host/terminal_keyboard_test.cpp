// The real keyboard as the PC's keys, fed through a pipe: keys reach programs
// through the BIOS, a lone ESC is settled by the timeout, and each key keeps the
// bytes that were typed for it.
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <string>

#include "host/terminal_keyboard.h"
#include "pc/machine.h"
#include "platform/platform.h"
#include "tests/support/test_host.h"

namespace {

// A host whose key reads are the terminal keyboard's.
struct keyboard_host : pc::test_host {
    ::host::terminal_keyboard* keyboard = nullptr;
    void poll_keys(pc::machine& m) override { keyboard->poll(m); }
    void wait_for_key(pc::machine& m) override { keyboard->wait_for_key(m); }
};

struct piped_keyboard {
    int fds[2] = {-1, -1};
    keyboard_host reads;
    pc::machine m{reads};
    host::terminal_keyboard* keys = nullptr;

    piped_keyboard() {
        if (pipe(fds) != 0) return;
        keys = new host::terminal_keyboard(fds[0], nullptr, nullptr);
        reads.keyboard = keys;
        pc::set_current(&m);
    }
    ~piped_keyboard() {
        pc::set_current(nullptr);
        delete keys;
        close(fds[0]);
        if (fds[1] >= 0) close(fds[1]);
    }
    void type(const std::string& bytes) {
        ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void hang_up() {
        close(fds[1]);
        fds[1] = -1;
    }
    // INT 16h 00h: waits for a key.
    uint16_t read_key() {
        kel::regs r;
        r.ax = 0x0000;
        kel::int86(0x16, r);
        return r.ax;
    }
};

TEST(TerminalKeyboard, KeysReachTheProgramThroughTheBios) {
    piped_keyboard k;
    ASSERT_NE(k.keys, nullptr);
    k.type("p\x1b[A\r");
    EXPECT_EQ(k.read_key(), 0x1970);  // p
    EXPECT_EQ(k.read_key(), 0x4800);  // Up
    EXPECT_EQ(k.read_key(), 0x1C0D);  // Return
}

TEST(TerminalKeyboard, ALoneEscapeIsSettledWhenNothingFollows) {
    piped_keyboard k;
    k.type("\x1b");
    EXPECT_EQ(k.read_key(), 0x011B);
    k.type("\x1bp");  // ESC as a prefix: Alt-P
    EXPECT_EQ(k.read_key(), 0x1900);
}

TEST(TerminalKeyboard, EachKeyKeepsTheBytesTypedForIt) {
    piped_keyboard k;
    k.type("\x1bOA" "a");
    EXPECT_EQ(k.read_key(), 0x4800);
    EXPECT_EQ(k.read_key(), 0x1E61);
    host::terminal_key key;
    ASSERT_TRUE(k.keys->take_typed(0x4800, key));
    EXPECT_EQ(std::string(key.bytes, key.length), "\x1bOA");
    EXPECT_FALSE(k.keys->take_typed(0x4800, key));  // taken already
    ASSERT_TRUE(k.keys->take_typed(0x1E61, key));
    EXPECT_EQ(std::string(key.bytes, key.length), "a");

    // A key the program kept to itself is skipped when a later one is taken.
    k.type("p" "b");
    EXPECT_EQ(k.read_key(), 0x1900);
    EXPECT_EQ(k.read_key(), 0x3062);
    ASSERT_TRUE(k.keys->take_typed(0x3062, key));
    EXPECT_EQ(std::string(key.bytes, key.length), "b");
    EXPECT_FALSE(k.keys->take_typed(0x1900, key));
}

TEST(TerminalKeyboard, OnlyTheNewestTypedKeysAreKept) {
    piped_keyboard k;
    k.type("1" + std::string(host::TYPED_KEYS_MAX, 'a'));
    for (size_t i = 0; i <= host::TYPED_KEYS_MAX; ++i) k.read_key();
    host::terminal_key key;
    EXPECT_FALSE(k.keys->take_typed(0x0231, key));  // pushed out by the last 'a'
    size_t kept = 0;
    while (k.keys->take_typed(0x1E61, key)) ++kept;
    EXPECT_EQ(kept, host::TYPED_KEYS_MAX);
}

TEST(TerminalKeyboard, APasteLongerThanEveryBufferLosesNothing) {
    piped_keyboard k;
    std::string paste;
    for (int i = 0; i < 300; ++i) paste += char('a' + i % 26);
    k.type(paste);
    std::string read;
    for (size_t i = 0; i < paste.size(); ++i) read += char(k.read_key() & 0xFF);
    EXPECT_EQ(read, paste);
}

TEST(TerminalKeyboard, PollingMovesTypedKeysIntoTheRingWithoutWaiting) {
    piped_keyboard k;
    kel::regs r;
    r.ax = 0x0100;
    kel::int86(0x16, r);
    EXPECT_TRUE(r.zero);  // nothing typed yet, and no wait
    k.type("x");
    r.ax = 0x0100;
    kel::int86(0x16, r);
    EXPECT_FALSE(r.zero);
    EXPECT_EQ(r.ax, 0x2D78);
}

TEST(TerminalKeyboard, ALoneEscapeIsSettledForAProgramThatOnlyPolls) {
    piped_keyboard k;
    k.type("\x1b");
    kel::regs r;
    for (int tries = 0; tries < 200; ++tries) {  // up to 2 s, far past the pause
        r.ax = 0x0100;
        kel::int86(0x16, r);
        if (!r.zero) break;
        usleep(10 * 1000);
    }
    EXPECT_FALSE(r.zero);
    EXPECT_EQ(r.ax, 0x011B);
}

// Another input watched by the wait: each wake takes one byte of its pipe and
// counts; at wake `type_at` it types `late` on the keyboard.
struct busy_companion : host::wait_companion {
    int fds[2] = {-1, -1};
    piped_keyboard* keyboard = nullptr;
    int wakes = 0;
    int type_at = -1;
    std::string late;
    bool unnamed = false;
    busy_companion() { EXPECT_EQ(pipe(fds), 0); }
    ~busy_companion() override {
        close(fds[0]);
        close(fds[1]);
    }
    void before_wait(pc::machine&) override {}
    int watched_fd(pc::machine&, short& events) override {
        events = POLLIN;
        return fds[0];
    }
    void on_ready(pc::machine&, short) override {
        char byte;
        EXPECT_EQ(read(fds[0], &byte, 1), 1);
        if (++wakes == type_at) keyboard->type(late);
    }
    bool takes_unnamed_keys(pc::machine&) override { return unnamed; }
};

TEST(TerminalKeyboard, ACompanionWakingTheWaitDoesNotSettleAnEscapeEarly) {
    piped_keyboard k;
    busy_companion other;
    other.keyboard = &k;
    other.type_at = 3;  // a few wakes, far within the escape pause
    other.late = "p";
    ASSERT_EQ(write(other.fds[1], "xxxxx", 5), 5);
    k.keys->set_companion(&other);
    k.type("\x1b");
    EXPECT_EQ(k.read_key(), 0x1900);  // Alt-P, not ESC and then p
    EXPECT_GE(other.wakes, 3);
}

TEST(TerminalKeyboard, KeysThePcLacksGoToACompanionThatTakesThemAsWordZero) {
    for (bool unnamed : {false, true}) {
        SCOPED_TRACE(unnamed);
        piped_keyboard k;
        busy_companion other;
        other.unnamed = unnamed;
        k.keys->set_companion(&other);
        k.type("\xe2\x82\xac" "a");  // the euro sign, which code page 437 lacks
        host::terminal_key key;
        if (unnamed) {
            EXPECT_EQ(k.read_key(), 0x0000);
            ASSERT_TRUE(k.keys->take_typed(0x0000, key));
            EXPECT_EQ(std::string(key.bytes, key.length), "\xe2\x82\xac");
        }
        EXPECT_EQ(k.read_key(), 0x1E61);
    }
}

TEST(TerminalKeyboardDeathTest, AClosedTerminalEndsTheProgramWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            piped_keyboard k;
            k.hang_up();
            k.read_key();
        },
        testing::ExitedWithCode(1), "The terminal has closed");
}

}  // namespace
