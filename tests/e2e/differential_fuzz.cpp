// Random streams shown through keldict and straight in tmux, in parallel tmux
// servers, for a number of cases or of minutes.  Each case runs on the main screen and
// on the alternate one; the counts of each verdict are printed for both apart, and
// every case that does not come out the same is written to the output folder as a
// stream file (the first few of each way of differing minimised), ready to be replayed
// or put into tests/e2e/differential_streams/.
//
//   differential_fuzz [--minutes T | --cases N] [--jobs J] [--seed S] [--from I]
//                     [--hostile PERCENT] [--out DIR] [--minimise K] [--tries N] [--verbose]
//   differential_fuzz [--jobs J] [--shrink] [--out DIR] FILE.stream...
//
// Case I of seed S is made again with --seed S --from I --cases 1.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/byte_stream_text.h"
#include "tests/e2e/differential_case.h"
#include "tests/e2e/pane_state.h"
#include "tests/e2e/random_stream.h"
#include "tests/e2e/stream_file.h"
#include "tests/e2e/stream_minimiser.h"

namespace {

using clock_type = std::chrono::steady_clock;

// Each job is a tmux server with two windows; more than this many at once load the
// machine enough to slow every case down.
const int JOBS_MAX = 6;
// A stream no longer than this is minimised by its bytes too, once by its units.
const size_t BYTE_MINIMISING_MAX = 300;

// `files` picks the mode: with none the jobs make random cases, otherwise they show the files, and
// the seed, first index, count and time go unused. `cases` is optional so that no count can be
// told from a count of 0; `minutes` limits a run only above 0. Given both, whichever is reached
// first ends the run.
struct options {
    std::optional<long> cases;
    double minutes = 0;
    int jobs = JOBS_MAX;
    uint64_t seed = 0;
    bool seed_given = false;
    long from = 0;
    int hostile = 33;
    std::string out = "differential-cases";
    int minimise = 3;
    int tries = 150;
    bool verbose = false;
    bool shrink = false;
    std::vector<std::string> files;
};

const char USAGE[] =
    "usage: differential_fuzz [--minutes T | --cases N] [--jobs J] [--seed S] [--from I]\n"
    "                         [--hostile PERCENT] [--out DIR] [--minimise K] [--tries N] [--verbose]\n"
    "       differential_fuzz [--jobs J] [--shrink] [--out DIR] FILE.stream...\n";

std::optional<options> parse_options(int argc, char** argv) {
    options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves `i` past it, or gives null at the end of the line,
        // which fails the parse. The branches for flags without a value, and for file names, stand
        // before the one that calls this; a flag of that kind added after it would swallow the
        // argument behind it.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--shrink") {
            o.shrink = true;
        } else if (a.rfind("--", 0) != 0) {
            o.files.push_back(a);
        } else if (!(v = value())) {
            return std::nullopt;
        } else if (a == "--cases") {
            o.cases = std::atol(v);
        } else if (a == "--minutes") {
            o.minutes = std::atof(v);
        } else if (a == "--jobs") {
            o.jobs = std::atoi(v);
        } else if (a == "--seed") {
            // Base 0 accepts hex as well as decimal, so a seed printed by hex() can be given back
            // as it stands: 0x0000000000000010 is read as 16.
            o.seed = std::strtoull(v, nullptr, 0);
            o.seed_given = true;
        } else if (a == "--from") {
            o.from = std::atol(v);
        } else if (a == "--hostile") {
            o.hostile = std::atoi(v);
        } else if (a == "--out") {
            o.out = v;
        } else if (a == "--minimise") {
            o.minimise = std::atoi(v);
        } else if (a == "--tries") {
            o.tries = std::atoi(v);
        } else {
            return std::nullopt;
        }
    }
    if (o.jobs < 1 || o.jobs > JOBS_MAX) {
        std::fprintf(stderr, "differential_fuzz: --jobs is 1 to %d\n", JOBS_MAX);
        return std::nullopt;
    }
    // With neither a count, a time nor a file, the run lasts one minute. `--cases 20` alone leaves
    // `minutes` at 0, which random_cases takes as no time limit.
    if (!o.cases && o.minutes <= 0 && o.files.empty()) o.minutes = 1;
    return o;
}

// Set by the signal handler, read by the jobs between cases and by the minimiser before each run.
// It does not break into a case under way: after Ctrl-C the jobs finish the one they have, and
// main goes on to print the summary and remove the scratch folder.
std::atomic<bool> stopping{false};
void on_stop(int) { stopping = true; }

