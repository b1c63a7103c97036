// One differential case: a program's output shown through keldict and straight in
// tmux, in two windows of one size and terminal type, compared as the program left
// it, and again after a pop-up has opened and closed over it.
#pragma once

#include <optional>
#include <string>

namespace e2e {

enum class program_screen { main, alternate };

const char* screen_name(program_screen screen);  // "main", "alternate"
std::optional<program_screen> screen_named(const std::string& name);

struct differential_case {
    std::string stream;
    int cols = 80;
    int rows = 24;
    std::string term = "tmux-256color";
    program_screen screen = program_screen::main;
};

// What the program writes: on the alternate screen, the switch to it and the stream.
std::string program_output(const differential_case& c);

enum class case_verdict { same, differs_before, differs_after, crashed, hung };

// "same", "differs-before", "differs-after", "crashed", "hung"
const char* verdict_name(case_verdict verdict);
std::optional<case_verdict> verdict_named(const std::string& name);

struct case_result {
    case_verdict verdict = case_verdict::same;
    std::string what;    // what differed first ("screen", "cursor_x", "the window"), or what gave way
    std::string detail;  // the first differing row or value, both sides
    // Where the program was when the window opened: a stream may switch screens itself.
    // Known once its output is all shown; until then, the screen it started on.
    bool alternate_at_pop_up = false;
};

// Whether two results differ the same way: the same verdict about the same thing.
bool same_way(const case_result& a, const case_result& b);

// "differs-after cursor_x: under keldict 78, alone 80"
std::string describe(const case_result& result);

struct case_paths {
    std::string keldict;
    std::string build_dir;    // the dictionary's folder, where both programs start
    std::string scratch_dir;  // the streams' files and the programs' markers
};

// Runs cases one after another, their windows in one tmux server of its own.
class case_runner {
public:
    case_runner(case_paths paths, std::string server);
    case_result run(const differential_case& c);

private:
    case_result run_steps(const differential_case& c, bool& alternate_at_pop_up);

    case_paths paths_;
    std::string server_;
    int runs_ = 0;
};

}  // namespace e2e
