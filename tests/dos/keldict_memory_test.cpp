// KELDICT.COM's stacks and near heap as DOSBox leaves them after the deepest paths a
// user can take: the start-up fills both stacks with a pattern, and a dump of the
// program's segment taken in the middle of a pop-up shows how far down each was
// ever written.  Both must keep bytes to spare, and the near heap must stay within
// what the build reserves for it (dos/keldict.ld).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <iostream>
#include <map>
#include <regex>

#include "dictapp/record_index.h"
#include "tests/dos/dosbox_session.h"
#include "tests/keldict/keldict_fixture.h"

namespace dos_test {
namespace {

using keldict_test::typed;

const uint8_t STACK_FILL = 0xA5;  // as dos/startup.asm fills the stacks
const uint32_t STACK_SPARE = 256;  // bytes of each stack that must never be reached

std::map<std::string, uint32_t> read_layout() {
    std::map<std::string, uint32_t> layout;
    std::ifstream in(KEL_DOS_LAYOUT);
    std::string name;
    uint32_t value;
    while (in >> name >> value) layout[name] = value;
    return layout;
}

// Bytes from `top` down to the lowest byte below it that is not the fill.
uint32_t depth(const std::string& memory, uint32_t bottom, uint32_t top) {
    uint32_t at = bottom;
    while (at < top && uint8_t(memory[at]) == STACK_FILL) ++at;
    return top - at;
}

uint16_t word_at(const std::string& memory, uint32_t at) {
    return uint16_t(uint8_t(memory[at]) | uint8_t(memory[at + 1]) << 8);
}

struct usage {
    uint32_t interrupt_stack, main_stack, near_heap;
};

usage usage_in(const std::string& memory, std::map<std::string, uint32_t>& layout) {
    usage u;
    u.interrupt_stack = depth(memory, layout["interrupt_stack_bottom"], layout["interrupt_stack_top"]);
    u.main_stack = depth(memory, layout["main_stack_bottom"], layout["main_stack_top"]);
    uint16_t blocks_top = word_at(memory, layout["heap_state"]);
    uint16_t packed_bottom = word_at(memory, layout["heap_state"] + 2);
    u.near_heap = (blocks_top - layout["heap_start"]) + (layout["heap_end"] - packed_bottom);
    return u;
}

// Every pop-up path: the list, F2's search, the word at the program's cursor taken
// with F3, help, moving the window and both colour menus, then the segment is dumped
// while the window is still open.
std::vector<uint16_t> deepest_paths() {
    const uint16_t F1 = 0x3B00, F2 = 0x3C00, F3 = 0x3D00, DOWN = 0x5000, LEFT = 0x4B00, UP = 0x4800;
    std::vector<uint16_t> keys = {keldict_test::ALT_P};
    for (uint16_t k : typed("chralie")) keys.push_back(k);
    for (uint16_t k : {F2, F3, keldict_test::RETURN, keldict_test::PGDN, F1, DOWN, DOWN, keldict_test::ESC,
                       keldict_test::ALT_S, F1, LEFT, keldict_test::ESC, F2, UP, keldict_test::ESC, F3, DOWN,
                       keldict_test::ESC, keldict_test::ESC, MARK_MEMORY, keldict_test::ESC})
        keys.push_back(k);
    return keys;
}

// The command line that takes the most of the near heap: as many words as the
// program keeps (the name and 31), as long as DOS lets the line be, the dictionary
// among them.
std::string longest_command_tail() {
    std::string tail = "/DABC";
    for (int word = 2; word < 32; ++word) tail += "/Q";
    while (tail.size() < 126) tail += "Q";
    return tail;
}

TEST(KeldictMemory, StacksKeepBytesToSpareAndTheNearHeapStaysWithinItsReserve) {
    const std::string missing = missing_dos_tools();
    if (!missing.empty()) GTEST_SKIP() << missing;
    std::map<std::string, uint32_t> layout = read_layout();
    ASSERT_TRUE(layout.count("heap_state")) << KEL_DOS_LAYOUT;

    dosbox_session box;
    box.write("ABC.DCT", keldict_test::dictionary_bytes({"ABLE", "BAKER", "CHARLIE", "DOG", "EASY"}));
    // Test mode first (the pop-up runs on main's stack, below the start-up's frames),
    // then resident under a program reading keys (entered through the interrupt stack).
    // READKEYS shows a word before its cursor for F3 to take.
    std::vector<uint16_t> script = deepest_paths();
    for (uint16_t k : typed("dgo")) script.push_back(k);
    for (uint16_t k : deepest_paths()) script.push_back(k);
    script.push_back(keldict_test::ESC);  // READKEYS ends
    box.feed_keys(script);
    box.run("KELDICT TEST /D ABC");
    box.run("KELDICT " + longest_command_tail());
    box.run("READKEYS");
    dosbox_result r = box.start();
    ASSERT_TRUE(r.finished) << r.output;
    ASSERT_EQ(r.memories.size(), 2u);

    const char* runs[] = {"test mode", "resident"};
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(r.memories[i].size(), 65536u);
        usage u = usage_in(r.memories[i], layout);
        uint32_t interrupt_size = layout["interrupt_stack_top"] - layout["interrupt_stack_bottom"];
        uint32_t main_size = layout["main_stack_top"] - layout["main_stack_bottom"];
        std::cout << runs[i] << ": interrupt stack " << u.interrupt_stack << " of " << interrupt_size
                  << " bytes, main stack " << u.main_stack << " of " << main_size << ", near heap " << u.near_heap
                  << " of " << layout["heap_needed"] << " reserved\n";
        EXPECT_LE(u.interrupt_stack + STACK_SPARE, interrupt_size) << runs[i];
        EXPECT_LE(u.main_stack + STACK_SPARE, main_size) << runs[i];
        EXPECT_LE(u.near_heap, layout["heap_needed"]) << runs[i];
        // The pop-up ran: main's stack and the heap were used.
        EXPECT_GT(u.main_stack, 0u) << runs[i];
        EXPECT_GT(u.near_heap, 0u) << runs[i];
    }
    // Resident, every key came through the interrupt stack.
    EXPECT_GT(usage_in(r.memories[1], layout).interrupt_stack, 0u);
}

// A dictionary that DOS can load but that leaves less than the 20,000 bytes above it
// that staying resident asks for: installation unhooks the keyboard again and ends
// with its message, and the program after it reads its keys as if nothing had been
// there.  The size comes from what DOSBox's MEM reports free, with the feeder in place.
// That is with NOXMS; in extended memory (DOSBox's XMS driver) the same file stays.
TEST(KeldictMemory, ADictionaryThatLeavesTooLittleMemoryToStayIsRefused) {
    const std::string missing = missing_dos_tools();
    if (!missing.empty()) GTEST_SKIP() << missing;
    uint32_t free_paragraphs = 0;
    {
        dosbox_session box;
        box.feed_keys({});
        box.run("mem > MEM.TXT");
        ASSERT_TRUE(box.start().finished);
        std::smatch m;
        std::string text = box.read("MEM.TXT");
        ASSERT_TRUE(std::regex_search(text, m, std::regex("([0-9]+) Kb free conventional"))) << text;
        free_paragraphs = uint32_t(std::stoul(m[1])) * 64;
    }
    // Half of the 1,250 paragraphs the keep check wants stays free; the segment of
    // the program itself is 4,096.
    const uint32_t word_bytes = (free_paragraphs - 4096 - 625) * 16;
    std::vector<std::string> words;
    for (uint32_t n = 0, bytes = 0; bytes + 16 <= word_bytes; ++n, bytes += 16) {
        std::string w = "w" + std::to_string(1000000000u + n);  // 11 letters, in order
        words.push_back(w + std::string(15 - w.size(), 'x'));
    }
    const std::string dictionary = keldict_test::dictionary_bytes(words);
    for (const bool noxms : {true, false}) {
        SCOPED_TRACE(noxms ? "NOXMS" : "in extended memory");
        dosbox_session box;
        box.write("LARGE.DCT", dictionary);
        std::vector<uint16_t> keys = typed("ok");
        keys.push_back(keldict_test::ESC);
        box.feed_keys(keys);
        box.run(std::string("KELDICT /D LARGE") + (noxms ? " NOXMS" : ""), "EXIT.TXT");
        box.run("READKEYS");
        box.snapshot("FINAL.BIN");
        dosbox_result r = box.start();
        ASSERT_TRUE(r.finished) << r.output;
        EXPECT_FALSE(reports_illegal_access(r.output)) << r.output;
        EXPECT_EQ(box.exit_code("EXIT.TXT"), noxms ? 1 : 0);
        std::string text;
        const std::string picture = box.read("FINAL.BIN");
        for (size_t i = 0; i + 1 < picture.size() && i < 4000; i += 2) text += picture[i];
        const bool refused = text.find("System cannot be installed - you may need more memory") != std::string::npos;
        EXPECT_EQ(refused, noxms) << text;
        EXPECT_NE(text.find("ok"), std::string::npos) << "READKEYS got its keys: " << text;
    }
}

// What stays resident, as the next program sees it: the largest free block before
// and after installation (FREEMEM.COM).  With the word area in extended memory the
// program's segment stays (the window into the area is in its near heap) and beside
// it the lookup's index, its table full for an area this large; with NOXMS, or with
// no XMS driver, the word area is kept in conventional memory beside the segment,
// paragraph for paragraph, and there is no index.
TEST(KeldictMemory, TheDefaultDictionaryInExtendedMemoryLeavesDosAllButEightyKilobytes) {
    const std::string missing = missing_dos_tools();
    if (!missing.empty()) GTEST_SKIP() << missing;
    if (!std::filesystem::exists(KEL_DEFAULT_DICTIONARY)) GTEST_SKIP() << "the default dictionary is not built";
    std::ifstream in(KEL_DEFAULT_DICTIONARY, std::ios::binary);
    std::string header(32, '\0');
    in.read(header.data(), 32);
    const uint32_t byte_size = uint32_t(std::stoul(header.substr(header.find('\0') + 1)));
    const uint32_t area_paragraphs = (byte_size + 3 + 15) / 16;
    ASSERT_GE((byte_size + 3) / kel::INDEX_MIN_SPACING, kel::INDEX_MAX_ENTRIES);
    const uint32_t index_paragraphs = kel::INDEX_MAX_ENTRIES * kel::INDEX_ENTRY_BYTES / 16;

    struct way {
        const char* name;
        bool xms;
        const char* options;
    };
    const way ways[] = {{"extended memory", true, ""}, {"NOXMS", true, "NOXMS"}, {"no XMS driver", false, ""}};
    uint32_t kept[3] = {};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(ways[i].name);
        dosbox_session box;
        box.xms = ways[i].xms;
        std::ifstream dictionary(KEL_DEFAULT_DICTIONARY, std::ios::binary);
        std::ostringstream bytes;
        bytes << dictionary.rdbuf();
        box.write("KELSMALL.DCT", bytes.str());
        box.run("FREEMEM > FREE0.TXT");
        box.run(std::string("KELDICT ") + ways[i].options + " > NUL", "EXIT.TXT");
        box.run("FREEMEM > FREE1.TXT");
        dosbox_result r = box.start();
        ASSERT_TRUE(r.finished) << r.output;
        ASSERT_EQ(box.exit_code("EXIT.TXT"), 0);
        const uint32_t before = uint32_t(std::stoul(box.read("FREE0.TXT")));
        const uint32_t after = uint32_t(std::stoul(box.read("FREE1.TXT")));
        kept[i] = before - after;
        std::cout << ways[i].name << ": " << kept[i] << " paragraphs resident (" << (kept[i] * 16 + 1023) / 1024
                  << " KB)\n";
    }
    EXPECT_LE(kept[0] * 16, 80u * 1024);
    EXPECT_EQ(kept[1] - area_paragraphs, kept[0] - index_paragraphs);
    EXPECT_EQ(kept[2], kept[1]);
}