std::string hex(uint64_t n) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, n);
    return text;
}

// Turns every byte that is not a letter or digit into '_', for use in a file name: "main
// differs-after cursor_x" gives "main_differs_after_cursor_x". The cast is needed because isalnum
// is undefined for a negative char, such as a byte of UTF-8.
std::string slug(const std::string& text) {
    std::string s;
    for (char c : text) s += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return s;
}

// A screen's position here is the first index of the count tables in run_state, 0 for main and 1
// for alternate. stream_files picks by `i % 2` and summary names its rows from this array, so the
// order can't be changed here alone.
const e2e::program_screen SCREENS[] = {e2e::program_screen::main, e2e::program_screen::alternate};
const e2e::case_verdict VERDICTS[] = {e2e::case_verdict::same, e2e::case_verdict::differs_before,
                                      e2e::case_verdict::differs_after, e2e::case_verdict::crashed,
                                      e2e::case_verdict::hung};

// What the run has seen so far, shared by the jobs.
struct run_state {
    // Guards the plain fields below; `next` is atomic and is drawn without it. It must not be held
    // while a case runs or is minimised, or the other jobs would stand still, nor by a caller of
    // summary, which takes it itself.
    std::mutex lock;
    std::atomic<long> next{0};
    long cases = 0;
    // The second index is the verdict as an int, in the order of case_verdict, so [1][3] counts
    // crashes of cases started on the alternate screen. A new verdict needs a wider table here and
    // below, and another column in summary.
    long counts[2][5] = {};
    long counts_at_pop_up[2][5] = {};  // by where the program was when the window opened
    long unseen_at_pop_up[2] = {};     // of those differing after, in nothing that shows
    std::map<std::string, long> ways;       // "main differs-after cursor_x" and how often
    std::map<std::string, int> minimised;   // ways whose minimised cases are written
    std::map<std::string, std::string> smallest;  // each way's smallest stream written
};

// "main differs-after cursor_x"; "main-then-alternate ..." for a stream that switched.
std::string way_of(e2e::program_screen screen, const e2e::case_result& r) {
    std::string where = e2e::screen_name(screen);
    if (r.alternate_at_pop_up != (screen == e2e::program_screen::alternate))
        where += std::string("-then-") + (r.alternate_at_pop_up ? "alternate" : "main");
    return where + " " + e2e::verdict_name(r.verdict) + (r.what.empty() ? "" : " " + r.what);
}

// Runs `still_differs` for the minimiser no longer than the run may last.
struct minimising {
    e2e::case_runner& runner;
    e2e::differential_case c;
    // What a smaller stream must repeat, as same_way judges it. `last` is the result of the latest
    // stream that did; callers start it equal to `wanted`, so it still describes the original when
    // nothing smaller is found.
    e2e::case_result wanted;
    clock_type::time_point deadline;
    int runs = 0;
    e2e::case_result last;

    bool differs(const std::string& stream) {
        // Cutting can turn plain output into a question: without its m, "\033[mc" becomes
        // "\033[c", which asks the terminal what it is. Such a stream, and any offered after a
        // stop or the deadline, is refused before a run is spent on it; to the minimiser it is one
        // that does not differ.
        if (stopping || clock_type::now() > deadline || e2e::asks_the_terminal(stream)) return false;
        e2e::differential_case t = c;
        t.stream = stream;
        ++runs;
        e2e::case_result r = runner.run(t);
        if (!e2e::same_way(r, wanted)) return false;
        last = r;
        return true;
    }
};

// A stream made as small as the budget allows: by units, then by bytes.
std::string minimise(minimising& m, const e2e::unit_list& units, int tries) {
    e2e::unit_list kept = e2e::minimise_units(
        units, [&](const e2e::unit_list& l) { return m.differs(e2e::joined_stream(l)); }, tries);
    std::string stream = e2e::joined_stream(kept);
    // The byte pass gets what the unit pass left over: with 150 tries and 90 runs spent, 60.
    // `runs` counts the streams that were run, so candidates refused at the top of `differs` take
    // nothing from this share.
    if (stream.size() <= BYTE_MINIMISING_MAX && tries - m.runs > 0)
        stream = e2e::minimise_bytes(
            stream, [&](const std::string& b) { return m.differs(e2e::joined_stream({b})); }, tries - m.runs);
    // Each try of the byte pass ran its bytes through joined_stream, so the result goes through it
    // too. What is returned is then the stream that was seen to differ, not the bare bytes it was
    // made from.
    return e2e::joined_stream({stream});
}

