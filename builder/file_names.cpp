/*
 * Splits and rebuilds DOS file names, so that callers can pass them as typed. The drive, directory
 * and extension functions first normalise the name into a local buffer, which leaves them only '\'
 * and capital drive letters to look for. The default extension rule sits on top and decides
 * whether the name is rewritten at all.
 */
#include "builder/file_names.h"

#include <string.h>

namespace kel {

namespace {

// Names handled here are short; a normalised copy is made in a buffer of this size.
const uint32_t WORK_SIZE = 256;

bool is_drive(const char* name) { return name[0] >= 'A' && name[0] <= 'Z' && name[1] == ':'; }

// The '.' that begins the extension of a normalised name: the last one after the
// last '\', or null when there is none.
char* extension_dot(char* normalised) {
    // Searching from the last '\' keeps a directory's dot from counting: "A.B\C" has no extension.
    char* slash = strrchr(normalised, '\\');
    return strrchr(slash ? slash : normalised, '.');
}

bool acceptable_extension(const char* extension) {
    if (strlen(extension) >= 5) return false;
    for (const char* p = extension; *p; ++p) {
        if (*p == ':' || *p == '\\') return false;
        if (*p == '.' && p != extension) return false;
    }
    return true;
}

void append(char* out, uint32_t size, const char* text) {
    uint32_t length = uint32_t(strlen(out));
    while (*text && length + 1 < size) out[length++] = *text++;
    out[length] = '\0';
}

}  // namespace

void normalise_name(const char* name, char* out, uint32_t size) {
    // A size of zero leaves no room even for the terminator.
    if (size == 0) return;
    uint32_t length = 0;
    for (; *name && length + 1 < size; ++name) {
        char c = *name;
        if (c == ' ') continue;
        if (c == '/') c = '\\';
        if (c >= 'a' && c <= 'z') c = char(c - 32);
        out[length++] = c;
    }
    out[length] = '\0';
}

void drive_part(const char* name, char* out) {
    char work[WORK_SIZE];
    normalise_name(name, work, sizeof work);
    out[0] = '\0';
    if (is_drive(work)) {
        out[0] = work[0];
        out[1] = ':';
        out[2] = '\0';
    }
}

uint32_t directory_part(const char* name, char* out) {
    char work[WORK_SIZE];
    normalise_name(name, work, sizeof work);
    const char* rest = is_drive(work) ? work + 2 : work;
    const char* slash = strrchr(rest, '\\');
    uint32_t length = 0;
    // "C:\FILE" gives "\", the root itself, while "C:\DIR\FILE" gives "\DIR" with length 4.
    if (slash) length = slash == rest ? 1 : uint32_t(slash - rest);
    uint32_t kept = length < DIRECTORY_PART_SIZE - 1 ? length : DIRECTORY_PART_SIZE - 1;
    memcpy(out, rest, kept);
    out[kept] = '\0';
    return length;
}

bool has_extension(const char* name) {
    char work[WORK_SIZE];
    normalise_name(name, work, sizeof work);
    return extension_dot(work) != nullptr;
}

void set_extension(char* name, uint32_t size, const char* extension) {
    char work[WORK_SIZE];
    normalise_name(name, work, sizeof work);
    if (char* dot = extension_dot(work)) *dot = '\0';
    // The old extension is already gone here, so a new one that fails the test leaves the name
    // with none.
    if (acceptable_extension(extension)) {
        if (extension[0] != '.') append(work, sizeof work, ".");
        append(work, sizeof work, extension);
    }
    // append writes after the text already there, so the name is emptied first.
    name[0] = '\0';
    append(name, size, work);
}

void apply_extension_rule(char* name, uint32_t size, bool dictionary) {
    // "WORDS.TXT" becomes "WORDS.DCT" as a dictionary name; as a text name it stays exactly as
    // typed, not even normalised.
    if (dictionary)
        set_extension(name, size, "DCT");
    else if (!has_extension(name))
        set_extension(name, size, "TXT");
}

}  // namespace kel
