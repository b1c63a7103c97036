// KELDICT.COM in DOSBox against keldict on the emulated PC: the same key scripts on
// both give the same screens, characters and attributes byte for byte, and the same
// exit codes.  Each script also names a text its screens must show, so that two
// equally wrong screens cannot pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "dictapp/keldict_main.h"
#include "platform/pc_services.h"
#include "resident/installation.h"
#include "tests/dos/dosbox_session.h"
#include "tests/dos/feeder_screen.h"
#include "tests/keldict/keldict_fixture.h"

namespace dos_test {
namespace {

using keldict_test::typed;

const uint16_t ALT_P = keldict_test::ALT_P;
const uint16_t ALT_E = keldict_test::ALT_E;
const uint16_t ALT_S = keldict_test::ALT_S;
const uint16_t ESC = keldict_test::ESC;
const uint16_t RETURN = keldict_test::RETURN;
const uint16_t SPACE = 0x3920;
const uint16_t F1 = 0x3B00;
const uint16_t F2 = 0x3C00;
const uint16_t F3 = 0x3D00;
const uint16_t ALT_R = 0x1300;
const uint16_t UP = 0x4800;
const uint16_t DOWN = 0x5000;
const uint16_t LEFT = 0x4B00;
const uint16_t RIGHT = 0x4D00;
const uint16_t END = 0x4F00;
const uint16_t S = MARK_SCREEN;
const uint16_t V = MARK_VIDEO;

const std::vector<std::string> WORDS = {"ABLE", "BAKER", "CHARLIE", "DOG", "EASY", "EASEL", "FOX"};

// The program run after keldict: READKEYS, READKEYS E, READKEYS G or READKEYS P.
enum class underneath { nothing, key_reader, enhanced_key_reader, graphics_reader, paged_reader };

struct scenario {
    const char* name;  // the test's
    const char* machine;  // DOSBox's machine= setting
    std::string options;  // keldict's command line
    underneath under;
    std::vector<uint16_t> keys;  // S where the screens are compared, V where every page is
    // Texts that must stand on a screen: 1 = the first S, 0 = the last screen.
    std::vector<std::pair<int, std::string>> shows;
    bool second_copy = false;
    uint8_t dos_major = 0;  // DOS reports this version (with minor 10); 0: DOSBox's own
    std::vector<int> exit_codes = {};  // each copy's, when the script says
    bool xms = true;  // an XMS driver (DOSBox's default; on the emulated PC, its own)
    int memsize_mb = 16;  // the machine's memory: 1 MB and extended memory above it
    // The pages not on show stay as the first V found them, and the last V finds
    // every page as the first did.
    bool pages_kept = false;
};

void PrintTo(const scenario& s, std::ostream* out) { *out << s.name; }

std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const scenario SCENARIOS[] = {
    {"TestMode", "svga_s3", "TEST /D ABC", underneath::nothing,
     std::vector<uint16_t>{S, ALT_P, S} + typed("dog") + std::vector<uint16_t>{S, RETURN, S, DOWN, DOWN, S, ESC},
     {{1, "Kelvane Dictionary installed"}, {2, "Kelvane Dictionary"}, {3, ">dog"}, {4, "easel"}}},
    // F2 puts the nearest spelling in the list; Alt-E types the word the list shows.
    {"PopUpOverAProgramTypesTheNearestWordWithAltE", "svga_s3", "/D ABC", underneath::key_reader,
     typed("ab") + std::vector<uint16_t>{S, ALT_P, S} + typed("chralie") + std::vector<uint16_t>{F2, S, ALT_E, S} +
         typed("x") + std::vector<uint16_t>{RETURN, S, ALT_P, S, ESC, S, ESC},
     {{2, "Kelvane Dictionary"}, {4, "abcharlie"}, {0, "abcharliex"}}},
    {"HelpPages", "svga_s3", "TEST /D ABC", underneath::nothing,
     std::vector<uint16_t>{ALT_P, F1, S, DOWN, S, DOWN, S, UP, S, ESC, S, ESC}, {{1, "Help"}}},
    {"MovingTheWindowAndChangingColours", "svga_s3", "TEST /D ABC", underneath::nothing,
     std::vector<uint16_t>{ALT_P, ALT_S, S, F1, S, LEFT, LEFT, DOWN, S, END, S, ESC, S, F2, S, UP, RIGHT, S, ESC,
                           F3, DOWN, LEFT, S, ESC, ESC, S} +
         typed("ea") + std::vector<uint16_t>{S, ESC},
     {{7, "Kelvane Dictionary"}}},
    {"Monochrome", "hercules", "TEST /D ABC", underneath::nothing,
     std::vector<uint16_t>{S, ALT_P, S} + typed("ba") + std::vector<uint16_t>{S, F1, S, ESC, S, ESC},
     {{3, ">ba"}}},
    {"BiosMode", "svga_s3", "TEST BIOS /D ABC", underneath::nothing,
     std::vector<uint16_t>{ALT_P, S} + typed("fo") + std::vector<uint16_t>{S, F1, S, ESC, ALT_S, F2, UP, S, ESC, ESC, S, ESC},
     {{2, ">fo"}}},
    {"GraphicsOverAGraphicsMode", "svga_s3", "GRAPHICS /D ABC", underneath::graphics_reader,
     std::vector<uint16_t>{S, ALT_P, S} + typed("do") + std::vector<uint16_t>{S, ESC, S, ESC}, {{2, "Kelvane Dictionary"}}},
    // READKEYS E reads with 10h and shows in capitals the keys 11h found waiting:
    // Alt-E's word after its first letter.
    {"PopUpOverAProgramReadingWithTheEnhancedFunctions", "svga_s3", "/D ABC", underneath::enhanced_key_reader,
     typed("ab") + std::vector<uint16_t>{ALT_P, S} + typed("chralie") + std::vector<uint16_t>{F2, ALT_E, S} +
         typed("x") + std::vector<uint16_t>{RETURN, S, ALT_P, S, ESC, ESC},
     {{1, "F1 for Help"}, {2, "abcHARLIE"}, {3, "abcHARLIEx"}, {4, ">chralie"}}},
    {"ASecondCopySaysItIsInstalledAlready", "svga_s3", "/D ABC", underneath::key_reader,
     std::vector<uint16_t>{S, ALT_P, S, ESC, ESC}, {{0, "Kelvane Dictionary is already installed"}}, true, 0, {0, 1}},
    // The default dictionary resident leaves too little memory to load it again, so
    // the second copy learns it is installed where its word area is refused.  The
    // first copy still pops up over the program after it.
    {"ASecondCopyWithTheDefaultDictionarySaysItIsInstalledAlready", "svga_s3", "", underneath::key_reader,
     std::vector<uint16_t>{S, ALT_P} + typed("dictionery") + std::vector<uint16_t>{F2, S, ESC, ESC},
     {{1, "Kelvane Dictionary is already installed"}, {2, "dictionary"}}, true, 0, {0, 1}},
    // The word area spans several segments: positions past 64 KB go through the
    // segment arithmetic of the huge block.
    {"ADictionaryLargerThanASegment", "svga_s3", "TEST /D BIG", underneath::nothing,
     std::vector<uint16_t>{ALT_P} + typed("rsx") + std::vector<uint16_t>{RETURN, S, keldict_test::PGDN, S, END, S} +
         typed("zzywrd") + std::vector<uint16_t>{F2, S, ESC},
     {{1, ">rsx"}, {1, "rsxword"}, {4, "zzyword"}}},
    {"NoDictionaryFile", "svga_s3", "TEST /D NOSUCH", underneath::nothing, {}, {{0, "File NOSUCH.DCT not found"}}},
    {"ADamagedDictionary", "svga_s3", "/D BAD", underneath::nothing, {}, {{0, "Bad word count"}}},
    {"AShortDictionary", "svga_s3", "/D SHORT", underneath::nothing, {}, {{0, "Dictionary has been corrupted"}}},
    {"GraphicsInBiosMode", "svga_s3", "GRAPHICS BIOS /D ABC", underneath::nothing, {},
     {{0, "The GRAPHICS option is not available in BIOS mode"}}},
    {"DosOlderThanTwo", "svga_s3", "TEST /D ABC", underneath::nothing, {},
     {{0, "Kelvane Dictionary needs DOS 2.0 or greater to run"}}, false, 1},
    // Without extended memory, or told to keep out of it, the word area lies in
    // conventional memory as it always did, and everything shows the same.
    {"TestModeWithoutXms", "svga_s3", "TEST /D ABC", underneath::nothing,
     std::vector<uint16_t>{S, ALT_P, S} + typed("dog") + std::vector<uint16_t>{S, RETURN, S, DOWN, DOWN, S, F1, S, ESC, ESC},
     {{1, "Kelvane Dictionary installed"}, {3, ">dog"}, {4, "easel"}, {5, "Help"}}, false, 0, {}, false},
    {"PopUpOverAProgramWithNoxms", "svga_s3", "/D ABC NOXMS", underneath::key_reader,
     typed("ab") + std::vector<uint16_t>{S, ALT_P, S} + typed("chralie") + std::vector<uint16_t>{F2, S, ALT_E, S} +
         typed("x") + std::vector<uint16_t>{RETURN, S, F1, S, ESC, ESC, S, ESC},
     {{2, "Kelvane Dictionary"}, {4, "abcharlie"}, {0, "abcharliex"}}},
    {"TheDefaultDictionaryWithoutXms", "svga_s3", "TEST", underneath::nothing,
     std::vector<uint16_t>{ALT_P} + typed("dictionery") + std::vector<uint16_t>{RETURN, S, F2, S, ESC},
     {{1, ">dictionery"}, {2, "dictionary"}}, false, 0, {}, false},
    // Word lists larger than conventional memory load into extended memory; without
    // it they are refused as before.
    {"ALargeWordListInExtendedMemory", "svga_s3", "TEST /D LARGE", underneath::nothing,
     std::vector<uint16_t>{ALT_P} + typed("recieve") + std::vector<uint16_t>{RETURN, S, F2, S, END, S, ESC},
     {{1, ">recieve"}, {2, "receive"}}},
    {"ALargeWordListWithNoxms", "svga_s3", "TEST /D LARGE NOXMS", underneath::nothing, {},
     {{0, "Not enough memory to load dictionary"}}},
    {"ALargeWordListWithoutXms", "svga_s3", "/D LARGE", underneath::nothing, {},
     {{0, "Not enough memory to load dictionary"}}, false, 0, {}, false},
    {"TheLargestWordListWithTooLittleExtendedMemory", "svga_s3", "/D INSANE", underneath::nothing, {},
     {{0, "Not enough memory to load dictionary"}}, false, 0, {}, true, 2},
    {"TheLargestWordListInExtendedMemory", "svga_s3", "/D INSANE", underneath::key_reader,
     std::vector<uint16_t>{ALT_P} + typed("seperate") + std::vector<uint16_t>{RETURN, S, F2, S, ALT_E, S, ESC},
     {{1, ">seperate"}, {2, "separate"}, {0, "separate"}}},
    // F3 takes the word READKEYS shows before its cursor, the space after it too;
    // Alt-R erases them (READKEYS shows a Backspace as erasing) and types the word
    // and the space.  The second word stands in the window's columns, below it.
    {"F3TakesTheWordBeforeTheProgramsCursorAndAltRReplacesIt", "svga_s3", "/D ABC", underneath::key_reader,
     typed("ab") + std::vector<uint16_t>{SPACE} + typed("chralie") + std::vector<uint16_t>{SPACE, ALT_P, F3, S, ALT_R, S} +
         typed("x") + std::vector<uint16_t>{RETURN} + typed(std::string(56, 'x')) + std::vector<uint16_t>{SPACE} +
         typed("esay") + std::vector<uint16_t>{ALT_P, S, F3, S, ALT_R, S, ESC},
     {{1, ">chralie"}, {1, "charlie"}, {2, "|ab charlie\n"}, {4, ">esay"}, {4, "easy"}, {5, "x easy\n"},
      {0, "|ab charlie x\n"}}},
    {"F3OverAGraphicsModeTakesNothing", "svga_s3", "GRAPHICS /D ABC", underneath::graphics_reader,
     std::vector<uint16_t>{ALT_P} + typed("do") + std::vector<uint16_t>{F3, S, ALT_R, S, ESC}, {{1, ">do"}}},
    // A program on page 1 of mode 3: the window, a lookup, the help, the screen-control
    // menu and a move show on page 1, and ESC gives every page back.
    {"PopUpOverAProgramOnPageOne", "svga_s3", "/D ABC", underneath::paged_reader,
     typed("ab") + std::vector<uint16_t>{V, S, ALT_P, V, S} + typed("do") +
         std::vector<uint16_t>{RETURN, V, S, F1, V, S, ESC, ALT_S, V, S, F1, LEFT, V, S, ESC, ESC, ESC, V, S, ESC},
     {{2, "Kelvane Dictionary"}, {3, ">do"}, {4, "Help Screen"}, {5, "F1 - Move Window"}, {6, "Move Window ->"},
      {7, "ab"}},
     false, 0, {0}, true, 16, true},
};

// Every three-letter start before "word", in order: 17,576 words, 140 KB.
std::vector<std::string> big_word_list() {
    std::vector<std::string> words;
    for (char a = 'a'; a <= 'z'; ++a)
        for (char b = 'a'; b <= 'z'; ++b)
            for (char c = 'a'; c <= 'z'; ++c) words.push_back(std::string{a, b, c} + "word");
    return words;
}

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The dictionaries the build made of the larger Debian word lists, by the name a
// script gives them (a path is empty where the list is not installed).
std::vector<std::pair<std::string, std::string>> word_list_dictionaries() {
    return {{"LARGE", KEL_LARGE_DICTIONARY}, {"INSANE", KEL_INSANE_DICTIONARY}};
}

// A script with no /D loads the default dictionary the build made.
bool uses_default_dictionary(const scenario& s) { return s.options.find("/D") == std::string::npos; }

// The dictionary files every run finds beside the program, and KELSMALL.DCT for the
// runs that load it.
std::vector<std::pair<std::string, std::string>> dictionary_files(const scenario& s) {
    std::string whole = keldict_test::dictionary_bytes(WORDS);
    std::vector<std::pair<std::string, std::string>> files = {
        {"ABC.DCT", whole},
        {"BAD.DCT", std::string("0\0" "5\0" "ABLE\0", 9)},
        {"SHORT.DCT", whole.substr(0, 20)},
        {"BIG.DCT", keldict_test::dictionary_bytes(big_word_list())}};
    if (uses_default_dictionary(s)) files.emplace_back("KELSMALL.DCT", file_bytes(KEL_DEFAULT_DICTIONARY));
    for (const auto& [name, path] : word_list_dictionaries())
        if (s.options.find("/D " + name) != std::string::npos) files.emplace_back(name + ".DCT", file_bytes(path));
    return files;
}

std::vector<std::string> words_of(const std::string& options) {
    std::istringstream in(options);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

struct outcome {
    std::vector<std::string> screens;
    std::vector<std::string> videos;
    std::string final_screen;
    std::vector<int> exit_codes;
};

// ---------------------------------------------------------------- DOSBox

outcome in_dosbox(const scenario& s, dosbox_result& raw) {
    dosbox_session box(s.machine);
    box.xms = s.xms;
    box.memsize_mb = s.memsize_mb;
    for (const auto& [name, bytes] : dictionary_files(s)) box.write(name, bytes);
    if (s.dos_major != 0) box.run("ver set " + std::to_string(s.dos_major) + " 10");
    box.feed_keys(s.keys);
    box.run("KELDICT " + s.options, "EXIT1.TXT");
    if (s.second_copy) box.run("KELDICT " + s.options, "EXIT2.TXT");
    if (s.under == underneath::key_reader) box.run("READKEYS");
    if (s.under == underneath::enhanced_key_reader) box.run("READKEYS E");
    if (s.under == underneath::graphics_reader) box.run("READKEYS G");
    if (s.under == underneath::paged_reader) box.run("READKEYS P");
    box.snapshot("FINAL.BIN");
    raw = box.start();
    outcome o;
    o.screens = raw.screens;
    o.videos = raw.videos;
    o.final_screen = box.exists("FINAL.BIN") ? box.read("FINAL.BIN") : "";
    o.exit_codes.push_back(box.exit_code("EXIT1.TXT"));
    if (s.second_copy) o.exit_codes.push_back(box.exit_code("EXIT2.TXT"));
    return o;
}

// ---------------------------------------------------------------- the emulated PC

void set_mode(uint8_t mode) {
    kel::regs r;
    r.ax = mode;
    kel::int86(kel::VIDEO_SERVICE, r);
}

void teletype(uint8_t c) {
    kel::regs r;
    r.set_ah(kel::VIDEO_GET_MODE);
    kel::int86(kel::VIDEO_SERVICE, r);
    r.set_ah(kel::VIDEO_TELETYPE);
    r.set_al(c);
    r.set_bl(0);
    kel::int86(kel::VIDEO_SERVICE, r);
}

void show(uint8_t c) {
    if (c == 8) teletype(8), teletype(' ');
    if (c == 13) teletype(13), c = 10;
    teletype(c);
}

// What READKEYS does, as the program that runs after keldict.
void read_keys(keldict_test::keldict_pc& pc, underneath under) {
    const bool graphics = under == underneath::graphics_reader;
    const bool enhanced = under == underneath::enhanced_key_reader;
    if (graphics) {
        set_mode(4);
        for (uint32_t off = 0; off < 0x4000; ++off) kel::poke_byte(0xB800, uint16_t(off), uint8_t(off));
    }
    if (under == underneath::paged_reader) {
        for (uint32_t off = 0; off < 0x8000; off += 2) {
            const uint32_t page = off >> 12;
            kel::poke_byte(0xB800, uint16_t(off), uint8_t('a' + ((off >> 1) + page) % 26));
            kel::poke_byte(0xB800, uint16_t(off + 1), uint8_t(page << 4 | 0x07));
        }
        kel::regs r;
        r.ax = 0x0501;
        kel::int86(kel::VIDEO_SERVICE, r);
    }
    for (;;) {
        uint8_t c = uint8_t(pc.read_key(enhanced ? kel::KEYBOARD_READ_ENHANCED : kel::KEYBOARD_READ));
        if (c == 27) return;
        if (graphics) continue;
        show(c);
        for (uint16_t waiting; enhanced && pc.key_ready(waiting, kel::KEYBOARD_CHECK_ENHANCED);) {
            uint16_t key_word = pc.read_key(kel::KEYBOARD_READ_ENHANCED);
            c = key_word == waiting ? uint8_t(key_word) : uint8_t('!');
            if (c == 27) return;
            if (c >= 'a' && c <= 'z') c = uint8_t(c - 'a' + 'A');
            show(c);
        }
    }
}

int run_second_copy(const scenario& s) {
    auto k = std::make_unique<kel::kernel_state>();
    auto dictionary = std::make_unique<kel::dict_app>();
    std::vector<std::string> words = words_of(s.options);
    std::vector<const char*> argv = {"keldict"};
    for (const std::string& w : words) argv.push_back(w.c_str());
    try {
        return kel::keldict_start(*k, *dictionary, int(argv.size()), argv.data(), kel::KERNEL_ID);
    } catch (const pc::program_end& end) {
        return end.exit_code;
    } catch (const pc::program_kept& kept) {
        return kept.exit_code;
    }
}

outcome on_emulated_pc(const scenario& s) {
    outcome o;
    keldict_test::keldict_pc pc;
    pc.m.settings().read_search_folders.push_back(pc.folder.path.string());
    pc.m.settings().extended_memory_kb = s.xms ? uint32_t(s.memsize_mb - 1) * 1024 : 0;
    for (const auto& [name, bytes] : dictionary_files(s)) pc.folder.write(name, bytes);
    if (s.dos_major != 0) {
        pc.m.settings().dos_major = s.dos_major;
        pc.m.settings().dos_minor = 10;
    }
    set_mode(std::string(s.machine) == "hercules" ? 7 : 3);  // as the key feeder starts
    std::vector<size_t> marks, video_marks;
    for (uint16_t w : s.keys) {
        if (w == MARK_SCREEN)
            marks.push_back(pc.host.keys.size());
        else if (w == MARK_VIDEO)
            video_marks.push_back(pc.host.keys.size());
        else
            pc.host.keys.push_back(w);
    }
    pc.host.before_key = [&](size_t i) {
        for (size_t m : marks)
            if (m == i) o.screens.push_back(feeder_screen(pc.m));
        for (size_t m : video_marks)
            if (m == i) o.videos.push_back(feeder_video(pc.m));
    };
    try {
        o.exit_codes.push_back(pc.run(words_of(s.options)).exit_code);
        if (s.second_copy) o.exit_codes.push_back(run_second_copy(s));
        if (s.under != underneath::nothing) read_keys(pc, s.under);
    } catch (const pc::keys_exhausted&) {
        ADD_FAILURE() << "the key script ran out on the emulated PC";
    }
    o.final_screen = feeder_screen(pc.m);
    return o;
}

// ---------------------------------------------------------------- the tests

class KeldictInDosbox : public testing::TestWithParam<scenario> {};

TEST_P(KeldictInDosbox, GivesTheEmulatedPCsScreensAndExitCodes) {
    const std::string missing = missing_dos_tools();
    if (!missing.empty()) GTEST_SKIP() << missing;
    const scenario& s = GetParam();
    if (uses_default_dictionary(s) && !std::filesystem::exists(KEL_DEFAULT_DICTIONARY))
        GTEST_SKIP() << "the default dictionary is not built (kelbuild is missing)";
    for (const auto& [name, path] : word_list_dictionaries())
        if (s.options.find("/D " + name) != std::string::npos && path.empty())
            GTEST_SKIP() << name << ".DCT is not built (its Debian word list is not installed)";
    dosbox_result raw;
    outcome dos = in_dosbox(s, raw);
    ASSERT_TRUE(raw.finished) << "DOSBox did not finish in time (a key script that ran out waits for ever)\n"
                              << raw.output;
    EXPECT_FALSE(reports_illegal_access(raw.output)) << raw.output;
    outcome emulated = on_emulated_pc(s);

    EXPECT_EQ(dos.exit_codes, emulated.exit_codes);
    if (!s.exit_codes.empty()) {
        EXPECT_EQ(dos.exit_codes, s.exit_codes);
    }
    ASSERT_EQ(dos.screens.size(), emulated.screens.size()) << "screens written";
    for (size_t i = 0; i < dos.screens.size(); ++i)
        EXPECT_EQ(screen_difference(dos.screens[i], emulated.screens[i]), "") << "screen " << i + 1;
    EXPECT_EQ(screen_difference(dos.final_screen, emulated.final_screen), "") << "the last screen";
    ASSERT_EQ(dos.videos.size(), emulated.videos.size()) << "video memory written";
    for (size_t i = 0; i < dos.videos.size(); ++i)
        EXPECT_TRUE(dos.videos[i] == emulated.videos[i]) << "video memory " << i + 1 << " differs";
    if (s.pages_kept) {
        ASSERT_GE(dos.videos.size(), 2u);
        const std::string& first = dos.videos.front();
        const size_t page_start = 0x1000, page_end = page_start + 4000;  // page 1, on show
        for (size_t v = 1; v < dos.videos.size(); ++v) {
            ASSERT_EQ(dos.videos[v].size(), first.size());
            EXPECT_EQ(dos.videos[v].substr(0, page_start), first.substr(0, page_start)) << "video memory " << v + 1;
            EXPECT_EQ(dos.videos[v].substr(page_end), first.substr(page_end)) << "video memory " << v + 1;
        }
        EXPECT_TRUE(dos.videos.back() == first) << "every page as it was after ESC";
    }

    for (const auto& [n, text] : s.shows) {
        const std::string& picture = n == 0 ? dos.final_screen : dos.screens.at(size_t(n - 1));
        EXPECT_NE(screen_text(picture).find(text), std::string::npos)
            << "screen " << n << " should show \"" << text << "\":\n"
            << screen_text(picture);
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, KeldictInDosbox, testing::ValuesIn(SCENARIOS),
                         [](const testing::TestParamInfo<scenario>& info) { return std::string(info.param.name); });

// DOSBox's own prompt reads the command line through INT 16h 10h: Alt-P opens the
// window over it and Alt-E types the word into the line, which the command then
// shows.  The emulated PC has no command prompt, so this runs in DOSBox alone.
TEST(KeldictAtDosboxsPrompt, AltPOpensTheWindowAndAltETypesTheWordIntoTheCommandLine) {
    const std::string missing = missing_dos_tools();
    if (!missing.empty()) GTEST_SKIP() << missing;
    dosbox_session box;
    box.write("ABC.DCT", keldict_test::dictionary_bytes(WORDS));
    box.feed_keys(typed("echo") + std::vector<uint16_t>{SPACE, ALT_P, S} + typed("chralie") +
                  std::vector<uint16_t>{F2, ALT_E, S, RETURN, S} + typed("exit") + std::vector<uint16_t>{RETURN});
    box.run("KELDICT /D ABC", "EXIT.TXT");
    box.run("command");  // a shell reading its commands from the keyboard, until EXIT
    dosbox_result r = box.start();
    ASSERT_TRUE(r.finished) << "the shell did not get its EXIT\n" << r.output;
    EXPECT_FALSE(reports_illegal_access(r.output)) << r.output;
    EXPECT_EQ(box.exit_code("EXIT.TXT"), 0);
    ASSERT_EQ(r.screens.size(), 3u);
    // The window's bottom line covers the prompt's row while it is open.
    const std::string shows[] = {"|F1 for Help", "|C:\\>echo charlie\n", "|C:\\>echo charlie\n|charlie\n"};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NE(screen_text(r.screens[i]).find(shows[i]), std::string::npos)
            << "screen " << i + 1 << " should show \"" << shows[i] << "\":\n" << screen_text(r.screens[i]);
    EXPECT_EQ(screen_text(r.screens[1]).find("F1 for Help"), std::string::npos) << "the window closed";
}

// At DOSBox's own prompt F3 takes the word just typed into the command line and
// Alt-R puts the chosen spelling in its place, which the command then shows.
TEST(KeldictAtDosboxsPrompt, F3TakesTheWordBeforeTheCursorAndAltRReplacesItInTheCommandLine) {
    const std::string missing = missing_dos_tools();
    if (!missing.empty()) GTEST_SKIP() << missing;
    dosbox_session box;
    box.write("ABC.DCT", keldict_test::dictionary_bytes(WORDS));
    box.feed_keys(typed("echo") + std::vector<uint16_t>{SPACE} + typed("chralie") +
                  std::vector<uint16_t>{ALT_P, F3, S, ALT_R, S, RETURN, S} + typed("exit") + std::vector<uint16_t>{RETURN});
    box.run("KELDICT /D ABC", "EXIT.TXT");
    box.run("command");
    dosbox_result r = box.start();
    ASSERT_TRUE(r.finished) << "the shell did not get its EXIT\n" << r.output;
    EXPECT_FALSE(reports_illegal_access(r.output)) << r.output;
    ASSERT_EQ(r.screens.size(), 3u);
    const std::string shows[] = {">chralie", "|C:\\>echo charlie\n", "|C:\\>echo charlie\n|charlie\n"};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NE(screen_text(r.screens[i]).find(shows[i]), std::string::npos)
            << "screen " << i + 1 << " should show \"" << shows[i] << "\":\n" << screen_text(r.screens[i]);
}

}  // namespace
}  // namespace dos_test
