// The DOS file services as the builder uses them, through the platform interface on
// host files: directory search with DOS wildcards, DOS names on the host file system,
// text and binary streams, and the memory blocks counted in paragraphs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pc/dos_search.h"
#include "pc/dos_streams.h"
#include "pc/memory_blocks.h"
#include "pc_fixture.h"
#include "platform/platform.h"
#include "tests/support/temp_folder.h"

namespace pc {
namespace {

namespace fs = std::filesystem;
using strings = std::vector<std::string>;

// A powered PC whose current directory is a fresh temporary folder for the test.
class dos_files_pc : public ::testing::Test {
protected:
    dos_files_pc() {
        previous_ = fs::current_path();
        fs::current_path(folder_.path);
    }
    ~dos_files_pc() override { fs::current_path(previous_); }

    // A host file at `path` (relative to the folder), its folders made as needed.
    void put(const std::string& path, const std::string& bytes = "") { folder_.write(path, bytes); }
    std::string host_bytes(const std::string& path) const { return folder_.read(path); }
    // The plain files of a host folder, sorted.
    strings host_files(const std::string& dir = ".") const {
        return folder_.files(dir);
    }

    powered_pc pc_;
    kel_test::temp_folder folder_;
    fs::path previous_;
};

const char* name_in(const uint8_t* record) {
    return reinterpret_cast<const char*>(record + kel::DTA_NAME_OFFSET);
}

// Every name a search reports for a pattern (attribute 0: ordinary files), sorted,
// read from the program's own record as the builder reads it.
strings search(const char* pattern) {
    uint8_t record[kel::DTA_SIZE] = {};
    kel::set_transfer_area(record);
    strings names;
    for (bool found = kel::find_first(pattern, 0); found; found = kel::find_next())
        names.push_back(name_in(record));
    kel::set_transfer_area(nullptr);
    std::sort(names.begin(), names.end());
    return names;
}

// Everything a stream gives from a DOS name; "<none>" when it cannot be opened.
std::string read_all(const char* dos_name, kel::stream_mode mode = kel::read_binary) {
    kel::dos_stream* s = kel::stream_open(dos_name, mode);
    if (!s) return "<none>";
    std::string bytes;
    for (int c; (c = kel::stream_getc(s)) >= 0;) bytes += char(c);
    kel::stream_close(s);
    return bytes;
}

bool write_all(const char* dos_name, const std::string& bytes, kel::stream_mode mode = kel::write_binary) {
    kel::dos_stream* s = kel::stream_open(dos_name, mode);
    if (!s) return false;
    bool ok = kel::stream_write(s, bytes.data(), uint32_t(bytes.size()));
    return kel::stream_close(s) && ok;
}

// ---------------------------------------------------------------- wildcards

TEST_F(dos_files_pc, WildcardsMatchAsDosMatchesThem) {
    const strings all = {"AB.TXT", "T.T",    "a-long-file-name.txt", "a.b.x", "a.txt",
                         "abc.txt", "ninechars.txt", "readme", "x.text"};
    for (const std::string& name : all) put(name);

    struct wildcard_case {
        const char* pattern;
        strings found;
    };
    const wildcard_case cases[] = {
        {"*.*", all},
        {"*", {"readme"}},                 // no extension in the pattern: none in the name
        {"*.", {"readme"}},                // a trailing dot asks for no extension
        {"README.", {"readme"}},
        {"readme.?", {"readme"}},          // '?' past the end of a field matches nothing
        {"A?.TXT", {"AB.TXT", "a.txt"}},
        {"A??.txt", {"AB.TXT", "a.txt", "abc.txt"}},
        {"A?C.TXT", {"abc.txt"}},
        {"?.*", {"T.T", "a.txt", "x.text"}},
        {"*A.TXT", {"AB.TXT", "a-long-file-name.txt", "a.txt", "abc.txt", "ninechars.txt"}},
        {"*.T?", {"T.T"}},
        {"*.X", {"a.b.x"}},                // split at the last dot
        {"A.*", {"a.txt"}},
        {"A.B.*", {"a.b.x"}},
        {"????????.TXT", {"AB.TXT", "a.txt", "abc.txt"}},
        {"NINECHARS.TXT", {"ninechars.txt"}},  // longer than 8.3: same rules, name whole
        {"a-long-*.TXT", {"a-long-file-name.txt"}},
        {"*.TEX", {}},
        {"*.TEXT", {"x.text"}},
        {"nothing.*", {}},
    };
    for (const wildcard_case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(search(c.pattern), c.found);
    }
}

// ---------------------------------------------------------------- directory search

TEST_F(dos_files_pc, SearchReportsOrdinaryFilesAndFollowsLinks) {
    put("real.txt", "12345");
    put("kept.txt");
    fs::permissions(folder_.path / "kept.txt", fs::perms::owner_read);  // read-only is still a file
    put(".hidden.txt");
    fs::create_directory(folder_.path / "dir.txt");
    fs::create_symlink("real.txt", folder_.path / "link.txt");
    fs::create_directory_symlink("dir.txt", folder_.path / "dirlink.txt");
    fs::create_symlink("nowhere", folder_.path / "dead.txt");
    ASSERT_EQ(mkfifo((folder_.path / "pipe.txt").c_str(), 0600), 0);

    EXPECT_EQ(search("*.TXT"), (strings{"kept.txt", "link.txt", "real.txt"}));

    // The link reports what it leads to.
    uint8_t record[kel::DTA_SIZE] = {};
    kel::set_transfer_area(record);
    ASSERT_TRUE(kel::find_first("LINK.TXT", 0));
    uint32_t size = 0;
    std::memcpy(&size, record + DTA_FILE_SIZE, 4);  // little-endian, as DOS puts it
    EXPECT_EQ(size, 5u);
    kel::set_transfer_area(nullptr);
}

TEST_F(dos_files_pc, SearchFillsTheTransferAreaTheProgramSet) {
    for (const char* name : {"1.a", "2.a", "3.a", "1.b", "2.b"}) put(name);
    uint8_t* default_area = kel::get_transfer_area();
    ASSERT_NE(default_area, nullptr);

    uint8_t a[kel::DTA_SIZE] = {};
    uint8_t b[kel::DTA_SIZE] = {};
    kel::set_transfer_area(a);
    EXPECT_EQ(kel::get_transfer_area(), a);
    ASSERT_TRUE(kel::find_first("*.A", 0));
    kel::set_transfer_area(b);
    ASSERT_TRUE(kel::find_first("*.B", 0));

    // Two searches, each carried on in its own record between the calls.
    strings from_a = {name_in(a)}, from_b = {name_in(b)};
    for (bool more = true; more;) {
        more = false;
        kel::set_transfer_area(a);
        if (kel::find_next()) from_a.push_back(name_in(a)), more = true;
        kel::set_transfer_area(b);
        if (kel::find_next()) from_b.push_back(name_in(b)), more = true;
    }
    std::sort(from_a.begin(), from_a.end());
    std::sort(from_b.begin(), from_b.end());
    EXPECT_EQ(from_a, (strings{"1.a", "2.a", "3.a"}));
    EXPECT_EQ(from_b, (strings{"1.b", "2.b"}));
    kel::set_transfer_area(a);
    EXPECT_FALSE(kel::find_next());  // still over, not started again

    // A record that holds no search continues none; nothing went to the default area.
    uint8_t fresh[kel::DTA_SIZE] = {};
    kel::set_transfer_area(fresh);
    EXPECT_FALSE(kel::find_next());
    kel::set_transfer_area(nullptr);
    EXPECT_EQ(kel::get_transfer_area(), default_area);
    EXPECT_EQ(std::string(name_in(default_area)), "");
}

TEST_F(dos_files_pc, LongHostNamesAreReportedWholeOrNotAtAll) {
    // The builder keeps full names of up to 70 characters; the search must hand over
    // a longer bare name whole, so it can be refused instead of cut into another one.
    const std::string fits = std::string(kel::DTA_NAME_MAX - 4, 'f') + ".txt";
    const std::string too_long = std::string(kel::DTA_NAME_MAX - 3, 'g') + ".txt";
    const std::string past_seventy = std::string(71, 'h') + ".txt";
    put(fits);
    put(too_long);
    put(past_seventy);

    EXPECT_EQ(search("*.TXT"), (strings{fits, past_seventy}));
    EXPECT_EQ(search(too_long.c_str()), strings{});
    EXPECT_EQ(search("G*.*"), strings{});

    uint8_t record[kel::DTA_SIZE];
    std::memset(record, 0xEE, sizeof record);
    kel::set_transfer_area(record);
    ASSERT_TRUE(kel::find_first("F*.TXT", 0));
    EXPECT_EQ(std::string(name_in(record)), fits);
    EXPECT_EQ(record[kel::DTA_SIZE - 1], 0);  // terminated inside the record
    kel::set_transfer_area(nullptr);
}

// ---------------------------------------------------------------- DOS names

TEST_F(dos_files_pc, DosNamesFindHostFilesWithoutRegardToCase) {
    put("new.dct", "top");
    put("sub/new.dct", "in sub");
    put("Mixed/Deep/Word.Txt", "deep");
    const std::string absolute = "C:" + folder_.path.string();  // "/tmp/..." as "C:\TMP\..."
    std::string dos_absolute;
    for (char c : absolute) dos_absolute += c == '/' ? '\\' : char(std::toupper(c));

    struct name_case {
        std::string name;
        std::string content;
    };
    const name_case cases[] = {
        {"NEW.DCT", "top"},
        {"New.Dct", "top"},
        {"C:NEW.DCT", "top"},
        {"c:new.dct", "top"},
        {"SUB\\NEW.DCT", "in sub"},
        {"sub/NEW.dct", "in sub"},
        {"C:SUB\\new.DCT", "in sub"},
        {"sub\\\\new.dct", "in sub"},  // a doubled separator counts once
        {".\\SUB\\..\\SUB/NEW.DCT", "in sub"},
        {"MIXED\\DEEP\\WORD.TXT", "deep"},
        {"mixed/deep\\word.txt", "deep"},
        {dos_absolute + "\\SUB\\NEW.DCT", "in sub"},
        {"SUB\\OLD.DCT", "<none>"},
        {"NOSUCH\\NEW.DCT", "<none>"},
        {"SUB", "<none>"},  // a folder is no file
    };
    for (const name_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_all(c.name.c_str()), c.content);
    }

