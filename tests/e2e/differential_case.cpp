/*
 * Plays one stream of program output in two tmux windows of equal size, one with keldict running
 * the program and one without it, and compares what they show. run_steps starts both, waits for
 * their marker files, lets the screens settle and compares them, then opens and closes the pop-up
 * and compares again. The first step that fails or differs decides the verdict. When a wait runs
 * out, twin_windows looks at the window and process first, so that a crash or hang is not reported
 * as a mere difference on screen.
 */
#include "tests/e2e/differential_case.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>
#include <utility>

#include "tests/e2e/pane_state.h"
#include "tests/e2e/process_sample.h"
#include "tests/e2e/tmux_session.h"

namespace e2e {

namespace {

const std::string TITLE = "\u2554\u2550Kelvane Dictionary\u2550\u2557";
const std::string BOTTOM_LINE = "ESC to Quit";
// Both programs clear the screen and the scrollback first, so that keldict's sign-on
// is not part of what is compared.
const std::string CLEAR = "printf '\\033[H\\033[2J\\033[3J'";
// These are upper limits for polling, not delays; a step goes on as soon as its condition holds.
const double START_SECONDS = 10.0;
const double WINDOW_SECONDS = 5.0;
const double SETTLE_SECONDS = 10.0;
const auto LOOK_INTERVAL = std::chrono::milliseconds(100);

using clock_type = std::chrono::steady_clock;

struct named_verdict {
    case_verdict verdict;
    const char* name;
};

// Read in both directions, by verdict_name and verdict_named. A verdict without an entry here
// would be written as "?".
const named_verdict VERDICTS[] = {{case_verdict::same, "same"},
                                  {case_verdict::differs_before, "differs-before"},
                                  {case_verdict::differs_after, "differs-after"},
                                  {case_verdict::crashed, "crashed"},
                                  {case_verdict::hung, "hung"}};

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The case's files, gone with the case.
struct scratch_files {
    std::string output, marks[2];
    ~scratch_files() {
        for (const std::string* p : {&output, &marks[0], &marks[1]}) std::remove(p->c_str());
    }
};

bool wait_for(const std::function<bool()>& done, double seconds) {
    auto deadline = clock_type::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // Tried before the clock is read, so the condition gets at least one look however little
        // time there is.
        if (done()) return true;
        if (clock_type::now() > deadline) return false;
        std::this_thread::sleep_for(LOOK_INTERVAL / 2);
    }
}

bool shows(const std::vector<std::string>& rows, const std::string& text) {
    int row, col;
    return find_text(rows, text, row, col);
}

// The two windows of a case and what keldict's process is doing.
struct twin_windows {
    // Only references are held, so both sessions must outlive this object.
    tmux_session& under_keldict;
    tmux_session& alone;
    pid_t keldict = 0;

    // Why keldict's window has nothing running in it any more, if so.
    std::optional<case_result> gone() const {
        std::string dead = under_keldict.command(
            "display-message", "-p '#{pane_dead} #{pane_dead_status} #{pane_dead_signal}'");
        if (dead.empty()) return case_result{case_verdict::crashed, "keldict", "its window has gone"};
        if (dead[0] != '1') return std::nullopt;
        int status = -1, signal = 0;
        std::sscanf(dead.c_str() + 1, "%d %d", &status, &signal);
        std::string how = signal > 0 ? "killed by signal " + std::to_string(signal) : "ended with status " + std::to_string(status);
        return case_result{case_verdict::crashed, "keldict", how};
    }

    // Whether keldict, still there, is busy for good or stuck: from two looks at its
    // processor time a little apart.
    std::optional<case_result> not_answering() const {
        if (auto g = gone()) return g;
        process_sample first = sample_process(keldict);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        process_sample second = sample_process(keldict);
        if (!second.alive) return case_result{case_verdict::crashed, "keldict", "its process has gone"};
        long ticks_per_second = sysconf(_SC_CLK_TCK);
        // At 100 ticks per second the limit is 40 ticks, while half a second offers 50 on one
        // processor: about 80% busy counts as hung.
        if (second.cpu_ticks - first.cpu_ticks >= ticks_per_second * 4 / 10)
            return case_result{case_verdict::hung, "keldict", "busy without end (" + std::string(1, second.state) + ")"};
        // D is an uninterruptible wait and T a stopped process. Any other state proves nothing, so
        // the caller is left to give its own reason.
        if (second.state == 'D' || second.state == 'T')
            return case_result{case_verdict::hung, "keldict", "stuck in state " + std::string(1, second.state) + " (" +
                                                                   second.waiting_in + ")"};
        return std::nullopt;
    }

