// A word list far larger than conventional memory, on the emulated PC with its XMS
// driver: Debian's largest (american-english-insane, a 3.2 MB word area) loads, and
// Return and F2 find their words in it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/keldict/keldict_fixture.h"
#include "tests/support/screen_dump.h"

namespace keldict_test {
namespace {

const uint16_t F2 = 0x3C00;
const int CURRENT_ROW_ON_SCREEN = 8;  // the list's middle row, the window where it opens
const int LIST_COLUMN = 59;

std::string current_word(pc::machine& m) {
    std::string cells = pc::screen_cells_text(m, CURRENT_ROW_ON_SCREEN, LIST_COLUMN, 20);
    return cells.substr(0, cells.find(' '));
}

TEST(LargeWordList, TheLargestDebianListLoadsIntoExtendedMemoryAndIsLookedUp) {
    if (std::string(KEL_INSANE_DICTIONARY).empty()) GTEST_SKIP() << "wamerican-insane is not installed";
    std::ifstream in(KEL_INSANE_DICTIONARY, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    keldict_pc pc;
    const std::string path = pc.write_file("INSANE.DCT", bytes.str());
    pc.host.keys = {ALT_P};
    for (uint16_t k : typed("seperate")) pc.host.keys.push_back(k);
    pc.host.keys.push_back(RETURN);
    pc.host.keys.push_back(F2);
    pc.host.keys.push_back(PGDN);
    pc.host.keys.push_back(ESC);
    const size_t after_return = pc.host.keys.size() - 3, after_f2 = after_return + 1, after_pgdn = after_f2 + 1;
    std::string looked_up, suggested, paged;
    pc.host.before_key = [&](size_t i) {
        if (i == after_return) looked_up = current_word(pc.m);
        if (i == after_f2) suggested = current_word(pc.m);
        if (i == after_pgdn) paged = current_word(pc.m);
    };
    run_result r = pc.run({"TEST", "/D", path});
    EXPECT_EQ(r.how, run_result::returned);
    EXPECT_EQ(pc.host.next_key, pc.host.keys.size());
    EXPECT_EQ(looked_up, "sepg");  // the first word at or after the typed text in that list
    EXPECT_EQ(suggested, "separate");
    EXPECT_FALSE(paged.empty());
    EXPECT_NE(paged, suggested);
    EXPECT_LT(kel::program_paragraphs(), 0x1000) << "the word area was counted in conventional memory";
}

}  // namespace
}  // namespace keldict_test