    // Directory parts of search patterns are found the same way.
    EXPECT_EQ(search("SUB\\*.DCT"), strings{"new.dct"});
    EXPECT_EQ(search("C:*.DCT"), strings{"new.dct"});
    EXPECT_EQ(search("c:MIXED/DEEP\\*.*"), strings{"Word.Txt"});
    EXPECT_EQ(search((dos_absolute + "\\sub\\*.dct").c_str()), strings{"new.dct"});
}

// A drive that stands for a host folder starts every name on it there, with or
// without a separator after the drive; the drives it does not have name the host's
// file system as C: does.
TEST_F(dos_files_pc, ADriveStandsForItsHostFolder) {
    put("my dicts/Mine.dct", "mine");
    put("my dicts/sub/Deep.txt", "deep");
    put("other/Mine.dct", "other");
    const std::string root = folder_.path.string();
    pc_.m.settings().drive_folders = {root + "/my dicts", root + "/other"};

    const std::pair<std::string, std::string> cases[] = {
        {"D:\\MINE.DCT", "mine"},
        {"d:mine.dct", "mine"},
        {"D:\\SUB\\DEEP.TXT", "deep"},
        {"E:\\MINE.DCT", "other"},
        {"F:" + root + "/other/MINE.DCT", "other"},  // no folder of its own
        {"C:" + root + "/my dicts/MINE.DCT", "mine"},
        {"D:\\OTHER.DCT", "<none>"},
    };
    for (const auto& [name, content] : cases) EXPECT_EQ(read_all(name.c_str()), content) << name;
    EXPECT_EQ(search("D:\\*.DCT"), strings{"Mine.dct"});
    EXPECT_EQ(search("D:SUB\\*.*"), strings{"Deep.txt"});

    ASSERT_TRUE(write_all("E:\\NEW.TXT", "new"));
    EXPECT_EQ(host_bytes("other/NEW.TXT"), "new");
    EXPECT_TRUE(kel::file_rename("E:\\NEW.TXT", "D:\\MOVED.TXT"));
    EXPECT_EQ(host_bytes("my dicts/MOVED.TXT"), "new");
    EXPECT_TRUE(kel::file_remove("d:\\moved.txt"));
    EXPECT_FALSE(fs::exists(folder_.path / "my dicts/MOVED.TXT"));
}

TEST_F(dos_files_pc, AnExactCaseEntryWinsOverOthers) {
    put("case.txt", "lower");
    put("CASE.TXT", "upper");
    EXPECT_EQ(read_all("case.txt"), "lower");
    EXPECT_EQ(read_all("CASE.TXT"), "upper");
    EXPECT_EQ(read_all("Case.Txt"), "upper");  // the first in byte order, every time
}

TEST_F(dos_files_pc, NewFilesKeepTheNameAsGivenAndOldOnesAreReplacedInPlace) {
    put("sub/new.dct", "old");
    ASSERT_TRUE(write_all("SUB\\Fresh.Dct", "fresh"));
    ASSERT_TRUE(write_all("SUB\\NEW.DCT", "rewritten"));
    EXPECT_EQ(host_files("sub"), (strings{"Fresh.Dct", "new.dct"}));
    EXPECT_EQ(host_bytes("sub/new.dct"), "rewritten");

    // An output is written beside its final name and moved over it.
    ASSERT_TRUE(write_all("SUB\\NEW.$$$", "complete"));
    EXPECT_TRUE(kel::file_rename("sub\\new.$$$", "SUB/NEW.DCT"));
    EXPECT_EQ(host_files("sub"), (strings{"Fresh.Dct", "new.dct"}));
    EXPECT_EQ(host_bytes("sub/new.dct"), "complete");

    EXPECT_TRUE(kel::file_remove("C:SUB\\FRESH.DCT"));
    EXPECT_FALSE(kel::file_remove("SUB\\FRESH.DCT"));
    EXPECT_EQ(host_files("sub"), strings{"new.dct"});
    EXPECT_EQ(kel::stream_open("NOSUCH\\NEW.DCT", kel::write_binary), nullptr);
}

// ---------------------------------------------------------------- streams

TEST_F(dos_files_pc, TextStreamsWriteCrLfForEveryNewline) {
    kel::dos_stream* s = kel::stream_open("OUT.TXT", kel::write_text);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(kel::stream_putc(s, 'a'));
    EXPECT_TRUE(kel::stream_putc(s, '\n'));
    EXPECT_TRUE(kel::stream_puts(s, "b\nc\r\n"));
    EXPECT_TRUE(kel::stream_write(s, "\n\nd", 3));
    EXPECT_TRUE(kel::stream_close(s));
    EXPECT_EQ(host_bytes("OUT.TXT"), "a\r\nb\r\nc\r\r\n\r\n\r\nd");

    // A newline that falls on the last byte of the buffer still gets both bytes.
    const std::string filler(FILE_BUFFER_BYTES - 1, 'x');
    ASSERT_TRUE(write_all("EDGE.TXT", filler + "\n\n", kel::write_text));
    EXPECT_EQ(host_bytes("EDGE.TXT"), filler + "\r\n\r\n");
}

TEST_F(dos_files_pc, TextStreamsReadCrLfAsOneNewline) {
    struct read_case {
        const char* what;
        std::string on_disk;
        std::string read;
    };
    const std::string filler(FILE_BUFFER_BYTES - 1, 'x');
    const read_case cases[] = {
        {"pairs", "a\r\nb\r\n", "a\nb\n"},
        {"lone CR stays", "a\rb\r", "a\rb\r"},
        {"lone LF stays", "a\nb", "a\nb"},
        {"CR CR LF", "a\r\r\nb", "a\r\nb"},
        {"LF CR", "\n\r", "\n\r"},
        {"pair across the buffer end", filler + "\r\nz", filler + "\nz"},
        {"CR at the buffer end", filler + "\rz", filler + "\rz"},
    };
    for (const read_case& c : cases) {
        SCOPED_TRACE(c.what);
        put("IN.TXT", c.on_disk);
        EXPECT_EQ(read_all("IN.TXT", kel::read_text), c.read);
    }
}

// The lines stream_read_line gives of a file, read in either mode: LF and CR LF end a
// line, any other CR is a byte of it, and a line longer than the buffer is cut, its
// rest skipped.
TEST_F(dos_files_pc, LinesEndAtLfOrCrLfInEitherMode) {
    struct line_case {
        const char* what;
        std::string on_disk;
        strings lines;
    };
    const line_case cases[] = {
        {"LF", "one\ntwo\n", {"one", "two"}},
        {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
        {"no end on the last line", "one\ntwo", {"one", "two"}},
        {"empty lines", "\n\r\n\n", {"", "", ""}},
        {"a CR inside", "a\rb\n", {"a\rb"}},
        {"a CR at the very end", "a\r", {"a\r"}},
        {"cut to the buffer", "abcdefghij\nk\n", {"abcdefg", "k"}},
        {"nothing", "", {}},
    };
    for (kel::stream_mode mode : {kel::read_binary, kel::read_text}) {
        for (const line_case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (mode == kel::read_text ? ", text" : ", binary"));
            put("LINES.TXT", c.on_disk);
            kel::dos_stream* s = kel::stream_open("LINES.TXT", mode);
            ASSERT_NE(s, nullptr);
            strings lines;
            char buf[8];
            while (kel::stream_read_line(s, buf, sizeof buf)) lines.push_back(buf);
            kel::stream_close(s);
            EXPECT_EQ(lines, c.lines);
        }
    }
}

TEST_F(dos_files_pc, BinaryStreamsPassEveryByteUnchanged) {
    std::string every;
    for (int i = 0; i < 256; ++i) every += char(i);
    every += "\r\n\n\r\x1A";
    ASSERT_TRUE(write_all("ALL.BIN", every));
    EXPECT_EQ(host_bytes("ALL.BIN"), every);
    EXPECT_EQ(read_all("ALL.BIN"), every);

    kel::dos_stream* s = kel::stream_open("ALL.BIN", kel::read_binary);
    ASSERT_NE(s, nullptr);
    while (kel::stream_getc(s) >= 0) {
    }
    EXPECT_EQ(kel::stream_getc(s), -1);  // the end stays the end
    EXPECT_FALSE(kel::stream_putc(s, 'x'));
    kel::stream_close(s);
}

TEST_F(dos_files_pc, AFailedWriteIsReportedAndEveryLaterOneFails) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    kel::dos_stream* s = kel::stream_open("C:\\DEV\\FULL", kel::write_binary);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(kel::stream_putc(s, 'x'));  // buffered: the disk is not asked yet
    EXPECT_FALSE(kel::stream_flush(s));
    EXPECT_FALSE(kel::stream_putc(s, 'y'));
    EXPECT_FALSE(kel::stream_puts(s, "z"));
    EXPECT_FALSE(kel::stream_close(s));
}