void write_case(const std::string& path, const e2e::differential_case& c, const std::string& comment) {
    e2e::stream_file f;
    f.comment = comment;
    f.stream = c.stream;
    f.cols = c.cols;
    f.rows = c.rows;
    f.term = c.term;
    std::ofstream(path) << e2e::stream_file_text(f);
}

// Records one result, and writes the case out when it did not come out the same.
void keep(const options& o, run_state& state, e2e::case_runner& runner, const e2e::differential_case& c,
          const e2e::unit_list& units, const e2e::case_result& r, const std::string& origin,
          clock_type::time_point deadline, long index) {
    std::string way = way_of(c.screen, r);
    bool minimise_it = false;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        state.counts[c.screen == e2e::program_screen::main ? 0 : 1][int(r.verdict)]++;
        state.counts_at_pop_up[r.alternate_at_pop_up ? 1 : 0][int(r.verdict)]++;
        if (r.verdict == e2e::case_verdict::differs_after && e2e::shows_nothing(r.what))
            state.unseen_at_pop_up[r.alternate_at_pop_up ? 1 : 0]++;
        if (r.verdict == e2e::case_verdict::same) return;
        state.ways[way]++;
        if (state.minimised[way] < o.minimise) {
            // The place is taken under the lock, before the work starts. With --minimise 3 and two
            // places gone, two jobs that meet the same way together can't both take the third; the
            // later one writes its stream whole.
            state.minimised[way]++;
            minimise_it = true;
        }
    }
    e2e::differential_case kept = c;
    e2e::case_result shown = r;
    std::string how;
    if (minimise_it) {
        minimising m{runner, c, r, deadline, 0, r};
        kept.stream = minimise(m, units, o.tries);
        shown = m.last;
        how = "minimised from " + std::to_string(c.stream.size()) + " bytes to " + std::to_string(kept.stream.size()) +
              " in " + std::to_string(m.runs) + " runs";
    } else {
        how = "not minimised: others that differ this way are";
    }
    std::string comment = e2e::describe(shown) + "\non the " + e2e::screen_name(c.screen) + " screen; " + origin + "\n" + how;
    // The index sets cases apart, and the way, which begins with the starting screen, sets apart
    // the two results of one case: 12-main_differs_after_cursor_x.stream.
    std::string path = o.out + "/" + std::to_string(index) + "-" + slug(way) + ".stream";
    write_case(path, kept, comment);
    std::lock_guard<std::mutex> guard(state.lock);
    auto& smallest = state.smallest[way];
    if (minimise_it && (smallest.empty() || kept.stream.size() < smallest.size())) smallest = kept.stream;
    if (o.verbose) std::fprintf(stderr, "%s: %s\n", path.c_str(), e2e::describe(shown).c_str());
}

e2e::case_paths paths(const std::string& scratch) { return {KELDICT_PATH, KELDICT_DIR, scratch}; }

void random_cases(const options& o, run_state& state, int job, const std::string& scratch, clock_type::time_point deadline) {
    e2e::case_runner runner(paths(scratch), "kel-diff-" + std::to_string(getpid()) + "-" + std::to_string(job));
    while (!stopping) {
        // Each job draws a different index. With --from 100 --cases 3 they take 100, 101 and 102,
        // and any later number ends the loop of the job that draws it. The limits are looked at
        // only between cases, so one begun just before the deadline is still run on both screens.
        long index = o.from + state.next++;
        if (o.cases && index >= o.from + *o.cases) break;
        if (o.minutes > 0 && clock_type::now() > deadline) break;
        // The case follows from the run's seed and its index, whichever job draws it. The stream
        // has a seed of its own, derived from the case's. The hostile percentage enters the choice
        // as well, so a replay should be given the same --hostile.
        uint64_t seed = e2e::case_seed(o.seed, uint64_t(index));
        e2e::case_choice choice = e2e::choose_case(seed, o.hostile);
        e2e::unit_list units = e2e::random_stream_units(e2e::case_seed(seed, 1), choice.shape);
        std::string stream = e2e::joined_stream(units);
        std::string origin = "case " + std::to_string(index) + " of seed " + hex(o.seed) + ", " +
                             (choice.shape.hostile ? "hostile" : "ordinary") + ", TERM=" + choice.term;
        for (e2e::program_screen screen : SCREENS) {
            e2e::differential_case c{stream, choice.shape.cols, choice.shape.rows, choice.term, screen};
            e2e::case_result r = runner.run(c);
            if (o.verbose)
                std::fprintf(stderr, "case %ld %s %dx%d %s: %s\n  %s\n", index, e2e::screen_name(screen), c.cols, c.rows,
                             c.term.c_str(), e2e::describe(r).c_str(), e2e::stream_text(stream).c_str());
            keep(o, state, runner, c, units, r, origin, deadline + std::chrono::minutes(2), index);
        }
        // Counted once for the two screens, so at the end the verdict counts add up to twice this
        // number.
        std::lock_guard<std::mutex> guard(state.lock);
        state.cases++;
    }
}

