// A differential case kept as a file: what it shows (comment lines), the terminal's
// size and type, and the stream in its text form (byte_stream_text.h):
//
//   # A cut UTF-8 character, then a clear: the clear is held back.
//   size 80x24
//   term tmux-256color
//   stream x\n\341\033[2J
//
// Several stream lines are one stream, in order.  The known differences are a list
// beside them, a line each:
//
//   <file name without .stream> <main|alternate> <verdict> <what>: <reason>
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/differential_case.h"

namespace e2e {

struct stream_file {
    std::string comment;  // its lines, without their "# "
    std::string stream;
    int cols = 80;
    int rows = 24;
    std::string term = "tmux-256color";
};

// The file's record, or nothing with `problem` saying what is wrong with its text.
std::optional<stream_file> parse_stream_file(const std::string& text, std::string& problem);
std::string stream_file_text(const stream_file& file);

struct known_difference {
    std::string name;
    program_screen screen = program_screen::main;
    case_verdict verdict = case_verdict::differs_after;
    std::string what;
    std::string reason;
};

// Blank lines and # comments are skipped.
std::optional<std::vector<known_difference>> parse_known_differences(const std::string& text, std::string& problem);

// The whole of a file; nothing when it cannot be read.
std::optional<std::string> read_whole_file(const std::string& path);

}  // namespace e2e
