// Colours and attributes: the attribute fields, the monochrome mapping and the Morvo's
// reverse-video bit, the colour records of a pop-up and the colour menu's stepping and
// refusals.  None of it touches the screen, so a bare kernel state is enough.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "screen/colors.h"
#include "screen/screen_state.h"

namespace kel {
namespace {

// The zero padding and capitals matter where steps() compares these strings with its table, so
// 0x0F has to come out as "0F". Eight bytes are enough for the four digits of a 16-bit value such
// as 0xABCD and the terminator.
std::string hex(unsigned v) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", v);
    return text;
}

// A screen state and an application with the dictionary's colour records.
struct colors_fixture {
    screen_state s;
    popup_app app{};
    explicit colors_fixture(uint16_t mono = 0) {
        // In the ordinary layout these records are 0x1F and 0x0F: background in bits 4 to 6,
        // intensity in bit 3, foreground in bits 0 to 2.
        app.main_colors = color_rec{7, 1, 1};
        app.highlight_colors = color_rec{7, 0, 1};
        s.colors.mono_attrs = mono;
    }
    // Makes `attr` the current attribute through the setters, as a record would.
    void current(uint8_t attr) {
        // The setters put colours through the monochrome mapping, so an arbitrary `attr` arrives
        // unchanged only while mono_attrs is 0.
        set_fcolor(s, uint8_t(attr & 7));
        set_bcolor(s, uint8_t((attr >> 4) & 7));
        // This passes 8 rather than 1, and the next line passes 0x80; both setters take a nonzero
        // value as on.
        set_intense(s, attr & 8);
        set_blink(s, attr & 0x80);
    }
};

TEST(AttrFields, BitsGetAndSetAFieldByItsTopBitAndWidth) {
    struct bits_case {
        uint16_t value;
        uint8_t top, width;
        uint16_t x;
        uint16_t got, set;
    };
    // A field runs down from bit `top`, so its lowest bit is top - width + 1. In the first row
    // that is bits 7 to 4 of 0xABCD: reading gives 0xC, and storing 3 gives 0xAB3D with the other
    // twelve bits kept.
    const bits_case cases[] = {
        {0xABCD, 7, 4, 0x3, 0xC, 0xAB3D},
        {0xABCD, 15, 4, 0x12, 0xA, 0x2BCD},  // x is cut to the field's width
        {0x00FF, 3, 1, 0, 1, 0x00F7},
        {0x1234, 2, 3, 7, 4, 0x1237},
        {0x1234, 5, 0, 7, 0, 0x1234},        // width 0: no field
    };
    for (const bits_case& c : cases) {
        SCOPED_TRACE(hex(c.value) + " top " + std::to_string(c.top) + " width " + std::to_string(c.width));
        EXPECT_EQ(bits_get(c.value, c.top, c.width), c.got);
        EXPECT_EQ(bits_set(c.value, c.top, c.width, c.x), c.set);
    }
}

TEST(AttrFields, TheOrdinaryLayoutAndTheMorvosReverseVideoBit) {
    struct field_case {
        const char* machine;
        uint16_t morvo, bios_mode, mono;
        uint8_t attr;
        attr_field field;
        uint8_t x;
        uint8_t got, set;
    };
    // With morvo and mono set and bios_mode 0, bit 7 means reverse video and colours shrink to 0
    // or 7. Foreground 0 sets the bit (0x07 becomes 0x87) and foreground 5 clears it; background
    // works the other way round, so 3 sets it and 0 clears it. The last two rows change one
    // condition each and fall back to the ordinary layout, where background 3 gives 0x37.
    const field_case cases[] = {
        {"ordinary", 0, 0, 1, 0x9E, ATTR_FG, 3, 6, 0x9B},
        {"ordinary", 0, 0, 1, 0x9E, ATTR_INTENSITY, 0, 1, 0x96},
        {"ordinary", 0, 0, 1, 0x9E, ATTR_BG, 2, 1, 0xAE},
        {"ordinary", 0, 0, 1, 0x9E, ATTR_BLINK, 0, 1, 0x1E},
        {"Morvo", 1, 0, 1, 0x07, ATTR_FG, 0, 7, 0x87},
        {"Morvo", 1, 0, 1, 0x87, ATTR_FG, 5, 0, 0x07},
        {"Morvo", 1, 0, 1, 0x07, ATTR_BG, 3, 0, 0x87},
        {"Morvo", 1, 0, 1, 0x8F, ATTR_BG, 0, 7, 0x0F},
        {"Morvo", 1, 0, 1, 0x80, ATTR_INTENSITY, 1, 0, 0x88},
        {"Morvo", 1, 0, 1, 0x08, ATTR_BLINK, 1, 0, 0x88},  // blink shares bit 7
        {"Morvo through the BIOS", 1, 1, 1, 0x07, ATTR_FG, 0, 7, 0x00},
        {"Morvo in colour", 1, 0, 0, 0x07, ATTR_BG, 3, 0, 0x37},
    };
    for (const field_case& c : cases) {
        SCOPED_TRACE(std::string(c.machine) + " " + hex(c.attr) + " field " + std::to_string(c.field));
        // A new state for each row keeps one machine's settings from leaking into the next.
        screen_state s;
        s.settings.machine_morvo = c.morvo;
        s.settings.bios_mode = c.bios_mode;
        s.colors.mono_attrs = c.mono;
        EXPECT_EQ(attr_field_get(s, c.attr, c.field), c.got);
        EXPECT_EQ(attr_field_set(s, c.attr, c.field, c.x), c.set);
    }
}

TEST(CurrentAttribute, MonochromeMapsColoursToBlackOrWhite) {
    for (uint16_t mono : {0, 1}) {
        for (uint8_t color = 0; color < 8; ++color) {
            SCOPED_TRACE(std::to_string(mono) + " colour " + std::to_string(color));
            colors_fixture f(mono);
            // The split lies between 3 and 4: on monochrome, colours 0 to 3 become 0 and 4 to 7
            // become 7. In colour the number passes through unchanged.
            uint8_t want = mono ? (color <= 3 ? 0 : 7) : color;
            EXPECT_EQ(mono_color(f.s, color), want);
            set_fcolor(f.s, color);
            // The setter stores the mapped colour, not the one it was given, so the requested
            // colour can't be read back on monochrome.
            EXPECT_EQ(f.s.colors._fcolor, want);
            set_bcolor(f.s, color);
            EXPECT_EQ(f.s.colors._bcolor, want);
        }
    }
}

TEST(CurrentAttribute, IntensityAndBlinkAreFlags) {
    colors_fixture f;
    // Writing the attribute directly gives the flag setters known colour bits to preserve: 0x17
    // gains bit 3 and then bit 7 to become 0x9F, and clearing both brings 0x17 back.
    f.s.colors._vidattr = 0x17;
    // Neither 2 nor the -1 below is a plain 1, so storing the argument unnormalised would fail
    // here or spill into the colour bits.
    set_intense(f.s, 2);
    EXPECT_EQ(f.s.colors._intense, 1);
    set_blink(f.s, -1);
    EXPECT_EQ(f.s.colors._vidattr, 0x9F);
    set_intense(f.s, 0);
    set_blink(f.s, 0);
    EXPECT_EQ(f.s.colors._intense, 0);
    EXPECT_EQ(f.s.colors._vidattr, 0x17);
}

TEST(ColorRecords, ApplyColorsSetsTheAttributeAndOnMonochromeRewritesTheBackground) {
    struct apply_case {
        uint16_t mono;
        color_rec rec;
        uint8_t vidattr;
        color_rec after;
    };
    // On monochrome the background is chosen from the foreground, as its opposite, and not mapped
    // from the record's own value. In the last row foreground 2 counts as black, so background 1,
    // which would itself map to 0, becomes 7 and the attribute is 0x70. The record's foreground
    // stays 2; only its background is rewritten.
    const apply_case cases[] = {
        {0, {7, 1, 1}, 0x1F, {7, 1, 1}},
        {0, {7, 0, 1}, 0x0F, {7, 0, 1}},
        {0, {6, 0, 1}, 0x0E, {6, 0, 1}},
        {0, {7, 5, 0}, 0x57, {7, 5, 0}},
        {1, {7, 1, 1}, 0x0F, {7, 0, 1}},
        {1, {2, 1, 0}, 0x70, {2, 7, 0}},
    };
    for (const apply_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mono) + " {" + std::to_string(c.rec.fg) + ", " +
                     std::to_string(c.rec.bg) + ", " + std::to_string(c.rec.intensity) + "}");
        colors_fixture f(c.mono);
        f.s.colors._vidattr = 0xFF;  // blink on beforehand: it is always cleared
        // apply_colors may rewrite the record it is given, so it gets a copy and the table row
        // stays intact for the comparison.
        color_rec rec = c.rec;
        apply_colors(f.s, rec);
        EXPECT_EQ(f.s.colors._vidattr, c.vidattr);
        EXPECT_EQ(rec.fg, c.after.fg);
        EXPECT_EQ(rec.bg, c.after.bg);
        EXPECT_EQ(rec.intensity, c.after.intensity);
    }
}