    // Both windows as they stay, once keldict has read all the program wrote; nothing
    // when they keep changing.
    std::optional<std::pair<pane_state, pane_state>> settled(bool alone_too, const pane_state& alone_before) const {
        std::optional<pane_state> last_with, last_alone;
        auto deadline = clock_type::now() + std::chrono::duration<double>(SETTLE_SECONDS);
        while (clock_type::now() < deadline) {
            // Sampled before the captures, so that a picture counts as settled only if keldict was
            // already waiting when it was taken.
            bool idle = waits_for_input(sample_process(keldict));
            pane_state with = capture_pane_state(under_keldict);
            // After the pop-up the plain window is not captured again; its earlier state stands in
            // for it.
            pane_state without = alone_too ? capture_pane_state(alone) : alone_before;
            // Needs two equal looks in a row, one LOOK_INTERVAL apart, so the first look can never
            // be enough.
            if (idle && last_with && *last_with == with && last_alone && *last_alone == without)
                return std::pair{with, without};
            last_with = with;
            last_alone = without;
            std::this_thread::sleep_for(LOOK_INTERVAL);
        }
        return std::nullopt;
    }

    // `when` completes the sentence, as in "still changing before the pop-up". The screen is named
    // only when the process itself gives no reason.
    case_result unsettled(const char* when) const {
        if (auto n = not_answering()) return *n;
        return case_result{case_verdict::hung, "the screen", std::string("still changing ") + when};
    }
};

}  // namespace

const char* screen_name(program_screen screen) { return screen == program_screen::main ? "main" : "alternate"; }

std::optional<program_screen> screen_named(const std::string& name) {
    if (name == "main") return program_screen::main;
    if (name == "alternate") return program_screen::alternate;
    return std::nullopt;
}

std::string program_output(const differential_case& c) {
    // This sequence switches the terminal to its alternate screen. It is part of the output, so
    // keldict has to handle it like the rest of the stream.
    return c.screen == program_screen::alternate ? "\033[?1049h" + c.stream : c.stream;
}

const char* verdict_name(case_verdict verdict) {
    for (const named_verdict& v : VERDICTS)
        if (v.verdict == verdict) return v.name;
    return "?";
}

std::optional<case_verdict> verdict_named(const std::string& name) {
    for (const named_verdict& v : VERDICTS)
        if (name == v.name) return v.verdict;
    return std::nullopt;
}

// `detail` is left out on purpose: keldict "killed by signal 11" and keldict "ended with status 1"
// count as the same failure.
bool same_way(const case_result& a, const case_result& b) { return a.verdict == b.verdict && a.what == b.what; }

std::string describe(const case_result& result) {
    std::string text = verdict_name(result.verdict);
    if (!result.what.empty()) text += " " + result.what;
    if (!result.detail.empty()) text += ": " + result.detail;
    return text;
}

case_runner::case_runner(case_paths paths, std::string server) : paths_(std::move(paths)), server_(std::move(server)) {}

case_result case_runner::run(const differential_case& c) {
    bool alternate = c.screen == program_screen::alternate;
    // `alternate` starts as the screen the case asks for. run_steps replaces it with what the
    // plain window really shows, since the stream may switch screens itself; if a step before that
    // fails, the requested value stays.
    case_result r = run_steps(c, alternate);
    r.alternate_at_pop_up = alternate;
    return r;
}

