// Whole runs of kelbuild over the Debian word lists, against a plain build of the
// same lists done here: words read a byte at a time (a list in UTF-8 throughout by its
// characters, each standing for the letters kel::word_chars_of gives), compared a
// byte at a time,
// Shell-sorted with the halving gaps, neighbours removed, front-coded and written.
// Equal-comparing words (CURAC'AOS and CURACAO'S) keep the order that sort gives,
// so any change to a comparison's sign or to the sort's moves shows as a difference
// in the files.  The console lines are built here too, every progress step with them,
// and the warning a dictionary too large for conventional memory brings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "builder/utf8_text.h"
#include "common/dictionary_limits.h"
#include "program_run.h"

namespace builder_test {
namespace {

using namespace std::string_literals;

bool is_word_char(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '\'';
}

bool is_white(unsigned char c) {
    c &= 127;
    return c == ' ' || (c >= 9 && c <= 13);
}

// Letters, digits and the space take part in the order; a high byte counts as the
// byte 128 lower, the space as 32 alone.
bool is_significant(unsigned char c) {
    if (c == ' ') return true;
    c &= 127;
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

int plain_compare(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && !is_significant(a[i])) ++i;
        while (j < b.size() && !is_significant(b[j])) ++j;
        int ca = i < a.size() ? (unsigned char)a[i] : 0;
        int cb = j < b.size() ? (unsigned char)b[j] : 0;
        if (ca != cb) return ca - cb;
        if (ca == 0) return int(a.size()) - int(b.size());
        ++i, ++j;
    }
}

struct plain_build {
    std::string out;  // everything after the banner
    std::string dictionary;
    std::string text;
    long stored_bytes = 0;  // the dictionary's byte size
};

// What the builder says after a run that wrote `name` of `stored_bytes`.
std::string size_warning(const std::string& name, long stored_bytes) {
    if (stored_bytes <= kel::CONVENTIONAL_BYTE_SIZE_MAX) return "";
    return "\nWarning: " + name + " has " + std::to_string(stored_bytes) + " bytes of words; keldict holds at most " +
           std::to_string(kel::CONVENTIONAL_BYTE_SIZE_MAX) +
           " in conventional memory,\nso it loads only into extended memory (an XMS driver, and no NOXMS)\n";
}

void progress(std::string& out, const std::string& line, long n) {
    out += "\r" + line;
    if (n > 0) out += " " + std::to_string(n);
}

// A count as "%5ld" prints it.
std::string width5(long n) {
    std::string digits = std::to_string(n);
    return std::string(digits.size() < 5 ? 5 - digits.size() : 0, ' ') + digits;
}

// The code points of `bytes` when it is UTF-8 throughout and not all ASCII, each one
// whole (no overlong form, surrogate or code point past 10FFFFh); false otherwise.
bool utf8_code_points(const std::string& bytes, std::vector<uint32_t>& out) {
    bool beyond_ascii = false;
    for (size_t i = 0; i < bytes.size();) {
        unsigned char lead = bytes[i];
        size_t n = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        if (n == 0 || i + n > bytes.size()) return false;
        uint32_t cp = n == 1 ? lead : lead & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) {
            unsigned char c = bytes[i + k];
            if ((c & 0xC0) != 0x80) return false;
            cp = cp << 6 | (c & 0x3F);
        }
        static const uint32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < SMALLEST[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        beyond_ascii |= n > 1;
        out.push_back(cp);
        i += n;
    }
    return beyond_ascii;
}

// The bytes as the reader sees them: a UTF-8 list as the letters its characters stand
// for, a space for each character that separates words; any other list as it is.
std::string as_read(const std::string& bytes) {
    std::vector<uint32_t> code_points;
    if (!utf8_code_points(bytes, code_points)) return bytes;
    std::string seen;
    for (uint32_t cp : code_points) {
        char chars[2];
        size_t n = kel::word_chars_of(cp, chars);
        seen += n == 0 ? std::string(" ") : std::string(chars, n);
    }
    return seen;
}

// What kelbuild ",words,new,new" makes of `file` as the text file WORDS.TXT.
plain_build build_plainly(const std::string& file) {
    const std::string bytes = as_read(file);
    plain_build b;
    b.out = "\n\rReading text file WORDS.TXT -->";
    std::vector<std::string> words;
    long read_bytes = 0;
    size_t at = 0;
    for (;;) {
        std::string run;
        while (at < bytes.size() && !is_word_char(bytes[at] & 127)) ++at;
        while (at < bytes.size() && is_word_char(bytes[at] & 127)) {
            if (run.size() < 20) run += char(bytes[at] & 127);
            ++at;
        }
        ++at;  // the byte that ends the run
        if (run.empty()) break;
        while (!run.empty() && run.back() == '-') run.pop_back();
        for (char& c : run)
            if (c >= 'a' && c <= 'z') c = char(c - 32);
        size_t start = 0;
        while (start < run.size() && (is_white(run[start]) || run[start] == '-' || run[start] == '\'')) ++start;
        if (start < run.size()) {
            words.push_back(run.substr(start));
            read_bytes += long(run.size() - start);
        }
        if (words.size() % 100 == 0) {
            b.out += "\rReading text file WORDS.TXT -->";
            if (!words.empty()) b.out += width5(long(words.size()));
        }
    }
    const long n = long(words.size());
    b.out += "\rReading text file WORDS.TXT -->";
    if (n > 0) b.out += width5(n);
    b.out += " <-- Done\n\nTotals: " + std::to_string(n) + " words in " + std::to_string(read_bytes) + " bytes\n\n";

    b.out += "Sorting words --> ";
    for (long gap = n / 2; gap > 0; gap /= 2) {
        for (long i = gap; i < n; ++i)
            for (long j = i - gap; j >= 0 && plain_compare(words[j], words[j + gap]) > 0; j -= gap)
                std::swap(words[j], words[j + gap]);
        b.out += "\rSorting words --> " + std::to_string(n / gap);
    }
    b.out += "\rSorting words --> " + std::to_string(n) + " <-- Done\n\n";

    b.out += "Deleting duplicate words --> ";
    std::vector<bool> gone(words.size(), false);
    long unique = n;
    for (long i = 0; i + 1 < n; ++i) {
        if (i % 100 == 0 && i > 0) b.out += "\rDeleting duplicate words --> " + std::to_string(i);
        if (words[i] == words[i + 1]) gone[i] = true, --unique;
    }
    b.out += "\rDeleting duplicate words --> " + std::to_string(unique) + " <-- Done\n\n";

    b.out += "Compressing words --> ";
    std::string records, previous;
    int restart = 0;
    for (long i = 0; i < n; ++i) {
        if (i % 100 == 0 && i > 0) b.out += "\rCompressing words --> " + std::to_string(i);
        if (gone[i]) continue;
        const std::string& w = words[i];
        size_t shared = 0;
        if (++restart < 50)
            while (shared < 9 && shared < w.size() && shared < previous.size() && w[shared] == previous[shared])
                ++shared;
        if (shared >= 2) {
            records += char('0' + shared) + w.substr(shared) + "\0"s;
        } else {
            if (shared == 0) restart = 0;
            records += w + "\0"s;
        }
        previous = w;
        b.text += w + "\r\n";
    }
    b.out += "\rCompressing words --> " + std::to_string(unique) + " <-- Done\n\n";
    b.out += std::to_string(records.size()) + " total bytes in compressed dictionary\n\n";
    b.stored_bytes = long(records.size());
    b.dictionary = std::to_string(unique) + "\0"s + std::to_string(records.size()) + "\0"s + records;

    const std::string writing = "Writing new files NEW.DCT and NEW.TXT -->";
    progress(b.out, writing, 0);
    for (long i = 100; i < n; i += 100) progress(b.out, writing, i);
    progress(b.out, writing, unique);
    b.out += " <-- Done\n\n";
    return b;
}

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class BuilderWordLists : public ::testing::TestWithParam<const char*> {};

TEST_P(BuilderWordLists, MatchThePlainBuildByteForByte) {
    const std::string list = "/usr/share/dict/"s + GetParam();
    if (!std::filesystem::exists(list)) GTEST_SKIP() << list << " is not installed (its Debian package is missing)";
    const std::string bytes = file_bytes(list);
    const plain_build expected = build_plainly(bytes);

    temp_folder folder;
    folder.write("WORDS.TXT", bytes);
    program_result r = run_kelbuild(folder, {",words,new,new"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, size_warning("NEW.DCT", expected.stored_bytes));
    // Compared as flags first, so a failure does not print megabytes.
    EXPECT_TRUE(r.out == BANNER + expected.out) << "console output differs";
    EXPECT_TRUE(folder.read("NEW.DCT") == expected.dictionary) << "NEW.DCT differs";
    EXPECT_TRUE(folder.read("NEW.TXT") == expected.text) << "NEW.TXT differs";

    // Read back as a dictionary, the list is already in order and comes out the same.
    r = run_kelbuild(folder, {"new,,again,again"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, size_warning("AGAIN.DCT", expected.stored_bytes));
    EXPECT_TRUE(folder.read("AGAIN.DCT") == expected.dictionary) << "AGAIN.DCT differs";
    EXPECT_TRUE(folder.read("AGAIN.TXT") == expected.text) << "AGAIN.TXT differs";
}

INSTANTIATE_TEST_SUITE_P(Debian, BuilderWordLists,
                         ::testing::Values("american-english-small", "american-english", "american-english-large",
                                           "american-english-insane"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             for (const char* p = info.param; *p; ++p)
                                 if (*p != '-') name += *p;
                             return name;
                         });

}  // namespace
}  // namespace builder_test
