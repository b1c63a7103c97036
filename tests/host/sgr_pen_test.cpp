// SGR read into a pen and written back: every rendition and colour kept in the form
// it was chosen, so that a terminal given the written form keeps the same cell.
#include "host/sgr_pen.h"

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

std::string after(const std::vector<std::string>& sequences) {
    sgr_pen pen;
    for (const std::string& s : sequences) {
        std::vector<control_parameter> p = parameters(s);
        apply_sgr(pen, p.data(), p.size());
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

}  // namespace
}  // namespace host