TEST(ColorRecords, MainAndHighlightSelectTheRecordAndSayWhichIsInForce) {
    colors_fixture f;
    // Highlight goes first so that the main call after it has a set flag to clear and a different
    // attribute to replace.
    use_highlight_colors(f.s, &f.app);
    EXPECT_EQ(f.app.highlight_on, 1);
    EXPECT_EQ(f.s.colors._vidattr, 0x0F);
    use_main_colors(f.s, &f.app);
    EXPECT_EQ(f.app.highlight_on, 0);
    EXPECT_EQ(f.s.colors._vidattr, 0x1F);
}

TEST(ColorRecords, PrepareAppColorsNormalisesMonochromeAndSelectsAgain) {
    struct prepare_case {
        const char* name;
        uint16_t mono;
        color_rec main, highlight;
        uint16_t highlight_on;
        color_rec want_main, want_highlight;
        uint16_t want_highlight_on;
        uint8_t vidattr;
    };
    // On monochrome the two records end up as inverses of each other, each keeping its own
    // intensity. Main {2, 0, 1} counts as dark and becomes {0, 7, 1}, so highlight becomes {7, 0,
    // 0}; the selected main then gives 0x78, which is background 7, intensity and foreground 0. In
    // colour both records stay as they were and highlight_on decides which one is applied.
    const prepare_case cases[] = {
        {"colour, main", 0, {7, 1, 1}, {7, 0, 1}, 0, {7, 1, 1}, {7, 0, 1}, 0, 0x1F},
        {"colour, highlight", 0, {7, 1, 1}, {7, 0, 1}, 1, {7, 1, 1}, {7, 0, 1}, 1, 0x0F},
        {"mono, white main", 1, {7, 1, 1}, {7, 0, 1}, 0, {7, 0, 1}, {0, 7, 1}, 0, 0x0F},
        // Selecting main to normalise clears the highlight selection.
        {"mono, white main, highlight", 1, {7, 5, 1}, {6, 0, 0}, 1, {7, 0, 1}, {0, 7, 0}, 0, 0x0F},
        {"mono, dark main", 1, {2, 0, 1}, {7, 0, 0}, 0, {0, 7, 1}, {7, 0, 0}, 0, 0x78},
    };
    for (const prepare_case& c : cases) {
        SCOPED_TRACE(c.name);
        colors_fixture f(c.mono);
        f.app.main_colors = c.main;
        f.app.highlight_colors = c.highlight;
        // This is an input as well as a result: it has to be set before the call, which reads it
        // to choose the record to select again.
        f.app.highlight_on = c.highlight_on;
        prepare_app_colors(f.s, &f.app);
        EXPECT_EQ(f.app.highlight_on, c.want_highlight_on);
        EXPECT_EQ(f.s.colors._vidattr, c.vidattr);
        const color_rec* got[] = {&f.app.main_colors, &f.app.highlight_colors};
        const color_rec* want[] = {&c.want_main, &c.want_highlight};
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "main" : "highlight");
            EXPECT_EQ(got[i]->fg, want[i]->fg);
            EXPECT_EQ(got[i]->bg, want[i]->bg);
            EXPECT_EQ(got[i]->intensity, want[i]->intensity);
        }
    }
}