void stream_files(const options& o, run_state& state, int job, const std::string& scratch) {
    e2e::case_runner runner(paths(scratch), "kel-diff-" + std::to_string(getpid()) + "-" + std::to_string(job));
    for (;;) {
        // Each file stands for two numbers, one for each screen: number 5 is the third file (5 / 2
        // = 2) on the alternate screen (5 % 2 = 1). A number of twice the file count or more ends
        // the job.
        long i = state.next++;
        if (stopping || i >= long(o.files.size() * 2)) break;
        const std::string& name = o.files[size_t(i / 2)];
        e2e::program_screen screen = SCREENS[i % 2];
        std::string problem;
        auto text = e2e::read_whole_file(name);
        auto file = text ? e2e::parse_stream_file(*text, problem) : std::nullopt;
        if (!file) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), text ? problem.c_str() : "cannot be read");
            continue;
        }
        e2e::differential_case c{file->stream, file->cols, file->rows, file->term, screen};
        e2e::case_result r = runner.run(c);
        std::string line = name + " " + e2e::screen_name(screen) + ": " + e2e::describe(r);
        if (o.shrink && r.verdict != e2e::case_verdict::same) {
            // A day is in practice no time limit: the tries, or a stop signal, end the shrinking.
            // Only the byte pass is used, since a stream read from a file is not divided into
            // units.
            minimising m{runner, c, r, clock_type::now() + std::chrono::hours(24), 0, r};
            e2e::differential_case small = c;
            small.stream = e2e::joined_stream({e2e::minimise_bytes(
                c.stream, [&](const std::string& b) { return m.differs(e2e::joined_stream({b})); }, o.tries)});
            // Without a '/', rfind gives npos and npos + 1 wraps to 0, so a bare name is kept
            // whole; without a '.', nothing is cut from the end. "dir/cut.stream" on the main
            // screen becomes "cut-main.stream" in the output folder.
            std::string base = name.substr(name.rfind('/') + 1);
            std::string path = o.out + "/" + base.substr(0, base.rfind('.')) + "-" + e2e::screen_name(screen) + ".stream";
            write_case(path, small, e2e::describe(m.last) + "\non the " + e2e::screen_name(screen) + " screen; from " + name);
            line += "\n  minimised in " + std::to_string(m.runs) + " runs: " + e2e::stream_text(small.stream) + " (" + path + ")";
        }
        std::lock_guard<std::mutex> guard(state.lock);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        state.counts[i % 2][int(r.verdict)]++;
        state.counts_at_pop_up[r.alternate_at_pop_up ? 1 : 0][int(r.verdict)]++;
        if (r.verdict == e2e::case_verdict::differs_after && e2e::shows_nothing(r.what))
            state.unseen_at_pop_up[r.alternate_at_pop_up ? 1 : 0]++;
    }
}

