// Installation of keldict on the emulated PC: the sign-on, the options, the machine,
// every failure with its text and exit code 1 with nothing hooked, a second copy, the
// resident size and test mode.
#include <gtest/gtest.h>

#include "common/dictionary_limits.h"
#include "dictapp/keldict_main.h"
#include "dictapp/record_index.h"
#include "platform/pc_services.h"
#include "resident/installation.h"
#include "tests/keldict/keldict_fixture.h"

namespace keldict_test {
namespace {

const std::vector<std::string> WORDS = {"ABLE", "BAKER", "CHARLIE"};

// The console text as a user reads it: CR LF as one line end.
std::string plain(const std::string& teletype) {
    std::string out;
    for (size_t i = 0; i < teletype.size(); ++i)
        if (!(teletype[i] == '\r' && i + 1 < teletype.size() && teletype[i + 1] == '\n')) out += teletype[i];
    return out;
}

const char SIGN_ON[] =
    "\nScrivlet's Dictionary\nVersion 1.02\nSerial Number KD-0010265\n\n"
    "Copyright (C) 2026 The Kelvane Project. All rights reserved.\n\n"
    "This program is proprietary software.  It is licensed, not sold, for\n"
    "use by the holder of this copy alone, and may not be copied, altered,\n"
    "reproduced or passed on, in whole or in part, except as the license\n"
    "allows or with the written permission of The Kelvane Project.\n\n";

// Paragraphs of conventional memory above the program's image, which its blocks may
// take, and a dictionary file of three words whose header asks for a word area of
// `byte_size` bytes: the loader takes the block the header names, so the file stays
// small whatever it asks for.
uint32_t conventional_room(const keldict_pc& pc) {
    return uint32_t(pc.m.settings().memory_kb) * 64 - pc::FIXED_PSP_SEG - pc.m.settings().program_paragraphs;
}

// A PC whose memory is conventional memory only, as before extended memory drivers.
pc::machine_settings without_xms() {
    pc::machine_settings s;
    s.extended_memory_kb = 0;
    return s;
}

// What the XMS driver has free, asked as a program asks.
uint32_t xms_free_kb() {
    kel::regs r;
    r.ax = kel::XMS_GET_ENTRY;
    kel::int86(kel::MULTIPLEX_SERVICE, r);
    const kel::far_addr entry{r.es, r.bx};
    r = kel::regs{};
    r.set_ah(kel::XMS_QUERY_FREE);
    kel::call_far(entry, r);
    return r.dx;
}

std::string write_sized_dictionary(keldict_pc& pc, uint32_t byte_size) {
    using namespace std::string_literals;
    return pc.write_file("SIZED.DCT", "3\0"s + std::to_string(byte_size) + "\0ABLE\0BAKER\0CHARLIE\0"s);
}

// Another copy of keldict started on the same machine after the first, with state of
// its own: what the first holds stays held.
struct another_copy {
    kel::kernel_state k;
    kel::dict_app dictionary;