// ---------------------------------------------------------------- memory blocks

TEST(MemoryBlocks, EveryAllocationGrowsTheProgramInParagraphs) {
    machine_settings settings;
    settings.program_paragraphs = 0x100;
    powered_pc pc(settings);
    EXPECT_EQ(kel::psp_segment(), FIXED_PSP_SEG);
    EXPECT_EQ(kel::program_paragraphs(), 0x100);

    struct alloc_step {
        const char* what;
        void* (*take)();
        uint16_t growth;  // paragraphs the program grows by
    };
    const alloc_step steps[] = {
        {"1 byte", [] { return kel::mem_alloc(1); }, 1},
        {"16 bytes", [] { return kel::mem_alloc(16); }, 1},
        {"17 bytes", [] { return kel::mem_alloc(17); }, 2},
        {"0 bytes", [] { return kel::mem_alloc(0); }, 1},
        {"huge 70000", [] { return static_cast<void*>(kel::mem_alloc_huge(70000).memory); }, 4375},
        // Packed bytes count by their running total: 5, 10, 15, 20 bytes.
        {"packed 5", [] { return static_cast<void*>(kel::mem_alloc_bytes(5)); }, 1},
        {"packed 5 more", [] { return static_cast<void*>(kel::mem_alloc_bytes(5)); }, 0},
        {"packed 15", [] { return static_cast<void*>(kel::mem_alloc_bytes(5)); }, 0},
        {"packed 20", [] { return static_cast<void*>(kel::mem_alloc_bytes(5)); }, 1},
    };
    std::vector<void*> taken;
    for (const alloc_step& s : steps) {
        SCOPED_TRACE(s.what);
        uint16_t before = kel::program_paragraphs();
        void* block = s.take();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(std::find(taken.begin(), taken.end(), block), taken.end());
        taken.push_back(block);
        EXPECT_EQ(kel::program_paragraphs(), before + s.growth);
    }
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(reinterpret_cast<uintptr_t>(taken[i]) % 16, 0u) << i;
    for (size_t i = 6; i < taken.size(); ++i)  // packed: one after the other
        EXPECT_EQ(static_cast<char*>(taken[i]), static_cast<char*>(taken[i - 1]) + 5);
}

