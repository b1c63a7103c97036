// BIOS teletype output as the plain text a user reads on standard output.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/teletype_echo.h"
#include "host/terminal_host.h"
#include "pc/machine.h"
#include "platform/platform.h"

namespace {

std::string plain_text(const std::string& bytes) {
    std::FILE* out = std::tmpfile();
    host::teletype_echo echo(out);
    for (unsigned char c : bytes) echo.put(c);
    std::rewind(out);
    std::string text;
    int c;
    while ((c = std::fgetc(out)) != EOF) text += char(c);
    std::fclose(out);
    return text;
}

TEST(TeletypeEcho, ControlBytesBecomePlainTextAndGlyphsBecomeUtf8) {
    struct echo_case {
        std::string bytes;
        std::string text;
    };
    const echo_case cases[] = {
        {"Loaded.\r\n", "Loaded.\n"},
        {"\a\r", ""},
        // A line started over (a progress count) keeps its carriage return.
        {"\rWords --> 100\rWords --> 200 <-- Done\r\n\r\n", "\rWords --> 100\rWords --> 200 <-- Done\n\n"},
        {"ab\r\rc", "ab\r\rc"},
        {"ab\bc", "ab\bc"},
        {"\x01\xC9\xCD\xBB", "\u263A\u2554\u2550\u2557"},
        {std::string("\0", 1), " "},
        {"\xE1\xFF", "\u00DF\u00A0"},
    };
    for (const echo_case& c : cases) EXPECT_EQ(plain_text(c.bytes), c.text) << c.bytes;
}

// Without a full-screen display the terminal host writes every teletype character of
// its machine to standard output.
TEST(TeletypeEcho, TheTerminalHostWritesTeletypeOutputToStandardOutput) {
    host::terminal_host host("teletype_test");
    pc::machine m(host);
    pc::set_current(&m);
    testing::internal::CaptureStdout();
    for (char c : std::string("Sign-on\r\n\xC9")) {
        kel::regs r;
        r.set_ah(0x0E);
        r.set_al(uint8_t(c));
        kel::int86(0x10, r);
    }
    std::fflush(stdout);
    std::string seen = testing::internal::GetCapturedStdout();
    pc::set_current(nullptr);
    EXPECT_EQ(seen, "Sign-on\n\u2554");
}

}  // namespace
