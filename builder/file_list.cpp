#include "builder/file_list.h"

#include <string.h>

#include "builder/answers.h"
#include "builder/builder_state.h"
#include "builder/console_output.h"
#include "builder/fatal_error.h"
#include "builder/file_names.h"
#include "builder/sort_table.h"
#include "platform/platform.h"
#include "platform/program_arguments.h"

namespace kel {

namespace {

bool is_name_separator(char c) { return c == ' ' || c == '+'; }

// The search runs in a record of our own; the caller's transfer area is current
// again after every call.
bool search_step(uint8_t* record, const char* pattern) {
    uint8_t* callers = get_transfer_area();
    set_transfer_area(record);
    bool found = pattern ? find_first(pattern, 0) : find_next();
    set_transfer_area(callers);
    return found;
}

// The bare name of the last match.  The record is filled by the platform; a name
// that is not terminated inside it is taken as no name at all.
const char* found_name(const uint8_t* record) {
    const char* name = reinterpret_cast<const char*>(record + DTA_NAME_OFFSET);
    if (!memchr(name, '\0', DTA_SIZE - DTA_NAME_OFFSET)) return "";
    return name;
}

// Builds drive + directory (+ '\') + bare name; false when it would not fit in a
// list name, so a long name is never cut into the name of another file.
bool full_name(const char* drive, const char* directory, const char* bare, char* out) {
    uint32_t d = uint32_t(strlen(drive)), p = uint32_t(strlen(directory)), b = uint32_t(strlen(bare));
    bool separator = p > 0 && directory[p - 1] != '\\';
    uint32_t length = d + p + (separator ? 1 : 0) + b;
    if (b == 0 || length > NAME_MAX_CHARS) return false;
    char* at = out;
    memcpy(at, drive, d), at += d;
    memcpy(at, directory, p), at += p;
    if (separator) *at++ = '\\';
    memcpy(at, bare, b + 1);
    return true;
}

void append_name(builder_state& state, file_list& list, const char* name) {
    if (list.count >= FILE_LIST_MAX) fatal_error(state, "Too many files");
    uint32_t size = uint32_t(strlen(name)) + 1;
    char* copy = mem_alloc_bytes(size);
    if (!copy) fatal_error(state, "Out of memory");
    memcpy(copy, name, size);
    list.names[list.count++] = copy;
}

bool has_wildcard(const char* name) { return strpbrk(name, "*?") != nullptr; }

// Expands one typed name; false when it matched nothing.  A host path has no
// extension for the list's default to stand in for: written with slashes and without
// one, a name that finds a file as it stands is that file, and in the text list a
// wildcard so written matches the files without an extension too.  Whatever else it
// finds is found with the default, as for every other name, and so is the name a
// miss reports.
bool take_name(builder_state& state, file_list& list, char* name) {
    int16_t found = 0;
    if (is_plainly_host_path(name) && !has_extension(name)) {
        char as_given[NAME_BUFFER_SIZE];
        normalise_name(name, as_given, sizeof as_given);
        bool wildcard = has_wildcard(as_given);
        if (!wildcard || !list.dictionary) found = expand_name(state, list, as_given);
        if (found > 0 && !wildcard) return true;
    }
    apply_extension_rule(name, NAME_BUFFER_SIZE, list.dictionary);
    found = int16_t(found + expand_name(state, list, name));
    if (found == 0) print_err("\nFile '%s' not found\n", name);
    return found > 0;
}

// Walks one answer; false when a name matched nothing (the rest is not used).
bool take_answer(builder_state& state, file_list& list, const char* answer) {
    uint32_t at = 0;
    while (answer[at]) {
        while (is_name_separator(answer[at])) ++at;
        char name[NAME_BUFFER_SIZE];
        uint32_t length = 0;
        while (answer[at] && !is_name_separator(answer[at]) && length < NAME_MAX_CHARS)
            name[length++] = answer[at++];
        name[length] = '\0';
        if (!take_name(state, list, name)) return false;
    }
    return true;
}

}  // namespace

int16_t expand_name(builder_state& state, file_list& list, const char* name) {
    char drive[DRIVE_PART_SIZE];
    char directory[DIRECTORY_PART_SIZE];
    drive_part(name, drive);
    // A directory too long to keep would be cut into the name of another one, so a
    // name in it matches nothing.
    if (directory_part(name, directory) > DIRECTORY_MAX_CHARS) return 0;
    uint8_t record[DTA_SIZE] = {};
    int16_t appended = 0;
    for (bool found = search_step(record, name); found; found = search_step(record, nullptr)) {
        char full[NAME_MAX_CHARS + 1];
        if (!full_name(drive, directory, found_name(record), full)) continue;
        append_name(state, list, full);
        ++appended;
    }
    return appended;
}

void fill_file_list(builder_state& state, file_list& list) {
    for (;;) {
        list.count = 0;
        char answer[ANSWER_SIZE];
        read_field(state, list.prompt, answer);
        bool whole = take_answer(state, list, answer);
        if (whole || state.line_mode) {
            if (!whole) state.input_unread = true;
            break;
        }
    }
    if (list.count >= 2) sort_table(list.names, list.count, compare_bytes, false);
}

}  // namespace kel
