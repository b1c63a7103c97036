#include "builder/answers.h"

#include <string.h>

#include "builder/builder_state.h"
#include "builder/console_output.h"
#include "builder/fatal_error.h"
#include "platform/ascii.h"
#include "platform/platform.h"

namespace kel {

namespace {

void upper_case_and_trim(char* text) {
    uint32_t length = 0;
    for (char* p = text; *p; ++p, ++length) *p = ascii_upper(*p);
    while (length > 0 && text[length - 1] == ' ') text[--length] = '\0';
    uint32_t start = 0;
    while (text[start] == ' ') ++start;
    if (start > 0) memmove(text, text + start, length - start + 1);
}

// Takes the field at the line cursor; longer fields are cut to the answer buffer.
void take_line_field(builder_state& state, char* answer) {
    const char* line = state.command_line;
    uint32_t& at = state.line_cursor;
    while (is_ascii_space(line[at])) ++at;
    uint32_t kept = 0;
    for (; line[at] && line[at] != ','; ++at)
        if (kept < ANSWER_MAX_CHARS) answer[kept++] = line[at];
    answer[kept] = '\0';
    if (line[at] == ',') {
        ++at;
        // A comma at the very end still owes one empty answer: leave a blank behind
        // for the next field, after which the line is used up.
        if (!line[at]) state.command_line[--at] = ' ';
    }
}

void ask_console(const char* prompt, char* answer) {
    stream_puts(std_out(), prompt);
    stream_flush(std_out());
    // A closed input answers with nothing, so no question is asked for ever.
    if (!stream_read_line(std_in(), answer, ANSWER_SIZE)) answer[0] = '\0';
}

}  // namespace

void join_command_line(builder_state& state, int argc, const char* const* argv) {
    uint32_t size = 1;
    for (int i = 1; i < argc; ++i) size += uint32_t(strlen(argv[i])) + 1;
    char* line = mem_alloc_bytes(size);
    if (!line) fatal_error(state, "Out of memory");
    uint32_t length = 0;
    for (int i = 1; i < argc; ++i) {
        uint32_t n = uint32_t(strlen(argv[i]));
        memcpy(line + length, argv[i], n);
        length += n;
        line[length++] = ' ';
    }
    while (length > 0 && line[length - 1] == ' ') --length;
    line[length] = '\0';
    uint32_t start = 0;
    while (line[start] == ' ') ++start;
    state.command_line = line + start;
    state.line_cursor = 0;
    state.line_mode = state.command_line[0] != '\0';
}

void read_field(builder_state& state, const char* prompt, char* answer) {
    if (state.line_mode && state.command_line[state.line_cursor])
        take_line_field(state, answer);
    else
        ask_console(prompt, answer);
    upper_case_and_trim(answer);
}

}  // namespace kel
