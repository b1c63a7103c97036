// The PC look-alike of a cell as it is drawn: the glyph of its character, by the
// quick way for ASCII and the cell mapping's for the rest, and the attributes of the
// pen as libvterm's own calls leave it, read between any two changes.
#include "host/session/cell_look_alikes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace host {
namespace {

TEST(CellLookAlikes, AGlyphIsTheOneTheCellMappingGives) {
    const struct {
        uint32_t ch;
        int width;
        uint8_t glyph;
    } cases[] = {
        {'A', 1, 'A'},   {' ', 1, ' '},    {'~', 1, '~'},     {0, 1, ' '},  // a blank
        {0xE9, 1, 0x82}, {0x2500, 1, 0xC4}, {0x2019, 1, '\''}, {0x65E5, 2, GLYPH_STAND_IN},
    };
    for (const auto& c : cases) EXPECT_EQ(look_alike_glyph(c.ch, c.width), c.glyph) << std::hex << c.ch;
    // The quick way for ASCII goes no other way than the mapping, nor does anything else.
    for (uint32_t ch = 0; ch < 0x3000; ++ch) {
        VTermScreenCell cell{};
        cell.chars[0] = ch;
        cell.width = 1;
        ASSERT_EQ(look_alike_glyph(ch, 1), pc_glyph(cell)) << std::hex << ch;
    }
}

// libvterm's terminal state, whose pen changes go to a look-alike.
class pen_source {
public:
    pen_source() {
        vt_ = vterm_new(25, 80);
        state_ = vterm_obtain_state(vt_);
        static const VTermStateCallbacks callbacks = [] {
            VTermStateCallbacks c = {};
            c.setpenattr = [](VTermAttr attr, VTermValue* value, void* user) {
                static_cast<pen_look_alike*>(user)->set(attr, *value);
                return 1;
            };
            return c;
        }();
        vterm_state_set_callbacks(state_, &callbacks, &look);
        vterm_state_reset(state_, 1);
    }
    ~pen_source() { vterm_free(vt_); }
    void sgr(const std::string& parameters) {
        std::string bytes = "\x1b[" + parameters + "m";
        vterm_input_write(vt_, bytes.data(), bytes.size());
    }

    pen_look_alike look;

private:
    VTerm* vt_;
    VTermState* state_;
};

TEST(CellLookAlikes, ThePensAttributesFollowEveryChange) {
    struct step {
        const char* sgr;
        uint8_t color, mono;
    };
    const struct {
        const char* name;
        std::vector<step> steps;
    } cases[] = {
        {"colours, then bold added", {{"31;44", 0x14, 0x07}, {"1", 0x1C, 0x0F}, {"0", 0x07, 0x07}}},
        {"reverse, then underline under it", {{"7", 0x70, 0x70}, {"4", 0x70, 0x70}, {"27", 0x07, 0x01}}},
        {"blink and a 256-colour background", {{"5;48;5;21", 0x97, 0x87}, {"25", 0x17, 0x07}}},
        {"italic and strike show nothing on the PC", {{"3;9", 0x07, 0x07}}},
        {"the default colours back", {{"33;42", 0x26, 0x07}, {"39", 0x27, 0x07}, {"49", 0x07, 0x07}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pen_source source;
        EXPECT_EQ(source.look.color(), 0x07);
        EXPECT_EQ(source.look.mono(), 0x07);
        for (const step& s : c.steps) {
            source.sgr(s.sgr);
            char expected[32];
            std::snprintf(expected, sizeof expected, "%02X %02X", s.color, s.mono);
            char got[32];
            std::snprintf(got, sizeof got, "%02X %02X", source.look.color(), source.look.mono());
            EXPECT_EQ(std::string(got), expected) << "after " << s.sgr;
        }
    }
}

}  // namespace
}  // namespace host
