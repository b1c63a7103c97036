// The tables of a screen's pens and combining marks: a pen or a run of marks gets one
// index, however often it is drawn with, and every pen or run that differs in any part
// gets another, which gives it back whole; a full table draws further ones plain.
#include "host/session/cell_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

std::string sgr_of(const sgr_pen& pen) {
    std::string out;
    append_sgr(pen, out);
    return out;
}

// Pens that each differ from the plain pen, and from each other, in one part of it:
// every part the key is made of.
std::vector<sgr_pen> pens_apart() {
    std::vector<sgr_pen> pens;
    auto with = [&](auto change) {
        sgr_pen p;
        change(p);
        pens.push_back(p);
    };
    with([](sgr_pen& p) { p.flags = sgr_pen::BOLD; });
    with([](sgr_pen& p) { p.flags = sgr_pen::OVERLINE; });
    with([](sgr_pen& p) { p.underline = 3; });
    for (pen_colour sgr_pen::*colour : {&sgr_pen::foreground, &sgr_pen::background, &sgr_pen::underline_colour}) {
        with([&](sgr_pen& p) { p.*colour = {pen_colour::basic, {1, 0, 0}}; });
        with([&](sgr_pen& p) { p.*colour = {pen_colour::indexed, {1, 0, 0}}; });  // not the same as basic 1
        with([&](sgr_pen& p) { p.*colour = {pen_colour::direct, {1, 2, 3}}; });
        with([&](sgr_pen& p) { p.*colour = {pen_colour::direct, {1, 2, 4}}; });
    }
    return pens;
}

TEST(CellTables, APenHasOneIndexAndEveryPartTellsPensApart) {
    pen_table table;
    EXPECT_EQ(table[0], sgr_pen{});  // what a cell never drawn on has
    // The plain pen asked for is an entry of its own: a blank erased with it is not
    // one never drawn on.
    uint16_t plain = table.index(sgr_pen{});
    EXPECT_NE(plain, 0u);
    EXPECT_EQ(table[plain], sgr_pen{});
    std::vector<sgr_pen> pens = pens_apart();
    std::vector<uint16_t> indexes;
    for (const sgr_pen& pen : pens) indexes.push_back(table.index(pen));
    for (size_t i = 0; i < pens.size(); ++i) {
        SCOPED_TRACE(sgr_of(pens[i]));
        EXPECT_NE(indexes[i], 0u);
        EXPECT_NE(indexes[i], plain);
        EXPECT_EQ(table[indexes[i]], pens[i]);
        EXPECT_EQ(table.index(pens[i]), indexes[i]);  // asked again: the same
        for (size_t j = 0; j < i; ++j) EXPECT_NE(indexes[i], indexes[j]) << sgr_of(pens[j]);
    }
}

TEST(CellTables, AFullPenTableGivesThePlainPenForNewPens) {
    pen_table table;
    sgr_pen early;
    early.foreground = {pen_colour::direct, {0, 0, 7}};
    uint16_t early_index = table.index(early);
    // Direct colours enough to fill the table's 65,536 entries and go past them.
    uint16_t last = 0;
    for (uint32_t n = 0; n < 70000; ++n) {
        sgr_pen p;
        p.background = {pen_colour::direct, {uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)}};
        last = table.index(p);
    }
    EXPECT_EQ(last, 0u);
    EXPECT_EQ(table.index(early), early_index);  // those kept are still found
    EXPECT_EQ(table[early_index], early);
}

TEST(CellTables, CombiningMarksComeBackAfterTheirCharacter) {
    mark_table table;
    const uint32_t acute[] = {0x301};
    const uint32_t acute_grave[] = {0x301, 0x300};
    const uint32_t grave_acute[] = {0x300, 0x301};
    const uint32_t too_many[] = {0x301, 0x302, 0x303, 0x304, 0x305, 0x306, 0x307, 0x308};
    uint16_t one = table.index(acute, 1);
    uint16_t two = table.index(acute_grave, 2);
    uint16_t swapped = table.index(grave_acute, 2);
    EXPECT_NE(one, 0u);
    EXPECT_NE(one, two);
    EXPECT_NE(two, swapped);  // marks in another order are another run
    EXPECT_EQ(table.index(acute_grave, 2), two);

    const struct {
        const char* name;
        uint32_t ch;
        uint16_t index;
        std::vector<uint32_t> chars;
    } cases[] = {
        {"no marks", 'e', 0, {'e'}},
        {"one", 'e', one, {'e', 0x301}},
        {"two in their order", 'a', two, {'a', 0x301, 0x300}},
        {"a blank has no characters, whatever the index", 0, two, {}},
        {"more than a cell holds: as many as it holds", 'o', table.index(too_many, 8),
         {'o', 0x301, 0x302, 0x303, 0x304, 0x305}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t chars[CELL_CHARS_MAX] = {};
        size_t n = table.chars(c.ch, c.index, chars);
        EXPECT_EQ(std::vector<uint32_t>(chars, chars + n), c.chars);
    }
}

}  // namespace
}  // namespace host
