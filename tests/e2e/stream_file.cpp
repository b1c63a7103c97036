/*
 * Reads and writes the text form of differential cases and reads the list of known differences.
 * Both parsers go line by line and stop at the first bad one, returning nothing and naming the
 * line in `problem`, which they leave untouched on success. The escapes in a stream are left to
 * stream_bytes on the way in and stream_text on the way out.
 */
#include "tests/e2e/stream_file.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/e2e/byte_stream_text.h"

namespace e2e {

namespace {

// Blank lines are kept as empty strings, so callers can count line numbers; a final newline adds
// no line. "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// Splits "word rest" at the first blank.
std::pair<std::string, std::string> first_word(const std::string& line) {
    size_t blank = line.find(' ');
    if (blank == std::string::npos) return {line, ""};
    // Skips the whole run of blanks: "size   80x24" gives "size" and "80x24".
    size_t rest = line.find_first_not_of(' ', blank);
    return {line.substr(0, blank), rest == std::string::npos ? "" : line.substr(rest)};
}

}  // namespace

std::optional<stream_file> parse_stream_file(const std::string& text, std::string& problem) {
    stream_file file;
    bool has_stream = false;
    int number = 0;
    for (const std::string& line : lines_of(text)) {
        // Counted before blank and comment lines are skipped, so that messages give the line's
        // place in the file.
        ++number;
        std::string at = "line " + std::to_string(number) + ": ";
        if (line.empty()) continue;
        if (line[0] == '#') {
            // rfind from position 0 only tests the prefix: "# text" loses two characters, "#text"
            // one.
            file.comment += (file.comment.empty() ? "" : "\n") + line.substr(line.rfind("# ", 0) == 0 ? 2 : 1);
            continue;
        }
        auto [key, value] = first_word(line);
        if (key == "size") {
            char x;
            // The order of the tests matters: `x` and the numbers are set only once all three
            // conversions succeed. "80x" yields two and is refused.
            if (std::sscanf(value.c_str(), "%d%c%d", &file.cols, &x, &file.rows) != 3 || x != 'x' || file.cols < 1 ||
                file.rows < 1) {
                problem = at + "a size is COLSxROWS";
                return std::nullopt;
            }
        } else if (key == "term") {
            file.term = value;
        } else if (key == "stream") {
            // A stream line keeps its blanks: only the one after the key goes.
            std::optional<std::string> bytes = stream_bytes(line.size() > key.size() ? line.substr(key.size() + 1) : "");
            if (!bytes) {
                problem = at + "a malformed escape";
                return std::nullopt;
            }
            file.stream += *bytes;
            // A flag rather than a test for an empty stream, so that a stream line without bytes
            // still counts as one.
            has_stream = true;
        } else {
            problem = at + "unknown key \"" + key + "\"";
            return std::nullopt;
        }
    }
    // Only the stream is required; a missing size or term keeps the default from stream_file.
    if (!has_stream) {
        problem = "no stream line";
        return std::nullopt;
    }
    return file;
}

std::string stream_file_text(const stream_file& file) {
    std::string text;
    for (const std::string& line : lines_of(file.comment)) text += "# " + line + "\n";
    text += "size " + std::to_string(file.cols) + "x" + std::to_string(file.rows) + "\n";
    text += "term " + file.term + "\n";
    // The stream is written as one line, even when it was read from several.
    text += "stream " + stream_text(file.stream) + "\n";
    return text;
}

std::optional<std::vector<known_difference>> parse_known_differences(const std::string& text, std::string& problem) {
    std::vector<known_difference> known;
    int number = 0;
    for (const std::string& line : lines_of(text)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::string at = "line " + std::to_string(number) + ": ";
        known_difference k;
        // Three words are peeled off in turn; what remains may hold blanks and is split at its
        // first colon. "row 3: a: b" gives "row 3" as what and "a: b" as the reason.
        auto [name, after_name] = first_word(line);
        auto [screen, after_screen] = first_word(after_name);
        auto [verdict, after_verdict] = first_word(after_screen);
        size_t colon = after_verdict.find(':');
        std::optional<program_screen> s = screen_named(screen);
        std::optional<case_verdict> v = verdict_named(verdict);
        if (name.empty() || !s || !v || colon == std::string::npos || colon == 0) {
            problem = at + "a known difference is: name main|alternate verdict what: reason";
            return std::nullopt;
        }
        k.name = name;
        k.screen = *s;
        k.verdict = *v;
        k.what = after_verdict.substr(0, colon);
        std::string reason = after_verdict.substr(colon + 1);
        // For a reason that is empty or all blanks the search gives npos, on which substr would
        // throw; min turns it into the length, and the reason becomes empty.
        k.reason = reason.substr(std::min(reason.size(), reason.find_first_not_of(' ')));
        known.push_back(k);
    }
    return known;
}

std::optional<std::string> read_whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file gives an empty string, which callers can tell from the nothing of a file that
    // did not open.
    return text.str();
}

}  // namespace e2e