case_result case_runner::run_steps(const differential_case& c, bool& alternate) {
    // Declared before the two sessions and therefore destroyed after them, so the files are
    // removed last.
    scratch_files files;
    // The counter gives each run its own names: the third run on server "a" uses a-3.out.
    std::string base = paths_.scratch_dir + "/" + server_ + "-" + std::to_string(++runs_);
    files.output = base + ".out";
    files.marks[0] = base + ".keldict-done";
    files.marks[1] = base + ".alone-done";
    // A mark left over under the same name would end the wait below before cat had run.
    for (const std::string& mark : files.marks) std::remove(mark.c_str());
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // either window reads it.
    std::ofstream(files.output, std::ios::binary) << program_output(c);

    // The same sh line in both; it marks when cat is done, and sleeps on.
    auto program = [&](const std::string& mark) {
        // Quoted twice because two shells read it: the one tmux starts and the sh named here. The
        // sleep keeps the program alive while its screen is examined.
        return "sh -c " + shell_quote(CLEAR + "; cat " + shell_quote(files.output) + "; : > " + shell_quote(mark) +
                                      "; exec sleep 600");
    };
    // With exec, no shell stays in between: env and then the program take over the pane's first
    // process and its pid.
    std::string start = "cd " + shell_quote(paths_.build_dir) + " && exec env HOME=/nonexistent SHELL=/bin/sh TERM=" +
                        shell_quote(c.term) + " ";
    tmux_session with(start + shell_quote(paths_.keldict) + " /D " + shell_quote(paths_.build_dir + "/KELSMALL") +
                          " -- " + program(files.marks[0]),
                      c.cols, c.rows, server_);
    tmux_session without(start + program(files.marks[1]), c.cols, c.rows, server_);
    if (!with.started() || !without.started()) return {case_verdict::hung, "tmux", "a window did not start"};
    // Because of that exec, the pane's pid is keldict's own, which is what the processor samples
    // need.
    twin_windows twin{with, without, pid_t(std::atol(with.command("display-message", "-p '#{pane_pid}'").c_str()))};

    // Before any pop-up.
    if (!wait_for([&] { return exists(files.marks[0]) && exists(files.marks[1]); }, START_SECONDS)) {
        if (auto n = twin.not_answering()) return *n;
        // cat blocks once its terminal is no longer read, so a missing mark on this side points at
        // keldict.
        if (!exists(files.marks[0])) return {case_verdict::hung, "keldict", "the program's output was not all read"};
        return {case_verdict::hung, "tmux", "the program alone did not finish"};
    }
    // The mark shows only that cat has finished writing; keldict may still be working through the
    // output, which this waits for.
    auto before = twin.settled(true, pane_state{});
    if (!before) return twin.unsettled("before the pop-up");
    // keldict may have ended since it was last sampled, and its loss would otherwise be reported
    // as a difference between the screens.
    if (auto g = twin.gone()) return *g;
    alternate = on_alternate_screen(before->second);
    if (auto d = first_difference(before->first, before->second))
        return {case_verdict::differs_before, d->what, d->detail};

    // A pop-up opened and closed again.
    with.send_keys({"M-p"});
    if (!with.wait_until([](const std::vector<std::string>& rows) { return shows(rows, TITLE) && shows(rows, BOTTOM_LINE); },
                         WINDOW_SECONDS)) {
        if (auto n = twin.not_answering()) return *n;
        std::vector<std::string> rows = with.screen();
        std::string seen = shows(rows, BOTTOM_LINE) ? "only its bottom line"
                           : shows(rows, TITLE)     ? "only its frame"
                                                    : "nothing of it";
        return {case_verdict::differs_after, "the window",
                seen + " drawn within " + std::to_string(int(WINDOW_SECONDS)) + " s"};
    }
    std::string drawn;
    // Waits for two equal captures in a row, so that Escape does not arrive while the pop-up is
    // half drawn. The outcome is ignored: if the window keeps changing, Escape is sent anyway once
    // the time is up.
    wait_for([&] {
        std::string now = with.screen_with_attributes();
        bool same = now == drawn;
        drawn = now;
        return same;
    }, WINDOW_SECONDS);
    with.send_keys({"Escape"});
    // Both texts must be gone; a pop-up erased only in part still counts as shown.
    if (!with.wait_until([](const std::vector<std::string>& rows) { return !shows(rows, TITLE) && !shows(rows, BOTTOM_LINE); },
                         WINDOW_SECONDS)) {
        if (auto n = twin.not_answering()) return *n;
        return {case_verdict::differs_after, "the window", "still shown " + std::to_string(int(WINDOW_SECONDS)) + " s after ESC"};
    }
    // Compares keldict's window with the plain one as it was before the pop-up, so anything the
    // pop-up failed to restore shows up as differs_after.
    auto after = twin.settled(false, before->second);
    if (!after) return twin.unsettled("after the pop-up");
    if (auto g = twin.gone()) return *g;
    if (auto d = first_difference(after->first, after->second)) return {case_verdict::differs_after, d->what, d->detail};
    return {case_verdict::same, "", ""};
}

}  // namespace e2e
