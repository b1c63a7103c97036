// Loading dictionary files: the console messages in order, the word area as laid
// out, and every fault ending the program with exit code 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "common/collation.h"
#include "common/word_stepping.h"
#include "dictapp/dictionary_loader.h"
#include "tests/dictapp/dictapp_fixture.h"

namespace {

using namespace std::string_literals;
using kel_test::crlf;
using kel_test::dct_file;
using kel_test::dict_on_pc;

// What a load that succeeds prints, with the progress lines between the first and
// the final count.
std::string loaded_text(const std::string& name, int32_t count, const std::string& progress = "") {
    // The count stands twice in a good load: as the header gives it and again in the final
    // progress line. Progress text holds only bare CRs, which crlf leaves alone because it adds a
    // CR only before a line feed.
    const std::string n = std::to_string(count);
    return crlf("Reading dictionary " + name + "\n\nDictionary contains " + n + " words\n\nReading words --> " +
                progress + "\rReading words --> " + n + " <-- Done\n\n");
}

// What is on the console before the count is printed. A bad header field or a failed allocation
// ends the program here, so those cases append their message to this text.
std::string opened_text(const std::string& name) { return crlf("Reading dictionary " + name + "\n\n"); }

// What is on the console once both header fields have passed and the word area was obtained. It
// stops in the middle of the progress line, so a fault found while reading appends its message, or
// progress lines first.
std::string counted_text(const std::string& name, int32_t count) {
    return opened_text(name) + crlf("Dictionary contains " + std::to_string(count) + " words\n\nReading words --> ");
}

// Counting from 100000 keeps the words the same length and in ascending order. Each is 7
// characters and takes 8 bytes with its NUL, so 205 of them need 1640 bytes.
std::vector<std::string> numbered_words(int n) {
    std::vector<std::string> words;
    for (int i = 0; i < n; ++i) words.push_back("W" + std::to_string(100000 + i));
    return words;
}

// The name is upper-cased, and what follows the last dot of the file's own part gives way to DCT:
// a.b.c becomes A.B.DCT, and the bare dot of "words." is not doubled. Without /D, or with nothing
// after it, the default name is used.
TEST(LoadDictionary, FormsTheFileNameFromTheDOption) {
    const struct {
        const char* tail;
        const char* file;  // written into the current folder
        const char* name;  // as printed and opened
    } cases[] = {
        {"", "KELSMALL.DCT", "KELSMALL.DCT"},
        {"/D MYWORDS.TXT", "MYWORDS.DCT", "MYWORDS.DCT"},
        {"/Dmywords", "MYWORDS.DCT", "MYWORDS.DCT"},
        {"KEEP /D words.", "WORDS.DCT", "WORDS.DCT"},
        {"/D a.b.c", "A.B.DCT", "A.B.DCT"},
        {"/D sub.d\\words", "SUB.D/WORDS.DCT", "SUB.D\\WORDS.DCT"},  // a folder's dot is no extension
        {"/D sub\\words.txt", "SUB/WORDS.DCT", "SUB\\WORDS.DCT"},
        {"/D", "KELSMALL.DCT", "KELSMALL.DCT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        // A new machine for each case starts with an empty teletype and its own temporary current
        // folder, so no earlier case's file can satisfy the open.
        dict_on_pc pc;
        pc.folder.write(c.file, dct_file({"CAT"}));
        pc.command_tail(c.tail);
        EXPECT_EQ(pc.load(), 0);
        EXPECT_EQ(pc.host.teletype, loaded_text(c.name, 1));
    }
}

// The limit applies to the option as typed, not to the finished name: 80 letters become 70 plus
// .DCT. In the second case 69 letters and ".txt" make 73 characters; the cut leaves a trailing
// dot, which must still count as the start of an extension.
TEST(LoadDictionary, CutsTheOptionTo70CharactersBeforeTheExtension) {
    const struct {
        std::string option;
        std::string name;
    } cases[] = {
        {std::string(80, 'q'), std::string(70, 'Q') + ".DCT"},
        {std::string(69, 'q') + ".txt", std::string(69, 'Q') + ".DCT"},  // the 70th is the dot
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        dict_on_pc pc;
        pc.folder.write(c.name, dct_file({"CAT"}));
        pc.command_tail(("/D" + c.option).c_str());
        EXPECT_EQ(pc.load(), 0);
        EXPECT_EQ(pc.host.teletype, loaded_text(c.name, 1));
    }
}

TEST(LoadDictionary, LaysOutTheWordAreaUpperCased) {
    dict_on_pc pc;
    // Mixed case, a letter of the upper half (225 is the lower-case class of 193), a
    // coded word, and one record beyond the count that is never read.
    pc.folder.write("KELSMALL.DCT", dct_file("3", "13", {"cat", "3s", "Do\xE1", "EMU"}));
    EXPECT_EQ(pc.load(), 0);
    EXPECT_EQ(pc.host.teletype, loaded_text("KELSMALL.DCT", 3));
    // The literal is split before 3S because "\03" would be read as one octal escape. The s suffix
    // applies to the joined literal and keeps the embedded NULs, which a plain char pointer would
    // end at.
    EXPECT_EQ(pc.area_bytes(), "\0\0CAT\0" "3S\0" "DO\xC1\0" "\0"s);
    EXPECT_EQ(pc.state.dict.word_count, 3);
    // This is the size from the header, not the bytes used: the three records take 4 + 3 + 4 = 11.
    EXPECT_EQ(pc.state.dict.byte_size, 13);
    EXPECT_EQ(pc.state.dict.first_word, 2u);
    // Offsets start after the two leading NULs: CAT at 2, 3S at 2 + 4 = 6, and the last word at 6
    // + 3 = 9.
    EXPECT_EQ(pc.state.dict.last_word, 9u);
    // The limit follows the header's size, 2 + 13 = 15, although the loaded area holds only 14
    // bytes.
    EXPECT_EQ(pc.state.dict.end_limit, 15u);
    kel::word_stepping& steps = pc.state.dict.steps;
    // The record 3S keeps the first three characters of the word before it, so expanding offset 6
    // depends on CAT at offset 2.
    EXPECT_STREQ(kel::expand_word(steps, 6), "CATS");
    EXPECT_EQ(kel::next_word(steps.area, pc.state.dict.last_word), kel::NO_WORD);
}

TEST(LoadDictionary, OneWordIsFirstAndLast) {
    dict_on_pc pc;
    pc.folder.write("KELSMALL.DCT", dct_file({"ONLY"}));
    EXPECT_EQ(pc.load(), 0);
    EXPECT_EQ(pc.state.dict.first_word, 2u);
    EXPECT_EQ(pc.state.dict.last_word, 2u);
    EXPECT_EQ(pc.area_bytes(), "\0\0ONLY\0\0"s);
}

// Words of 18 and 19 characters stay whole, longer ones lose their tail. The one-letter records
// after the long ones show that the reader skips on to the NUL; otherwise the cut-off tail would
// turn up as a word of its own.
TEST(LoadDictionary, KeepsNineteenCharactersOfALongWord) {
    const std::string w18(18, 'R'), w19(19, 'S'), w20(20, 'T'), w25(25, 'U');
    dict_on_pc pc;
    pc.folder.write("KELSMALL.DCT", dct_file({w18, w19, "A", w20, "B", w25, "C"}));
    EXPECT_EQ(pc.load(), 0);
    EXPECT_EQ(pc.area_bytes(), "\0\0"s + w18 + '\0' + w19 + '\0' + "A\0"s + w20.substr(0, 19) + '\0' + "B\0"s +
                                   w25.substr(0, 19) + '\0' + "C\0\0"s);
}

// A hundred is reported only when another word follows it: 100 words print no progress line, 101
// print one, and 250 print those for 100 and 200.
TEST(LoadDictionary, ShowsProgressEveryHundredWords) {
    const struct {
        int words;
        const char* progress;
    } cases[] = {
        {99, ""},
        {100, ""},
        {101, "\rReading words --> 100"},
        {250, "\rReading words --> 100\rReading words --> 200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        dict_on_pc pc;
        pc.folder.write("KELSMALL.DCT", dct_file(numbered_words(c.words)));
        EXPECT_EQ(pc.load(), 0);
        EXPECT_EQ(pc.host.teletype, loaded_text("KELSMALL.DCT", c.words, c.progress));
    }
}

TEST(LoadDictionary, ByteSizeMustHoldTheWordsWithTheirTerminators) {
    // CAT 3S DOG need 11 bytes.
    const struct {
        const char* size;
        bool loads;
    } cases[] = {{"11", true}, {"12", true}, {"4000", true}, {"10", false}, {"4", false}, {"3", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        dict_on_pc pc;
        // The header's size is set apart from the records here: 10 is one byte short for DOG's
        // terminator, 4 holds CAT alone, and 3 not even that.
        pc.folder.write("KELSMALL.DCT", dct_file("3", c.size, {"CAT", "3S", "DOG"}));
        if (c.loads) {
            EXPECT_EQ(pc.load(), 0);
            EXPECT_EQ(pc.area_bytes(), "\0\0CAT\0" "3S\0" "DOG\0" "\0"s);  // nothing of the spare room
        } else {
            EXPECT_EQ(pc.load(), 1);
            // The size is positive and so passes the header check; the shortage shows only while
            // words are read, after the count has been printed.
            EXPECT_EQ(pc.host.teletype, counted_text("KELSMALL.DCT", 3) + crlf("\nDictionary has been corrupted\n"));
        }
    }
}

// The count is judged before the size, and text that is no number, or a field without its NUL,
// counts as 0. Faults among the records come later, so the expected text then includes the count
// and any progress already shown.
TEST(LoadDictionary, FaultsEndTheProgramWithTheirMessage) {
    const std::string W = "KELSMALL.DCT";
    const struct {
        const char* what;
        std::string file;
        std::string text;  // all that is printed
    } cases[] = {
        {"count 0", dct_file("0", "4", {"CAT"}), opened_text(W) + crlf("\nBad word count (0) in file\n")},
        {"negative count", dct_file("-7", "4", {"CAT"}), opened_text(W) + crlf("\nBad word count (-7) in file\n")},
        {"count not a number", dct_file("many", "4", {"CAT"}),
         opened_text(W) + crlf("\nBad word count (0) in file\n")},
        {"empty file", "", opened_text(W) + crlf("\nBad word count (0) in file\n")},
        {"count without its NUL", "5", opened_text(W) + crlf("\nBad word count (0) in file\n")},
        {"size missing", "1\0"s, opened_text(W) + crlf("\nBad dictionary size (0) in file\n")},
        {"size 0", dct_file("1", "0", {"CAT"}), opened_text(W) + crlf("\nBad dictionary size (0) in file\n")},
        {"negative size", dct_file("1", "-4", {"CAT"}), opened_text(W) + crlf("\nBad dictionary size (-4) in file\n")},
        {"fewer words than the count", dct_file("5", "40", {"CAT", "DOG"}),
         counted_text(W, 5) + crlf("\nDictionary has been corrupted\n")},
        {"fewer words, after progress", dct_file("300", "4000", numbered_words(205)),
         counted_text(W, 300) + "\rReading words --> 100\rReading words --> 200" +
             crlf("\nDictionary has been corrupted\n")},
        {"last word without its NUL", dct_file("2", "8", {}) + "CAT\0DOG"s,
         counted_text(W, 2) + crlf("\nDictionary has been corrupted\n")},
        {"long last word without its NUL", dct_file("1", "30", {}) + std::string(25, 'A'),
         counted_text(W, 1) + crlf("\nDictionary has been corrupted\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dict_on_pc pc;
        pc.folder.write(W, c.file);
        EXPECT_EQ(pc.load(), 1);
        // Comparing the whole teletype also proves that nothing is printed after the fault
        // message.
        EXPECT_EQ(pc.host.teletype, c.text);
    }
}

// The reading message comes out before the file is opened, so it precedes the fault. Another
// dictionary in the folder is not taken instead.
TEST(LoadDictionary, MissingFileIsNotFound) {
    dict_on_pc pc;
    pc.folder.write("OTHER.DCT", dct_file({"CAT"}));
    pc.command_tail("/D words.txt");
    EXPECT_EQ(pc.load(), 1);
    EXPECT_EQ(pc.host.teletype, crlf("Reading dictionary WORDS.DCT\n\nFile WORDS.DCT not found\n"));
}

// The extension goes after the last dot of the file's own name only.
TEST(LoadDictionary, ADotInAFolderNameStartsNoExtension) {
    const struct {
        const char* option;
        const char* name;
    } cases[] = {
        {"mine", "MINE.DCT"},
        {"mine.txt", "MINE.DCT"},
        {".\\mine", ".\\MINE.DCT"},
        {"..\\mine", "..\\MINE.DCT"},
        {"my.dicts\\mine", "MY.DICTS\\MINE.DCT"},
        {"my.dicts\\mine.old", "MY.DICTS\\MINE.DCT"},
        {"C:my.d", "C:MY.DCT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        dict_on_pc pc;
        // No file is written, so each load fails at the open and the name appears in both
        // messages. This lets drive and parent-folder forms be checked without creating anything
        // there.
        pc.command_tail((std::string("/D ") + c.option).c_str());
        EXPECT_EQ(pc.load(), 1);
        EXPECT_EQ(pc.host.teletype, crlf(std::string("Reading dictionary ") + c.name + "\n\nFile " + c.name + " not found\n"));
    }
}

// The area goes into extended memory where the XMS driver has room, else into the
// program's own memory; NOXMS takes the program's own at once.
TEST(LoadDictionary, WordAreaThatDoesNotFitInMemory) {
    struct memory_case {
        const char* name;
        uint32_t extended_kb;
        const char* tail;
        bool loads;
    };
    const memory_case cases[] = {
        {"no driver", 0, "", false},
        {"a driver with too little", 64, "", false},
        {"a driver with room", 1024, "", true},
        {"a driver with room, NOXMS", 1024, "NOXMS", false},
    };
    for (const memory_case& c : cases) {
        SCOPED_TRACE(c.name);
        pc::machine_settings small;
        small.memory_limit_bytes = 64 * 1024;
        small.extended_memory_kb = c.extended_kb;
        dict_on_pc pc(small);
        pc.command_tail(c.tail);
        pc.folder.write("KELSMALL.DCT", dct_file("1", "100000", {"CAT"}));
        if (c.loads) {
            EXPECT_EQ(pc.load(), 0);
            EXPECT_EQ(pc.host.teletype, counted_text("KELSMALL.DCT", 1) + crlf("\rReading words --> 1 <-- Done\n\n"));
        } else {
            EXPECT_EQ(pc.load(), 1);
            EXPECT_EQ(pc.host.teletype, opened_text("KELSMALL.DCT") + crlf("\nNot enough memory to load dictionary\n"));
        }
    }
}

// Hostile headers that would have the reader run for ever or past the block: a count
// far beyond the file, empty records that take one byte each.
TEST(LoadDictionary, HostileCountsEndAtTheFileOrTheByteSize) {
    dict_on_pc pc;
    // The count is the largest a 32-bit signed integer holds, so it passes the header check. Five
    // empty records use up the byte size of 5, and the load ends there, long before the count is
    // reached.
    pc.folder.write("KELSMALL.DCT", dct_file("2147483647", "5", std::vector<std::string>(50, "")));
    EXPECT_EQ(pc.load(), 1);
    EXPECT_EQ(pc.host.teletype, counted_text("KELSMALL.DCT", 2147483647) + crlf("\nDictionary has been corrupted\n"));
}

#ifdef KEL_DEFAULT_DICTIONARY
// The build's own dictionary loads from the current directory without /D, and holds
// its words in dictionary order.
TEST(LoadDictionary, DefaultDictionaryOfTheBuild) {
    dict_on_pc pc;
    // This must come after pc, whose constructor makes its own temporary folder current. Being
    // destroyed first, it also puts that folder back before pc restores the earlier one.
    kel_test::current_folder build(std::filesystem::path(KEL_DEFAULT_DICTIONARY).parent_path());
    ASSERT_EQ(pc.load(), 0) << pc.host.teletype;
    const kel::dictionary& d = pc.state.dict;
    EXPECT_GT(d.word_count, 50000);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(pc.host.teletype.rfind(crlf("Reading dictionary KELSMALL.DCT\n\nDictionary contains "), 0), 0u);
    EXPECT_NE(pc.host.teletype.find("\rReading words --> 100\r"), std::string::npos);
    const std::string done = crlf("\rReading words --> " + std::to_string(d.word_count) + " <-- Done\n\n");
    EXPECT_EQ(pc.host.teletype.substr(pc.host.teletype.size() - done.size()), done);

    int32_t count = 0;
    std::string previous;
    uint32_t last = kel::NO_WORD;
    // Each step goes on from the place kept in steps, so nothing else may step through the same
    // state inside this loop.
    for (const char* w = kel::expand_first(pc.state.dict.steps, d.first_word); w; w = kel::expand_next(pc.state.dict.steps)) {
        // Texts that differ only in punctuation compare equal (BOS'N'S, BO'S'NS) and are both kept.
        if (count > 0) {
            ASSERT_LE(kel::word_compare(previous.c_str(), w), 0) << previous << " / " << w;
        }
        previous = w;
        // The cursor is read before the next step moves it, so after the loop it still holds the
        // offset of the final word.
        last = pc.state.dict.steps.step_cursor;
        ++count;
    }
    // The walk must agree with the loader on both the number of words and where the last one
    // starts.
    EXPECT_EQ(count, d.word_count);
    EXPECT_EQ(last, d.last_word);
}
#endif

}  // namespace

namespace kel_test {
namespace {

// The loading of a word at a time as it is defined: each stored word read with
// read_stored_word's rule (19 characters kept), checked against the byte size, the
// progress line before it is stored, upper-cased.  What the console shows and the
// area it leaves, or the console up to the fault.
struct loaded_by_the_word {
    std::string shown;
    std::string area;
    uint32_t last_word = 2;
    bool corrupted = false;
};

loaded_by_the_word load_by_the_word(const std::string& words, int32_t count, int32_t byte_size) {
    loaded_by_the_word r;
    r.shown = "Reading words --> ";
    r.area = std::string(2, '\0');
    const uint32_t end_limit = 2 + uint32_t(byte_size);
    size_t at = 0;
    for (int32_t n = 0; n < count; ++n) {
        std::string word;
        bool ended = false;
        while (at < words.size()) {
            const char c = words[at++];
            if (c == '\0') {
                ended = true;
                break;
            }
            if (word.size() < 19) word += c;
        }
        if (!ended || r.area.size() + word.size() >= end_limit) {
            r.shown += "\nDictionary has been corrupted\n";
            r.corrupted = true;
            return r;
        }
        if (n > 0 && n % 100 == 0) r.shown += "\rReading words --> " + std::to_string(n);
        for (char& c : word)
            if ((c & 0x7F) >= 'a' && (c & 0x7F) <= 'z') c = char(c - 32);
        r.last_word = uint32_t(r.area.size());
        r.area += word + '\0';
    }
    r.area += '\0';
    r.shown += "\rReading words --> " + std::to_string(count) + " <-- Done\n\n";
    return r;
}

// The loader reads its file a chunk at a time and scans the words where they stand;
// it must give what a word at a time gives, wherever the chunks cut the words: long
// words cut, lower-case letters, a size too small, a file that ends early, the
// progress lines.
TEST(LoadDictionary, ReadingAChunkAtATimeGivesWhatAWordAtATimeGives) {
    std::mt19937 random(23);
    std::uniform_int_distribution<int> length(0, 30);
    std::uniform_int_distribution<int> pick(0, 99);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string words;
        const int32_t count = 50 + round * 37;
        for (int32_t n = 0; n < count + 5; ++n) {
            const int len = round % 3 == 0 ? length(random) : 1 + length(random) % 8;
            for (int j = 0; j < len; ++j) {
                const int k = pick(random);
                words += k < 70 ? char('A' + k % 26) : k < 85 ? char('a' + k % 26) : k < 95 ? char('1' + k % 9) : char(0xE1 + k % 5);
            }
            words += '\0';
        }
        int32_t used = 0;
        for (int32_t n = 0, at = 0; n < count; ++n) {
            const size_t nul = words.find('\0', size_t(at));
            used += int32_t(std::min<size_t>(nul - size_t(at), 19) + 1);
            at = int32_t(nul + 1);
        }
        int32_t byte_size = used;
        if (round % 5 == 1) byte_size = used - 1 - round;  // too small: corrupted somewhere
        if (round % 5 == 2) byte_size = used + 1000;
        std::string body = words;
        if (round % 7 == 3) body = words.substr(0, words.size() / 2);  // ends early
        const loaded_by_the_word expected = load_by_the_word(body, count, byte_size);
        for (const char* tail : {"", "NOXMS"}) {
            SCOPED_TRACE(tail);
            dict_on_pc pc;
            pc.command_tail(tail);
            pc.folder.write("KELSMALL.DCT", std::to_string(count) + '\0' + std::to_string(byte_size) + '\0' + body);
            const int code = pc.load();
            EXPECT_EQ(pc.host.teletype, counted_text("KELSMALL.DCT", count).substr(0, counted_text("KELSMALL.DCT", count).size() - 18) + crlf(expected.shown));
            EXPECT_EQ(code, expected.corrupted ? 1 : 0);
            if (expected.corrupted) continue;
            EXPECT_TRUE(pc.area_bytes() == expected.area) << "the area differs";
            EXPECT_EQ(pc.state.dict.last_word, expected.last_word);
        }
    }
}

}  // namespace
}  // namespace kel_test
