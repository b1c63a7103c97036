// The streams of differential_streams/, each shown through keldict and straight in
// tmux, on the main screen and on the alternate one: each must leave both windows
// alike before a pop-up and after one, unless known_differences.txt lists it there
// with its reason.  A known difference is reported (as skipped) while it differs the
// way the list says; once it no longer differs it says so, to be taken off the list;
// if it differs another way, or keldict crashes or hangs on it, it fails.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/byte_stream_text.h"
#include "tests/e2e/differential_case.h"
#include "tests/e2e/stream_file.h"

namespace {

// Each stream file becomes two parameterised cases, one for each screen, so a new file is picked
// up without a change here. A case parses its file, runs it through a case_runner in a scratch
// folder, and only then looks in the list of known differences to decide whether the verdict
// passes, skips or fails. The two plain tests at the end guard what the replay relies on: that the
// stream files and the list can be read, and that the runner tells a crash from a hang.
const std::string STREAMS_DIR = DIFFERENTIAL_STREAMS_DIR;
// Built from STREAMS_DIR, so it must stay below it: globals in one file are initialised in the
// order they are written.
const std::string KNOWN_LIST = STREAMS_DIR + "/known_differences.txt";
const char STREAM_SUFFIX[] = ".stream";

// A folder that cannot be opened gives an empty list, not an error; the DifferentialStreams test
// is what fails then.
std::vector<std::string> stream_names() {
    std::vector<std::string> names;
    if (DIR* dir = opendir(STREAMS_DIR.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            // sizeof counts the closing NUL, so ".stream" gives 8 - 1 = 7.
            size_t suffix = sizeof STREAM_SUFFIX - 1;
            // The size test comes first so that the subtraction cannot wrap on a short name, and
            // being strict it drops a file called just ".stream", whose case would have no name.
            // "a.stream" has 8 characters, is compared from position 1 and yields "a".
            if (name.size() > suffix && name.compare(name.size() - suffix, suffix, STREAM_SUFFIX) == 0)
                names.push_back(name.substr(0, name.size() - suffix));
        }
        closedir(dir);
    }
    // readdir promises no order; sorting keeps the cases in the same order on each machine.
    std::sort(names.begin(), names.end());
    return names;
}

// A list that cannot be read or parsed counts as empty here and its problem is dropped, so listed
// differences then fail as unlisted ones. The DifferentialStreams test reports the problem itself.
std::vector<e2e::known_difference> known_differences() {
    std::string problem;
    auto text = e2e::read_whole_file(KNOWN_LIST);
    auto known = text ? e2e::parse_known_differences(*text, problem) : std::nullopt;
    return known ? *known : std::vector<e2e::known_difference>{};
}

struct replayed {
    std::string name;
    e2e::program_screen screen;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// replayed; without it a failure would show the raw bytes of the parameter.
void PrintTo(const replayed& r, std::ostream* out) { *out << r.name << " (" << e2e::screen_name(r.screen) << ")"; }

std::vector<replayed> replayed_cases() {
    std::vector<replayed> cases;
    for (const std::string& name : stream_names())
        for (e2e::program_screen screen : {e2e::program_screen::main, e2e::program_screen::alternate})
            cases.push_back({name, screen});
    return cases;
}

// googletest takes only letters, digits and underscores in a name and refuses duplicates. A stream
// "wrap-2" becomes "wrap_2_" and the screen's name, so "a-b" and "a.b" could not both be streams.
std::string test_name(const testing::TestParamInfo<replayed>& info) {
    std::string name = info.param.name + "_" + e2e::screen_name(info.param.screen);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// A scratch folder of the test's own, removed with what is in it.
struct scratch_dir {
    std::string path;
    scratch_dir() {
        // A writable array, since mkdtemp puts the name it chose over the X's. On failure path
        // stays empty, which the tests check before going on.
        char name[] = "/tmp/kel-differential-XXXXXX";
        if (mkdtemp(name)) path = name;
    }
    ~scratch_dir() {
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
};

class DifferentialReplay : public testing::TestWithParam<replayed> {};

TEST_P(DifferentialReplay, LeavesTheScreenAsTmuxAloneLeavesIt) {
    const replayed& r = GetParam();
    std::string problem;
    auto text = e2e::read_whole_file(STREAMS_DIR + "/" + r.name + STREAM_SUFFIX);
    ASSERT_TRUE(text);
    auto file = e2e::parse_stream_file(*text, problem);
    ASSERT_TRUE(file) << r.name << ": " << problem;
    // Declared before the runner, so it is destroyed after it and the folder outlasts the run.
    scratch_dir scratch;
    ASSERT_FALSE(scratch.path.empty());
    e2e::case_runner runner({KELDICT_PATH, KELDICT_DIR, scratch.path}, "kel-replay-" + std::to_string(getpid()));
    e2e::differential_case c{file->stream, file->cols, file->rows, file->term, r.screen};
    e2e::case_result result = runner.run(c);
    std::string shown = "\n  stream " + e2e::stream_text(file->stream) + " at " + std::to_string(c.cols) + "x" +
                        std::to_string(c.rows) + ", TERM=" + c.term + "\n  " + file->comment;

    std::vector<e2e::known_difference> known = known_differences();
    // Name and screen must both match: an entry for the main screen does not excuse the alternate
    // one.
    auto k = std::find_if(known.begin(), known.end(),
                          [&](const e2e::known_difference& d) { return d.name == r.name && d.screen == r.screen; });
    if (k == known.end()) {
        EXPECT_EQ(result.verdict, e2e::case_verdict::same) << e2e::describe(result) << shown;
        return;
    }
    // These two come before any comparison with the list, so a crash or a hang fails even if an
    // entry names that verdict.
    ASSERT_NE(result.verdict, e2e::case_verdict::crashed) << e2e::describe(result) << shown;
    ASSERT_NE(result.verdict, e2e::case_verdict::hung) << e2e::describe(result) << shown;
    if (result.verdict == e2e::case_verdict::same)
        GTEST_SKIP() << "a known difference no longer differs: take it off " << KNOWN_LIST << shown;
    e2e::case_result expected{k->verdict, k->what, ""};
    ASSERT_TRUE(e2e::same_way(result, expected))
        << "a known difference (" << e2e::verdict_name(k->verdict) << " " << k->what << ") differs another way now: "
        << e2e::describe(result) << shown;
    GTEST_SKIP() << "known difference: " << k->reason << "\n  " << e2e::describe(result) << shown;
}

INSTANTIATE_TEST_SUITE_P(Streams, DifferentialReplay, testing::ValuesIn(replayed_cases()), test_name);

TEST(DifferentialStreams, EveryFileReadsAndEveryKnownDifferenceNamesOne) {
    std::vector<std::string> names = stream_names();
    ASSERT_FALSE(names.empty()) << STREAMS_DIR;
    for (const std::string& name : names) {
        std::string problem;
        auto text = e2e::read_whole_file(STREAMS_DIR + "/" + name + STREAM_SUFFIX);
        ASSERT_TRUE(text) << name;
        auto file = e2e::parse_stream_file(*text, problem);
        EXPECT_TRUE(file) << name << ": " << problem;
        if (file) {
            EXPECT_FALSE(file->comment.empty()) << name << " says nothing of what it shows";
        }
    }
    std::string problem;
    auto text = e2e::read_whole_file(KNOWN_LIST);
    ASSERT_TRUE(text) << KNOWN_LIST;
    auto known = e2e::parse_known_differences(*text, problem);
    ASSERT_TRUE(known) << problem;
    for (const e2e::known_difference& k : *known) {
        // An entry with a misspelt name would match no case and so excuse nothing, unnoticed but
        // for this check.
        EXPECT_TRUE(std::count(names.begin(), names.end(), k.name)) << k.name << " is not in " << STREAMS_DIR;
        EXPECT_FALSE(k.reason.empty()) << k.name;
    }
}

// The verdicts that are not about the screen, with stand-ins for keldict: one that
// dies at once, and one that spins and never reads the program's output.
TEST(DifferentialCase, TellsACrashFromAHang) {
    scratch_dir scratch;
    ASSERT_FALSE(scratch.path.empty());
    const struct {
        const char* name;
        const char* script;
        e2e::case_verdict verdict;
        const char* what;
    } stand_ins[] = {
        {"crashing", "kill -SEGV $$\n", e2e::case_verdict::crashed, "keldict"},
        {"spinning", "while :; do :; done\n", e2e::case_verdict::hung, "keldict"},
    };
    for (const auto& s : stand_ins) {
        SCOPED_TRACE(s.name);
        std::string path = scratch.path + "/stand-in.sh";
        // The temporary stream is closed at the end of this statement, so the script is complete
        // before it is run; Linux refuses to execute a file still open for writing.
        std::ofstream(path) << "#!/bin/sh\n" << s.script;
        chmod(path.c_str(), 0755);
        e2e::case_runner runner({path, KELDICT_DIR, scratch.path}, "kel-stand-in-" + std::to_string(getpid()));
        e2e::case_result result = runner.run({"text\r\n", 80, 24, "tmux-256color", e2e::program_screen::main});
        EXPECT_EQ(result.verdict, s.verdict) << e2e::describe(result);
        EXPECT_EQ(result.what, s.what) << e2e::describe(result);
    }
}

}  // namespace
