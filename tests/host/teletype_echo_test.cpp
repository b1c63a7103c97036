// BIOS teletype output as the plain text a user reads on standard output.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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

int64_t fake_now = 0;
int64_t fake_ms() { return fake_now; }

// A progress line rewritten many times in a moment goes out with the rest, in one
// write; on a slow load every rewrite that comes after a pause long enough to see is
// shown at once.  What reaches the terminal is the same bytes either way.
TEST(TeletypeEcho, ALineStartedOverIsShownWhenTheEyeCouldSeeIt) {
    const struct {
        int64_t step;  // ms between rewrites
        size_t flushes;
    } cases[] = {{0, 0}, {1, 0}, {39, 5}, {40, 9}, {500, 9}};  // each shows the line before it
    for (const auto& [step, flushes_expected] : cases) {
        SCOPED_TRACE("ms between rewrites: " + std::to_string(step));
        char* bytes = nullptr;
        size_t shown = 0;
        std::FILE* out = open_memstream(&bytes, &shown);  // `shown` follows each flush
        fake_now = 1000;
        host::teletype_echo echo(out, fake_ms);
        for (char c : std::string("Reading\r\n")) echo.put(uint8_t(c));
        size_t flushes = 0;
        size_t last = shown;
        for (int n = 1; n <= 10; ++n) {
            fake_now += step;
            for (char c : "\rWords --> " + std::to_string(n * 100)) echo.put(uint8_t(c));
            if (shown != last) ++flushes;
            last = shown;
        }
        EXPECT_EQ(flushes, flushes_expected);
        for (char c : std::string(" <-- Done\r\n")) echo.put(uint8_t(c));
        std::fclose(out);
        std::string text(bytes, shown);
        std::free(bytes);
        EXPECT_EQ(text.substr(0, 22), "Reading\n\rWords --> 100");
        EXPECT_EQ(text.substr(text.size() - 25), "\rWords --> 1000 <-- Done\n");
    }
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