    run_result run(const std::vector<std::string>& args) {
        std::vector<const char*> argv = {"keldict"};
        for (const std::string& a : args) argv.push_back(a.c_str());
        run_result r;
        try {
            r.exit_code = kel::keldict_start(k, dictionary, int(argv.size()), argv.data(), kel::KERNEL_ID);
        } catch (const pc::program_end& end) {
            r.how = run_result::ended;
            r.exit_code = end.exit_code;
        } catch (const pc::program_kept& kept) {
            r.how = run_result::kept;
            r.exit_code = kept.exit_code;
        }
        return r;
    }
};

TEST(Installation, SignOnLoadingAndAnnouncementInTheirOrderThenKeepProcess) {
    keldict_pc pc;
    std::string path = pc.write_dictionary("ABC.DCT", WORDS);
    const uint32_t vector_before = pc.keyboard_vector();
    run_result r = pc.run({"/d", path});
    ASSERT_EQ(r.how, run_result::kept) << plain(pc.host.teletype);
    EXPECT_EQ(r.exit_code, 0);
    std::string name = path;
    for (char& c : name) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
    EXPECT_EQ(plain(pc.host.teletype), std::string(SIGN_ON) + "Reading dictionary " + name +
                                           "\n\nDictionary contains 3 words\n\nReading words --> "
                                           "\rReading words --> 3 <-- Done\n\n"
                                           "Kelvane Dictionary installed\n\n"
                                           "Press Alt-P to activate the Scrivlet's Dictionary\n");
    EXPECT_NE(pc.keyboard_vector(), vector_before);  // INT 16h now goes through the kernel
}

TEST(Installation, OptionsSetTheSettingsInTheirFixedOrder) {
    struct option_case {
        std::vector<std::string> words;
        uint16_t bios_mode, display_choice, retrace_wait, graphics_option, mono_segment, color_segment;
    };
    const option_case cases[] = {
        {{}, 0, 0, 0, 0, 0xB000, 0xB800},
        {{"bios"}, 1, 0, 0, 0, 0xB000, 0xB800},
        {{"BIOS", "NOBIOS"}, 0, 0, 0, 0, 0xB000, 0xB800},
        {{"NOBIOS", "BIOS"}, 0, 0, 0, 0, 0xB000, 0xB800},
        {{"COLOR", "MONO"}, 0, 2, 0, 0, 0xB000, 0xB800},
        {{"MONO", "AUTO"}, 0, 1, 0, 0, 0xB000, 0xB800},
        {{"retrace"}, 0, 0, 1, 0, 0xB000, 0xB800},
        {{"GRAPHICS"}, 0, 0, 0, 1, 0xB000, 0xB800},
        {{"/MB800", "/C", "b000"}, 0, 0, 0, 0, 0xB800, 0xB000},
        {{"KEEP/Ma000"}, 0, 0, 0, 0, 0xA000, 0xB800},
        {{"/M", "0", "/CXYZ"}, 0, 0, 0, 0, 0xB000, 0xB800},
    };
    for (const option_case& c : cases) {
        std::string joined;
        for (const std::string& w : c.words) joined += w + " ";
        SCOPED_TRACE(joined);
        keldict_pc pc;
        std::vector<std::string> args = c.words;
        args.push_back("/D");
        args.push_back(pc.write_dictionary("ABC.DCT", WORDS));
        ASSERT_EQ(pc.run(args).how, run_result::kept) << plain(pc.host.teletype);
        const kel::install_settings& s = pc.k.settings;
        EXPECT_EQ(s.bios_mode, c.bios_mode);
        EXPECT_EQ(s.display_choice, c.display_choice);
        EXPECT_EQ(s.retrace_wait, c.retrace_wait);
        EXPECT_EQ(s.graphics_option, c.graphics_option);
        EXPECT_EQ(s.mono_segment, c.mono_segment);
        EXPECT_EQ(s.color_segment, c.color_segment);
        EXPECT_EQ(pc.k.screen.settings.bios_mode, c.bios_mode);  // the screen layer's copy
    }
}

TEST(Installation, FailuresSayWhyAndEndWithCode1WithNothingHooked) {
    struct failure_case {
        const char* name;
        std::vector<std::string> words;
        uint8_t dos_major;
        std::string rom_text;
        std::string text;  // the end of what the console shows
    };
    const failure_case cases[] = {
        {"DOS 1", {}, 1, "IBM", "\nKelvane Dictionary needs DOS 2.0 or greater to run\n"},
        {"DOS reporting 0", {}, 0, "IBM", "\nKelvane Dictionary needs DOS 2.0 or greater to run\n"},
        {"GRAPHICS after BIOS", {"BIOS", "GRAPHICS"}, 3, "IBM", "\nThe GRAPHICS option is not available in BIOS mode\n"},
        {"GRAPHICS before BIOS", {"GRAPHICS", "BIOS"}, 3, "IBM", "\nThe GRAPHICS option is not available in BIOS mode\n"},
        {"GRAPHICS on the Morvo 2000", {"GRAPHICS"}, 3, "MORVO 2000 BIOS",
         "\nThe GRAPHICS option is not available on the Morvo 2000\n"},
        {"GRAPHICS on the Morvo 2000 with NOBIOS", {"GRAPHICS", "NOBIOS"}, 3, "Morvo",
         "\nThe GRAPHICS option is not available on the Morvo 2000\n"},
    };
    for (const failure_case& c : cases) {
        SCOPED_TRACE(c.name);
        pc::machine_settings settings;
        settings.dos_major = c.dos_major;
        settings.rom_text = c.rom_text;
        keldict_pc pc(settings);
        std::vector<std::string> args = c.words;
        args.push_back("/D");
        args.push_back(pc.write_dictionary("ABC.DCT", WORDS));
        const uint32_t vector_before = pc.keyboard_vector();
        run_result r = pc.run(args);
        EXPECT_EQ(r.how, run_result::ended);
        EXPECT_EQ(r.exit_code, 1);
        std::string shown = plain(pc.host.teletype);
        ASSERT_GE(shown.size(), c.text.size()) << shown;
        EXPECT_EQ(shown.substr(shown.size() - c.text.size()), c.text);
        EXPECT_EQ(pc.keyboard_vector(), vector_before);
    }
}

TEST(Installation, TheMachineIsKnownByItsRomTextAnywhereInTheFirst128Bytes) {
    struct rom_case {
        std::string rom_text;
        uint16_t morvo, tandon;
    };
    const rom_case cases[] = {
        {"IBM COMPATIBLE BIOS", 0, 0},
        {"(c) Tandon Corporation", 0, 1},
        {std::string(122, ' ') + "tandon", 0, 1},   // the last position of the 128 bytes
        {std::string(123, ' ') + "TANDON", 0, 0},   // one past it is cut off
        {"MoRvO 2000", 1, 0},
    };
    for (const rom_case& c : cases) {
        SCOPED_TRACE(c.rom_text);
        pc::machine_settings settings;
        settings.rom_text = c.rom_text;
        keldict_pc pc(settings);
        ASSERT_EQ(pc.run({"/D", pc.write_dictionary("ABC.DCT", WORDS)}).how, run_result::kept)
            << plain(pc.host.teletype);
        EXPECT_EQ(pc.k.settings.machine_morvo, c.morvo);
        EXPECT_EQ(pc.k.settings.machine_tandon, c.tandon);
        const std::string note = "\nSystem will not work properly on your Model 1200 unless"
                                 "\nANSI.SYS has been loaded in your CONFIG.SYS file.\n\n";
        EXPECT_EQ(plain(pc.host.teletype).find(note) != std::string::npos, c.tandon == 1);
        if (c.morvo) {
            EXPECT_EQ(pc.k.settings.bios_mode, 1);  // the Morvo 2000 draws through the BIOS
            EXPECT_EQ(pc.k.settings.mono_segment, uint16_t((640 + 2) * 64));
        }
    }
}

TEST(Installation, ASecondCopyLoadsItsDictionaryThenSaysItIsInstalledAndEnds) {
    keldict_pc pc;
    std::string path = pc.write_dictionary("ABC.DCT", WORDS);
    ASSERT_EQ(pc.run({"/D", path}).how, run_result::kept);
    const uint32_t resident_vector = pc.keyboard_vector();
    pc.host.teletype.clear();

    another_copy second;
    run_result r = second.run({"/D", path});
    EXPECT_EQ(r.how, run_result::ended);
    EXPECT_EQ(r.exit_code, 1);
    std::string shown = plain(pc.host.teletype);
    EXPECT_NE(shown.find("Reading words --> 3 <-- Done\n\n"), std::string::npos) << shown;
    const std::string ending = "Kelvane Dictionary is already installed\n\n"
                               "Press Alt-P to activate the Scrivlet's Dictionary\n";
    ASSERT_GE(shown.size(), ending.size());
    EXPECT_EQ(shown.substr(shown.size() - ending.size()), ending);
    EXPECT_EQ(pc.keyboard_vector(), resident_vector);  // the first copy stays in place
}

// On DOS the first copy's dictionary can leave too little memory to load a second:
// that copy says it is already installed all the same, right where its word area was
// refused.  In test mode, or with no copy resident, the loader's message stands.
TEST(Installation, ASecondCopyWithoutMemoryForItsDictionarySaysItIsInstalled) {
    const std::string ALREADY = "Kelvane Dictionary is already installed\n\n"
                                "Press Alt-P to activate the Scrivlet's Dictionary\n";
    const std::string NO_MEMORY = "\nNot enough memory to load dictionary\n";
    struct copy_case {
        const char* name;
        bool first_here;          // a first copy resident on this machine holds its memory
        bool first_above;         // a first copy resident in the process this one runs under
        bool test_mode;
        bool too_large_alone;     // the word area would not fit even with no first copy
        const std::string* ending;
    };
    const copy_case cases[] = {
        {"second copy beside the first", true, false, false, false, &ALREADY},
        {"second copy in test mode", true, false, true, false, &NO_MEMORY},
        {"under a copy in another process", false, true, false, true, &ALREADY},
        {"under a copy in another process, test mode", false, true, true, true, &NO_MEMORY},
        {"no copy anywhere", false, false, false, true, &NO_MEMORY},
    };
    for (const copy_case& c : cases) {
        SCOPED_TRACE(c.name);
        pc::machine_settings settings = without_xms();
        if (c.first_above) settings.resident_kernel_ids = {kel::KERNEL_ID};
        keldict_pc pc(settings);
        // Either a bit more than half the room, so that one fits and two do not, or
        // more than all of it.
        const uint32_t paragraphs = c.too_large_alone ? conventional_room(pc) + 1 : conventional_room(pc) / 2 + 200;
        const std::string path = write_sized_dictionary(pc, paragraphs * 16);
        if (c.first_here) {
            ASSERT_EQ(pc.run({"/D", path}).how, run_result::kept) << plain(pc.host.teletype);
        }
        const uint32_t vector_before = pc.keyboard_vector();
        pc.host.teletype.clear();
        pc.host.keys = {ESC};

        another_copy copy;
        std::vector<std::string> args = {"/D", path};
        if (c.test_mode) args.push_back("TEST");
        run_result r = copy.run(args);
        EXPECT_EQ(r.how, run_result::ended);
        EXPECT_EQ(r.exit_code, 1);
        std::string shown = plain(pc.host.teletype);
        std::string name = path;
        for (char& ch : name) ch = char(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
        // The sign-on and the file's name come first as always; nothing is loaded.
        EXPECT_EQ(shown, std::string(SIGN_ON) + "Reading dictionary " + name + "\n\n" + *c.ending);
        EXPECT_EQ(pc.keyboard_vector(), vector_before);
    }
}

TEST(Installation, ACopyUnderOneResidentInAnotherProcessIsRefusedYetTestModeRuns) {
    pc::machine_settings under_session;
    under_session.resident_kernel_ids = {kel::KERNEL_ID};
    {
        keldict_pc pc(under_session);
        const uint32_t vector_before = pc.keyboard_vector();
        run_result r = pc.run({"/D", pc.write_dictionary("ABC.DCT", WORDS)});
        EXPECT_EQ(r.how, run_result::ended);
        EXPECT_EQ(r.exit_code, 1);
        std::string shown = plain(pc.host.teletype);
        EXPECT_NE(shown.find("Reading words --> 3 <-- Done\n\n"), std::string::npos) << shown;
        EXPECT_NE(shown.find("Kelvane Dictionary is already installed\n\n"), std::string::npos) << shown;
        EXPECT_EQ(pc.keyboard_vector(), vector_before);
    }
    {
        keldict_pc pc(under_session);
        pc.host.keys = {ALT_P, ESC};
        run_result r = pc.run({"TEST", "/D", pc.write_dictionary("ABC.DCT", WORDS)});
        EXPECT_EQ(r.how, run_result::returned);
        EXPECT_EQ(pc.host.next_key, 2u);
    }
    {
        // Another product's kernel above does not stop this one.
        pc::machine_settings other;
        other.resident_kernel_ids = {0x1234};
        keldict_pc pc(other);
        EXPECT_EQ(pc.run({"/D", pc.write_dictionary("ABC.DCT", WORDS)}).how, run_result::kept);
    }
}

TEST(Installation, ResidentSizeHoldsWhatWasAllocatedAndGraphicsKeeps1026ParagraphsMore) {
    keldict_pc graphics_pc;
    run_result with_graphics = graphics_pc.run({"GRAPHICS", "/D", graphics_pc.write_dictionary("ABC.DCT", WORDS)});
    ASSERT_EQ(with_graphics.how, run_result::kept);
    keldict_pc plain_again;
    // A word of the same length that is no option, so that both keep the same words.
    run_result without = plain_again.run({"GRAPHICX", "/D", plain_again.write_dictionary("ABC.DCT", WORDS)});
    EXPECT_EQ(with_graphics.paragraphs, without.paragraphs + 1026);
    EXPECT_EQ(without.paragraphs, kel::program_paragraphs());  // everything allocated counts

    // A larger dictionary is kept whole: 22,000 bytes of words more than the small one,
    // in conventional memory without an XMS driver or with NOXMS, where lookups
    // bisect the area; in extended memory it costs the program nothing but the
    // larger table of the lookup's index.
    std::vector<std::string> many;
    for (int i = 0; i < 2000; ++i) many.push_back("WORD" + std::to_string(100000 + i));
    struct larger_case {
        const char* name;
        bool driver;
        bool noxms;
        bool in_conventional;
    };
    const larger_case cases[] = {
        {"no driver", false, false, true},
        {"driver, NOXMS", true, true, true},
        {"driver", true, false, false},
    };
    for (const larger_case& c : cases) {
        SCOPED_TRACE(c.name);
        keldict_pc small(c.driver ? pc::machine_settings{} : without_xms());
        run_result few = small.run({"GRAPHICX", "/D", small.write_dictionary("ABC.DCT", WORDS)});
        keldict_pc larger(c.driver ? pc::machine_settings{} : without_xms());
        std::vector<std::string> args = {"/D", larger.write_dictionary("BIG.DCT", many)};
        args.push_back(c.noxms ? "NOXMS" : "GRAPHICX");
        run_result big = larger.run(args);
        ASSERT_EQ(big.how, run_result::kept);
        auto index_paragraphs = [](const keldict_pc& pc) {
            return (kel::record_index_bytes(pc.dictionary.state.dict.index) + 15) / 16;
        };
        const uint32_t few_index = index_paragraphs(small);
        const uint32_t big_index = index_paragraphs(larger);
        EXPECT_EQ(few_index > 0, c.driver);
        if (c.in_conventional) {
            EXPECT_EQ(big_index, 0u);
            EXPECT_GE(big.paragraphs, few.paragraphs - few_index + (2000 * 11 - 32) / 16);
        } else {
            EXPECT_GT(big_index, few_index);
            EXPECT_EQ(big.paragraphs - big_index, few.paragraphs - few_index);
        }
    }
}

TEST(Installation, ADictionaryTooLargeToStayResidentIsRefusedAndUnhooked) {
    keldict_pc pc(without_xms());
    // It fits in memory, but not with 1250 paragraphs free above it.
    const uint32_t byte_size = (conventional_room(pc) - 1250 / 2) * 16;
    const uint32_t vector_before = pc.keyboard_vector();
    run_result r = pc.run({"/D", write_sized_dictionary(pc, byte_size)});
    EXPECT_EQ(r.how, run_result::ended);
    EXPECT_EQ(r.exit_code, 1);
    std::string shown = plain(pc.host.teletype);
    const std::string text = "\nSystem cannot be installed - you may need more memory\n\n";
    ASSERT_GE(shown.size(), text.size());
    EXPECT_EQ(shown.substr(shown.size() - text.size()), text);
    EXPECT_EQ(pc.keyboard_vector(), vector_before);
}

// The builder warns of a dictionary larger than CONVENTIONAL_BYTE_SIZE_MAX: that is
// exactly the largest that stays resident in conventional memory, without a driver
// or with NOXMS.
TEST(Installation, TheBuildersSizeWarningIsWhereConventionalMemoryEnds) {
    for (bool noxms : {false, true}) {
        for (int32_t past : {0, 1}) {
            SCOPED_TRACE(std::string(noxms ? "NOXMS" : "no driver") + (past ? ", one byte past" : ", at the limit"));
            keldict_pc pc(noxms ? pc::machine_settings{} : without_xms());
            std::vector<std::string> args = {"/D", write_sized_dictionary(pc, kel::CONVENTIONAL_BYTE_SIZE_MAX + past)};
            if (noxms) args.push_back("NOXMS");
            run_result r = pc.run(args);
            EXPECT_EQ(r.how, past ? run_result::ended : run_result::kept) << plain(pc.host.teletype);
        }
    }
}

// Without extended memory the word area must fit in conventional memory with the
// program, as on DOS: one that cannot is refused by the loader, in test mode as well,
// and however much the header asks for, nothing is taken.  With an XMS driver it goes
// into extended memory, which holds what conventional memory cannot, up to what the
// driver has (NOXMS keeps the old way).
TEST(Installation, ADictionaryBeyondConventionalMemoryLoadsOnlyIntoExtendedMemory) {
    const char LOADED[] = "Reading words --> 3 <-- Done\n\n";
    const char KEPT[] = "Press Alt-P to activate the Scrivlet's Dictionary\n";
    const char REFUSED[] = "\nNot enough memory to load dictionary\n";
    enum memory { conventional, extended, extended_noxms };
    struct size_case {
        const char* name;
        memory machine;
        bool test_mode;
        int32_t paragraphs_past_room;  // the word area's end against the room; 0: byte_size below
        uint32_t byte_size;
        const char* ending;
    };
    const size_case cases[] = {
        {"well inside, test mode", conventional, true, -1250, 0, LOADED},
        {"one paragraph past, test mode", conventional, true, 1, 0, REFUSED},
        {"one paragraph past, resident", conventional, false, 1, 0, REFUSED},
        {"two gigabytes, test mode", conventional, true, 0, 2000000000u, REFUSED},
        {"two gigabytes, resident", conventional, false, 0, 2000000000u, REFUSED},
        {"XMS: one paragraph past, test mode", extended, true, 1, 0, LOADED},
        {"XMS: one paragraph past, resident", extended, false, 1, 0, KEPT},
        {"XMS: a megabyte past, resident", extended, false, 65536, 0, KEPT},
        {"XMS: more than the driver has", extended, true, 0, 16u << 20, REFUSED},
        {"XMS: two gigabytes, resident", extended, false, 0, 2000000000u, REFUSED},
        {"NOXMS: one paragraph past, resident", extended_noxms, false, 1, 0, REFUSED},
    };
    for (const size_case& c : cases) {
        SCOPED_TRACE(c.name);
        keldict_pc pc(c.machine == conventional ? without_xms() : pc::machine_settings{});
        pc.host.keys = {ESC};
        // The area takes byte_size + 3 bytes; past the room means by itself alone.
        uint32_t byte_size = c.byte_size;
        if (byte_size == 0) byte_size = uint32_t(int32_t(conventional_room(pc)) + c.paragraphs_past_room) * 16 - 3;
        std::vector<std::string> args = {"/D", write_sized_dictionary(pc, byte_size)};
        if (c.test_mode) args.push_back("TEST");
        if (c.machine == extended_noxms) args.push_back("NOXMS");
        const uint32_t vector_before = pc.keyboard_vector();
        run_result r = pc.run(args);
        std::string shown = plain(pc.host.teletype);
        const std::string ending = c.ending;
        if (c.ending == LOADED) {
            EXPECT_EQ(r.how, run_result::returned) << shown;
            EXPECT_NE(shown.find(ending), std::string::npos) << shown;
        } else if (c.ending == KEPT) {
            EXPECT_EQ(r.how, run_result::kept) << shown;
            EXPECT_NE(shown.find(LOADED), std::string::npos) << shown;
            EXPECT_LT(kel::program_paragraphs(), 0x1000) << "the area in extended memory was counted";
        } else {
            EXPECT_EQ(r.how, run_result::ended);
            EXPECT_EQ(r.exit_code, 1);
            ASSERT_GE(shown.size(), ending.size());
            EXPECT_EQ(shown.substr(shown.size() - ending.size()), ending) << shown;
            EXPECT_LT(kel::program_paragraphs(), 0x1000) << "the refused area was counted";
        }
        if (c.ending != KEPT) {
            EXPECT_EQ(pc.keyboard_vector(), vector_before);
        }
    }
}

// Extended memory is not DOS's to give back when a program ends: the program does,
// on every way out but staying resident, so a failed installation leaves the
// driver's memory as it found it and a resident copy keeps its block.
TEST(Installation, TheExtendedBlockIsGivenBackOnEveryFailedInstallationAndKeptByAResidentCopy) {
    using namespace std::string_literals;
    const uint32_t all_kb = pc::machine_settings{}.extended_memory_kb;
    struct way_out {
        const char* name;
        std::string file;       // SIZED.DCT
        bool second_copy;       // run after a first copy that stayed
        uint16_t memory_kb;     // conventional memory
        decltype(run_result::how) how;
    };
    const std::string three = "3\0" "100000\0ABLE\0BAKER\0CHARLIE\0"s;  // 98 KB of extended memory
    const way_out cases[] = {
        {"installed", three, false, 640, run_result::kept},
        {"a corrupted file", "5\0" "100000\0ABLE\0BAKER\0"s, false, 640, run_result::ended},
        {"a copy already installed", three, true, 640, run_result::ended},
        {"too little memory to stay", three, false, 64, run_result::ended},
    };
    for (const way_out& c : cases) {
        SCOPED_TRACE(c.name);
        keldict_pc pc;
        pc.m.settings().memory_kb = c.memory_kb;
        const std::string path = pc.write_file("SIZED.DCT", c.file);
        if (c.second_copy) {
            ASSERT_EQ(pc.run({"/D", path}).how, run_result::kept);
        }
        const uint32_t free_before = xms_free_kb();
        run_result r = c.second_copy ? another_copy{}.run({"/D", path}) : pc.run({"/D", path});
        EXPECT_EQ(r.how, c.how) << plain(pc.host.teletype);
        const uint32_t area_kb = (100000 + 3 + 1023) / 1024;
        EXPECT_EQ(xms_free_kb(), c.how == run_result::kept ? free_before - area_kb : free_before);
        EXPECT_EQ(free_before, c.second_copy ? all_kb - area_kb : all_kb);
    }
}

TEST(Installation, TestModeRunsThePopUpInTheForegroundAndReturns) {
    struct test_mode_case {
        const char* name;
        std::vector<uint16_t> keys;
        int16_t depth_seen;  // pop-ups open while key 1 is awaited
    };
    const test_mode_case cases[] = {
        {"ESC before any pop-up", {ESC}, 0},
        {"ordinary keys are read and dropped", {0x1E61, 0x3062, ESC}, 0},
        {"Alt-P opens, ESC closes, and test mode ends", {ALT_P, ESC}, 1},
    };
    for (const test_mode_case& c : cases) {
        SCOPED_TRACE(c.name);
        keldict_pc pc;
        const uint32_t vector_before = pc.keyboard_vector();
        pc.host.keys = c.keys;
        int16_t depth = -1;
        pc.host.before_key = [&](size_t i) {
            if (i == 1) depth = pc.k.chain.popup_depth;
        };
        run_result r = pc.run({"test", "/D", pc.write_dictionary("ABC.DCT", WORDS)});
        EXPECT_EQ(r.how, run_result::returned);
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(pc.host.next_key, c.keys.size());  // every key was read, and no more
        if (c.keys.size() > 1) {
            EXPECT_EQ(depth, c.depth_seen);
        }
        EXPECT_EQ(pc.keyboard_vector(), vector_before);  // nothing hooked in test mode
        EXPECT_NE(plain(pc.host.teletype).find("Kelvane Dictionary installed\n\n"), std::string::npos);
    }
}

}  // namespace
}  // namespace keldict_test