// DOS does not give extended memory back when a program ends: KELDICT.COM must, on
// every way out but staying resident.  The XMS driver's free memory (FREEMEM X) after
// each failed installation is what it was before; the copy that stays keeps its block.
TEST(KeldictMemory, TheExtendedBlockGoesBackOnEveryFailedInstallationAndStaysWithTheResidentCopy) {
    const std::string missing = missing_dos_tools();
    if (!missing.empty()) GTEST_SKIP() << missing;
    std::vector<std::string> words;
    for (int i = 0; i < 20000; ++i) words.push_back("w" + std::to_string(100000 + i));
    const std::string dictionary = keldict_test::dictionary_bytes(words);  // 160 KB
    std::string corrupted = dictionary.substr(0, dictionary.size() / 2);
    dosbox_session box;
    box.write("WORDS.DCT", dictionary);
    box.write("SHORT.DCT", corrupted);
    box.feed_keys({keldict_test::ESC});
    box.run("FREEMEM X > XMS0.TXT");
    box.run("KELDICT /D SHORT > NUL", "EXIT1.TXT");   // corrupted
    box.run("FREEMEM X > XMS1.TXT");
    box.run("KELDICT TEST /D WORDS > NUL", "EXIT2.TXT");  // test mode, ended by ESC
    box.run("FREEMEM X > XMS2.TXT");
    box.run("KELDICT /D WORDS > NUL", "EXIT3.TXT");   // stays
    box.run("FREEMEM X > XMS3.TXT");
    box.run("KELDICT /D WORDS > NUL", "EXIT4.TXT");   // already installed
    box.run("FREEMEM X > XMS4.TXT");
    dosbox_result r = box.start();
    ASSERT_TRUE(r.finished) << r.output;
    EXPECT_FALSE(reports_illegal_access(r.output)) << r.output;
    EXPECT_EQ(box.exit_code("EXIT1.TXT"), 1);
    EXPECT_EQ(box.exit_code("EXIT2.TXT"), 0);
    EXPECT_EQ(box.exit_code("EXIT3.TXT"), 0);
    EXPECT_EQ(box.exit_code("EXIT4.TXT"), 1);
    uint32_t free_kb[5];
    for (int i = 0; i < 5; ++i) {
        const std::string text = box.read("XMS" + std::to_string(i) + ".TXT");
        ASSERT_FALSE(text.empty()) << "no XMS driver answered";
        free_kb[i] = uint32_t(std::stoul(text));
    }
    const uint32_t area_kb = uint32_t(dictionary.size() + 1023) / 1024;
    EXPECT_EQ(free_kb[1], free_kb[0]) << "after a corrupted dictionary";
    EXPECT_EQ(free_kb[2], free_kb[0]) << "after test mode";
    // DOSBox hands extended memory out in pages of 4 KB.
    EXPECT_GE(free_kb[0] - free_kb[3], area_kb) << "the resident copy's block";
    EXPECT_LT(free_kb[0] - free_kb[3], area_kb + 4) << "the resident copy's block";
    EXPECT_EQ(free_kb[4], free_kb[3]) << "after a second copy";
}

}  // namespace
}  // namespace dos_test