TEST(MemoryBlocks, ReleasedMemoryStaysInTheProgramAndIsUsedAgain) {
    powered_pc pc;
    uint16_t start = kel::program_paragraphs();
    void* block = kel::mem_alloc(160);
    EXPECT_EQ(kel::program_paragraphs(), start + 10);
    kel::mem_release(block);
    EXPECT_EQ(kel::program_paragraphs(), start + 10);  // a program's block never shrinks
    ASSERT_NE(kel::mem_alloc(100), nullptr);
    EXPECT_EQ(kel::program_paragraphs(), start + 10);  // fits where the old block was
    ASSERT_NE(kel::mem_alloc(100), nullptr);
    EXPECT_EQ(kel::program_paragraphs(), start + 14);  // the most held at one time
}

TEST(MemoryBlocks, BeyondTheLimitNothingIsGivenAndNothingCounted) {
    machine_settings settings;
    settings.memory_limit_bytes = 64;
    powered_pc pc(settings);
    uint16_t start = kel::program_paragraphs();
    ASSERT_NE(kel::mem_alloc(40), nullptr);  // 3 paragraphs
    EXPECT_EQ(kel::mem_alloc(32), nullptr);
    EXPECT_FALSE(kel::huge_valid(kel::mem_alloc_huge(17)));
    EXPECT_EQ(kel::mem_alloc_bytes(17), nullptr);
    EXPECT_EQ(kel::program_paragraphs(), start + 3);
    EXPECT_NE(kel::mem_alloc_bytes(16), nullptr);  // exactly the last paragraph
    EXPECT_EQ(kel::program_paragraphs(), start + 4);
}