// Attributes that repeated steps land on, one per step_color call.
std::vector<std::string> steps(colors_fixture& f, uint8_t start, attr_field which, int16_t direction,
                               uint8_t other, int count) {
    // The start is set once and each step continues from the attribute the last one left, so an
    // early wrong step shifts the rest of the list.
    f.current(start);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        step_color(f.s, which, direction, other);
        out.push_back(hex(f.s.colors._vidattr));
    }
    return out;
}

TEST(StepColor, TheMenusStepsSkipWhatSamecolorRefuses) {
    typedef std::vector<std::string> attrs;
    struct step_case {
        const char* name;
        uint8_t start;
        attr_field which;
        int16_t direction;
        uint8_t other;
        attrs want;
    };
    // A foreground step runs through colour and intensity together. Going up, intensity flips on
    // passing from 0 to 1, so 40 leads to 49 and 48 to 41; going down it flips on passing from 0
    // to 7, so 40 leads to 4F. A background step wraps within 0 to 7 and leaves the rest alone:
    // under white, 67 skips the invisible 77 and lands on 07.
    const step_case cases[] = {
        // Main colours against the highlight record: dark grey on blue, then blue on blue
        // is invisible and green follows.
        {"main foreground up", 0x1F, ATTR_FG, +1, 0x0F, {"18", "12"}},
        // Highlight against main: background 1 would look like main.
        {"highlight background up", 0x0F, ATTR_BG, +1, 0x1F, {"2F"}},
        {"highlight background down", 0x0F, ATTR_BG, -1, 0x1F, {"7F", "6F", "5F", "4F", "3F", "2F", "0F"}},
        // All sixteen colour and intensity pairs on red, but red on red only when bright.
        {"foreground up on red", 0x41, ATTR_FG, +1, 0x00,
         {"42", "43", "45", "46", "47", "40", "49", "4A", "4B", "4C", "4D", "4E", "4F", "48", "41"}},
        {"foreground down on red", 0x41, ATTR_FG, -1, 0x00,
         {"40", "4F", "4E", "4D", "4C", "4B", "4A", "49", "48", "47", "46", "45", "43", "42", "41"}},
        {"background up under white", 0x07, ATTR_BG, +1, 0x1E, {"17", "27", "37", "47", "57", "67", "07"}},
    };
    for (const step_case& c : cases) {
        SCOPED_TRACE(c.name);
        colors_fixture f;
        // The expected list also sets the number of steps, so adding an entry to a row lengthens
        // its walk.
        EXPECT_EQ(steps(f, c.start, c.which, c.direction, c.other, int(c.want.size())), c.want);
    }
}

