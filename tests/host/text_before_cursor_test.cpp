// The text before the program's cursor on the model of its screen, as F3 reads it:
// program output in, the characters of the cursor's line up to the cursor out, over
// rows the line ran on across, at any terminal size and wherever the cursor stands.
#include "host/session/text_before_cursor.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

std::string before_cursor(child_screen& screen, int room) {
    uint8_t text[256];
    const int n = text_before_cursor(screen, text, room);
    return std::string(reinterpret_cast<const char*>(text), size_t(n));
}

TEST(TextBeforeCursor, TheCursorsLineUpToTheCursorFromTheModel) {
    const std::string ESC = "\x1b";
    const struct {
        const char* what;
        int rows, cols;
        std::string output;
        int room;
        std::string text;
    } cases[] = {
        {"a shell's line", 24, 80, "sign-on\r\nkel$ echo recieve", 80, "kel$ echo recieve"},
        {"only the cursor's line", 24, 80, "recieve\r\nkel$ ", 80, "kel$ "},
        {"the cursor inside the line", 24, 80, "echo recieve here" + ESC + "[13G", 80, "echo recieve"},
        {"a line that ran on over three rows", 24, 20, "kel$ echo aaaaaaaaaaaaaaaaaaaaaaa recieve", 80,
         "kel$ echo aaaaaaaaaaaaaaaaaaaaaaa recieve"},
        {"a full row that ends in a line end is not the cursor's line", 24, 20,
         "kel$ echo " + std::string(30, 'a') + "\r\nrecieve", 80, "recieve"},
        {"waiting to wrap after the last column", 24, 20, "kel$ echo 12 recieve", 80, "kel$ echo 12 recieve"},
        {"a wide character is one", 24, 80, "\xe6\x97\xa5\xe6\x9c\xac recieve", 80, "?? recieve"},
        {"typographic marks as their look-alikes", 24, 80, "don\xe2\x80\x99t and well\xe2\x80\x90known", 80,
         "don't and well-known"},
        {"the last characters of a long line", 60, 200, "echo " + std::string(150, 'x') + " recieve", 12,
         "xxxx recieve"},
        {"far from the view's corner, on a large terminal", 60, 200,
         ESC + "[2J" + ESC + "[3;5Hkel$ echo seperate", 80, "    kel$ echo seperate"},
        {"the alternate screen", 24, 80, "on the main screen" + ESC + "[?1049h" + ESC + "[5;1Hinsert recieve", 80,
         "insert recieve"},
        {"at the start of the first row", 24, 80, ESC + "[H", 80, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        child_screen screen(c.rows, c.cols);
        screen.write(c.output.data(), c.output.size());
        EXPECT_EQ(before_cursor(screen, c.room), c.text);
    }
}

}  // namespace
}  // namespace host