// A text that ends a chunk exactly, one that has a chunk of its own and one that is
// the last so far: the bytes after each can be read (under the sanitizers a read
// past the host's block would stop the test).
TEST(MemoryBlocks, PackedBlocksCanBeReadPastTheirEnds) {
    machine_settings settings;
    settings.memory_above_conventional = true;  // chunks as large as the builder's
    powered_pc pc(settings);
    const uint32_t sizes[] = {PACKED_CHUNK_BYTES - 3, 3, PACKED_CHUNK_BYTES / 2, 7};
    for (uint32_t size : sizes) {
        SCOPED_TRACE(size);
        char* block = kel::mem_alloc_bytes(size);
        ASSERT_NE(block, nullptr);
        std::memset(block, 'x', size);
        volatile char sum = 0;
        for (uint32_t i = 0; i < kel::PACKED_READ_SLACK; ++i) sum = char(sum + block[size + i]);
    }
}

// Only a program let past conventional memory (the builder) grows so large.
TEST(MemoryBlocks, TheSizeSaturatesAtWhatDosCanSay) {
    machine_settings settings;
    settings.memory_above_conventional = true;
    powered_pc pc(settings);
    ASSERT_TRUE(kel::huge_valid(kel::mem_alloc_huge(2u << 20)));
    EXPECT_EQ(kel::program_paragraphs(), 0xFFFF);
}

