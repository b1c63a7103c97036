// SGR read into a pen and written back: every rendition and colour kept in the form
// it was chosen, so that a terminal given the written form keeps the same cell.
#include "host/terminal/sgr_pen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

// "38:2::1:2:3;1" as the guard hands parameters on.
std::vector<control_parameter> parameters(const std::string& text) {
    std::vector<control_parameter> out;
    if (text.empty()) return out;
    out.push_back({});
    for (char c : text) {
        if (c == ';' || c == ':') {
            out.back().more = c == ':';
            out.push_back({});
        } else {
            out.back().value = out.back().value * 10 + uint32_t(c - '0');
            out.back().present = true;
        }
    }
    return out;
}

std::string after(const std::vector<std::string>& sequences, sgr_reading reading = sgr_reading::whole_rest) {
    sgr_pen pen;
    for (const std::string& s : sequences) {
        std::vector<control_parameter> p = parameters(s);
        apply_sgr(pen, p.data(), p.size(), reading);
    }
    std::string out;
    append_sgr(pen, out);
    return out.substr(2, out.size() - 3);  // between ESC [ and m
}

TEST(SgrPen, KeepsEveryRenditionInTheFormItWasChosen) {
    const struct {
        std::vector<std::string> in;
        const char* out;
    } cases[] = {
        {{"31"}, "0;31"},
        {{"38;5;1"}, "0;38;5;1"},  // not the same as 31 to a terminal that keeps 256 colours
        {{"91;104"}, "0;91;104"},
        {{"38;2;10;20;30"}, "0;38;2;10;20;30"},
        {{"38:2::10:20:30"}, "0;38;2;10;20;30"},
        {{"38:2:10:20:30"}, "0;38;2;10;20;30"},
        {{"48:5:17"}, "0;48;5;17"},
        {{"1;2;3;5;7;8;9;53"}, "0;1;2;3;5;7;8;9;53"},
        {{"6"}, "0;5"},  // rapid blink blinks
        {{"4"}, "0;4"},
        {{"4:3"}, "0;4:3"},
        {{"21"}, "0;4:2"},
        {{"4:3", "24"}, "0"},
        {{"1;2", "22"}, "0"},
        {{"58;5;9;4"}, "0;4;58;5;9"},
        {{"58:2::1:2:3"}, "0;58;2;1;2;3"},
        {{"1;31;0;4"}, "0;4"},
        {{"1;31", ""}, "0"},
        {{"31", "39;44", "49"}, "0"},
        {{"31", "38;5"}, "0;31"},   // a selection cut short changes nothing
        {{"3;23;7;27;9;29;8;28;5;25;53;55"}, "0"},
        {{"4:1:2;1"}, "0;1;4"},      // sub-parameters a style does not take are passed over
    };
    for (const auto& c : cases) {
        std::string in;
        for (const std::string& s : c.in) in += "[" + s + "]";
        SCOPED_TRACE(in);
        EXPECT_EQ(after(c.in), c.out);
    }
}

// Colour selections that are cut short, out of range or split by sub-parameters,
// as tmux 3.3a and xterm 379 showed them (capture-pane -e; xterm's printed screen):
// what is a colour, and what of the rest is read as renditions.
TEST(SgrPen, ReadsAColourSelectionAsTheTerminalDoes) {
    const struct {
        const char* in;
        const char* tmux;
        const char* xterm;
    } cases[] = {
        {"38;2;1", "0;1", "0;38;2;1;0;0"},  // tmux reads the 1 as bold; xterm the missing as 0
        {"38;2;1;2", "0;1;2", "0;38;2;1;2;0"},
        {"38;2", "0", "0;38;2;0;0;0"},
        {"38;5", "0", "0;38;5;0"},
        {"1;38;2;1;2", "0;1;2", "0;1;38;2;1;2;0"},
        {"48;2;1", "0;1", "0;48;2;1;0;0"},
        {"38;2;300;1;1", "0;1", "0"},          // out of range: xterm takes the three all the same
        {"38;2;1;2;300;1", "0;1;2", "0;1"},
        {"38;5;300;1", "0;1", "0;1"},
        {"38;7;1", "0;1", "0;1"},              // a palette neither knows takes its number
        {"38;2;;;;1", "0;1", "0;1"},           // empty arguments are no colour
        {"38;5;;1", "0;1", "0;1"},
        {"38;58:2::150:74:160", "0", "0"},      // the palette with sub-parameters is taken whole
        {"38;2;1;2:3", "0;1", "0;38;2;1;2;3"},   // tmux: 2:3 is no number; xterm reads it as two
        {"38;5;1:2;1", "0;1", "0;1;2;38;5;1"},   // xterm: the :2 left over is dim
        {"38;2;1;2;3:4;1", "0;1;2", "0;1;4;38;2;1;2;3"},
        {"38;2:1:2:3;1", "0;1", "0;1;38;2;1;2;3"},
        {"38;5:1;1", "0;1", "0;1;38;5;1"},
        {"38:2:1:2:3;1", "0;1;38;2;1;2;3", "0;1;38;2;1;2;3"},
        {"38:2::1:2:3:4;1", "0;1;38;2;1;2;3", "0;1;38;2;1;2;3"},
        {"38:2:1:2:3:4;1", "0;1;38;2;2;3;4", "0;1;38;2;2;3;4"},
        {"38:5:1:7;1", "0;1;38;5;1", "0;1;38;5;1"},
        {"38:2:1", "0", "0"},
        {"38:5", "0", "0"},
        {"38;5;1;2;38;2;1", "0;1;2;38;5;1", "0;2;38;2;1;0;0"},
        {"58;2;1;1", "0;1", "0;1;2"},          // xterm knows no underline colour
        {"58;5;9", "0;58;5;9", "0;5;9"},     // ... so the rest are renditions
        {"1:2", "0", "0;30"},                  // a rendition with sub-parameters
        {"4:3;1", "0;1;4:3", "0;1;30"},       // xterm 379 knows no underline styles
        {"4:1:2;1", "0;1", "0;1;30"},          // tmux takes a style only alone
        {"4:;3", "0;3", "0;3;30"},
        {"58:5:9;1", "0;1;58;5;9", "0;1;30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(after({c.in}, sgr_reading::tmux), c.tmux);
        EXPECT_EQ(after({c.in}, sgr_reading::xterm), c.xterm);
    }
}

}  // namespace
}  // namespace host