std::string summary(const options& o, run_state& state, double minutes) {
    std::lock_guard<std::mutex> guard(state.lock);
    std::string s;
    char line[256];
    if (o.files.empty()) {
        std::snprintf(line, sizeof line, "seed %s: %ld cases in %.1f minutes, %d jobs, %d%% hostile\n", hex(o.seed).c_str(),
                      state.cases, minutes, o.jobs, o.hostile);
        s += line;
    }
    // Once by the screen each case started on, once by the screen the program was on
    // when the window opened (a stream may switch screens itself).
    for (auto [title, counts] : {std::pair{"started", state.counts}, std::pair{"at pop-up", state.counts_at_pop_up}}) {
        std::snprintf(line, sizeof line, "%-9s  screen     same  differs-before  differs-after  crashed  hung\n", title);
        s += line;
        for (int screen = 0; screen < 2; ++screen) {
            const long* c = counts[screen];
            std::snprintf(line, sizeof line, "%-9s  %-9s %5ld  %14ld  %13ld  %7ld  %4ld\n", "",
                          e2e::screen_name(SCREENS[screen]), c[0], c[1], c[2], c[3], c[4]);
            s += line;
        }
    }
    // Differences that only tmux's records of the cells show ("blank cells", "unseen
    // attributes"), and the share of cases that differ in what shows.
    for (int screen = 0; screen < 2; ++screen) {
        const long* c = state.counts_at_pop_up[screen];
        // With 90 the same, 2 differing before, 6 after, 1 crashed and 1 hung, and 4 of the 6
        // unseen, `all` is 100 and `shown` is 10 - 4 = 6: 10.0% differ in all, 6.0% in what shows.
        // When no case has been counted the shares are given as 0 instead of dividing by zero.
        long all = c[0] + c[1] + c[2] + c[3] + c[4];
        long shown = c[1] + c[2] + c[3] + c[4] - state.unseen_at_pop_up[screen];
        std::snprintf(line, sizeof line,
                      "at pop-up on the %s screen: %ld differ after in nothing that shows; %.1f%% differ in all, "
                      "%.1f%% in what shows\n",
                      e2e::screen_name(SCREENS[screen]), state.unseen_at_pop_up[screen],
                      all ? 100.0 * (c[1] + c[2] + c[3] + c[4]) / double(all) : 0.0, all ? 100.0 * shown / double(all) : 0.0);
        s += line;
    }
    if (!state.ways.empty()) s += "ways of differing (count, smallest minimised stream):\n";
    for (const auto& [way, count] : state.ways) {
        std::snprintf(line, sizeof line, "%6ld  %s", count, way.c_str());
        s += line;
        auto smallest = state.smallest.find(way);
        if (smallest != state.smallest.end()) s += "\n        " + e2e::stream_text(smallest->second);
        s += "\n";
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<options> parsed = parse_options(argc, argv);
    if (!parsed) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    options o = *parsed;
    if (!o.seed_given)
        o.seed = e2e::case_seed(uint64_t(std::chrono::system_clock::now().time_since_epoch().count()), uint64_t(getpid()));
    mkdir(o.out.c_str(), 0755);
    char scratch_name[] = "/tmp/kel-differential-XXXXXX";
    if (!mkdtemp(scratch_name)) {
        std::perror("differential_fuzz: scratch folder");
        return 1;
    }
    std::string scratch = scratch_name;
    struct sigaction action = {};
    action.sa_handler = on_stop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    run_state state;
    auto started = clock_type::now();
    auto deadline = started + std::chrono::duration_cast<clock_type::duration>(std::chrono::duration<double>(o.minutes * 60));
    if (o.files.empty())
        std::fprintf(stderr, "differential_fuzz: seed %s, %d jobs, %s\n", hex(o.seed).c_str(), o.jobs,
                     o.cases ? (std::to_string(*o.cases) + " cases").c_str() : (std::to_string(o.minutes) + " minutes").c_str());
    std::vector<std::thread> jobs;
    // `job` is captured by value because the loop goes on changing it while the threads start; the
    // rest is shared by reference and outlives them, as they are joined below.
    for (int job = 0; job < o.jobs; ++job)
        jobs.emplace_back([&, job] {
            if (o.files.empty())
                random_cases(o, state, job, scratch, deadline);
            else
                stream_files(o, state, job, scratch);
        });
    // A line of counts every few minutes, for a long run watched from a terminal.
    std::atomic<bool> done{false};
    std::thread progress([&] {
        auto next = clock_type::now() + std::chrono::minutes(5);
        while (!done) {
            // Short sleeps let the thread see `done` within about 200 ms; one sleep of five
            // minutes would hold up the end of the run.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (clock_type::now() < next || !o.files.empty()) continue;
            next += std::chrono::minutes(5);
            double minutes = std::chrono::duration<double>(clock_type::now() - started).count() / 60;
            std::fprintf(stderr, "--- %.0f minutes\n%s", minutes, summary(o, state, minutes).c_str());
        }
    });
    for (std::thread& t : jobs) t.join();
    done = true;
    progress.join();
    double minutes = std::chrono::duration<double>(clock_type::now() - started).count() / 60;
    std::string text = summary(o, state, minutes);
    std::fputs(text.c_str(), stdout);
    if (o.files.empty()) std::ofstream(o.out + "/summary.txt") << text;
    std::system(("rm -rf '" + scratch + "'").c_str());
    // Columns 3 and 4 are the crashed and the hung. Streams that merely differ leave the status at
    // 0, so a caller who wants to know of those must read the summary or the written cases.
    long failures = 0;
    for (auto& screen : state.counts) failures += screen[3] + screen[4];
    return failures > 0 ? 1 : 0;
}
