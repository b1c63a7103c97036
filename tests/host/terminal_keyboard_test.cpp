// The real keyboard as the PC's keys, fed through a pipe: keys reach programs
// through the BIOS, a lone ESC is settled by the timeout, and each key carries the
// bytes that were typed for it through the BIOS ring.
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <string>

#include "host/display/terminal_keyboard.h"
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

TEST(TerminalKeyboard, EachKeyCarriesTheBytesTypedForIt) {
    piped_keyboard k;
    k.type("\x1bOA" "a");
    pc::typed_key key;
    EXPECT_EQ(k.read_key(), 0x4800);
    ASSERT_TRUE(k.m.take_typed_key(0x4800, key));
    EXPECT_EQ(std::string(key.bytes, key.length), "\x1bOA");
    EXPECT_FALSE(k.m.take_typed_key(0x4800, key));  // taken already
    EXPECT_EQ(k.read_key(), 0x1E61);
    // A word other than the key handed out (one a resident program put in its place)
    // has no typed bytes.
    EXPECT_FALSE(k.m.take_typed_key(0x3062, key));
    EXPECT_FALSE(k.m.take_typed_key(0x1E61, key));

    // A key put into the ring by a program carries nothing.
    k.m.push_key(0x1E61);
    EXPECT_EQ(k.read_key(), 0x1E61);
    EXPECT_FALSE(k.m.take_typed_key(0x1E61, key));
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