// The program's block, from the PSP with its image, ends at the top of conventional
// memory as DOS's arena does: every kind of block is refused past it, uncounted, and
// a request for gigabytes is refused as any other.
TEST(MemoryBlocks, TheProgramsBlockEndsAtTheTopOfConventionalMemory) {
    struct top_case {
        uint16_t memory_kb;
        bool above_conventional;
    };
    const top_case cases[] = {{640, false}, {256, false}, {640, true}};
    for (const top_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.memory_kb << " KB" << (c.above_conventional ? ", let past it" : ""));
        machine_settings settings;
        settings.memory_kb = c.memory_kb;
        settings.memory_above_conventional = c.above_conventional;
        powered_pc pc(settings);
        const uint16_t image = kel::program_paragraphs();
        const uint32_t room = uint32_t(c.memory_kb) * 64 - FIXED_PSP_SEG - image;
        ASSERT_NE(kel::mem_alloc(16), nullptr);
        const uint32_t left = (room - 1) * 16;  // bytes below the top
        EXPECT_EQ(kel::huge_valid(kel::mem_alloc_huge(left + 1)), c.above_conventional);
        EXPECT_EQ(kel::mem_alloc(left + 1) != nullptr, c.above_conventional);
        if (c.above_conventional) continue;
        EXPECT_FALSE(kel::huge_valid(kel::mem_alloc_huge(0xFFFFFFFFu)));
        EXPECT_EQ(kel::program_paragraphs(), image + 1);
        // Up to the last paragraph exactly, with packed bytes after a huge block.
        ASSERT_TRUE(kel::huge_valid(kel::mem_alloc_huge(left - 32)));
        ASSERT_NE(kel::mem_alloc_bytes(17), nullptr);
        EXPECT_EQ(kel::mem_alloc_bytes(16), nullptr);
        EXPECT_NE(kel::mem_alloc_bytes(15), nullptr);  // fills its second paragraph
        EXPECT_EQ(kel::mem_alloc(0), nullptr);
        EXPECT_EQ(FIXED_PSP_SEG + kel::program_paragraphs(), uint32_t(c.memory_kb) * 64);
    }
}

}  // namespace
}  // namespace pc