TEST(Samecolor, RefusesUnreadableOrLookalikeAttributes) {
    struct same_case {
        const char* rule;
        uint8_t current;
        uint8_t other;
        uint16_t refused;
    };
    // Intensity doesn't tell two blacks apart, nor two shades of one colour on black: 0x0A against
    // 0x02 is refused although bit 3 differs. It does count against the background, so 0x44 is
    // refused and 0x4C accepted.
    const same_case cases[] = {
        {"black on black", 0x08, 0x1F, 1},
        {"both black on one background", 0x38, 0x30, 1},
        {"black on another background than other's", 0x38, 0x20, 0},
        {"both one colour on black", 0x0A, 0x02, 1},
        {"one colour on black, other another colour", 0x0A, 0x03, 0},
        {"invisible: red on red", 0x44, 0x0F, 1},
        {"bright red on red", 0x4C, 0x0F, 0},
        {"the other record's attribute", 0x1F, 0x1F, 1},
        {"main against highlight", 0x1F, 0x0F, 0},
    };
    for (const same_case& c : cases) {
        SCOPED_TRACE(c.rule);
        colors_fixture f;
        f.current(c.current);
        // samecolor takes the current attribute from the state, so its answer means something only
        // if the setters produced exactly this value; a mismatch ends the test here.
        ASSERT_EQ(f.s.colors._vidattr, c.current);
        EXPECT_EQ(samecolor(f.s, c.other), c.refused);
    }
}

}  // namespace
}  // namespace kel
