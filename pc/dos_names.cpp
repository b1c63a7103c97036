// DOS names on the host file system: drive, separators and case.
#include "pc/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "platform/ascii.h"

namespace pc {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool has_drive(const char* name) {
    char c = kel::ascii_upper(name[0]);
    return c >= 'A' && c <= 'Z' && name[1] == ':';
}

bool is_directory(const std::string& path) {
    struct stat st;
    return stat(path.empty() ? "." : path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The host entry of `directory` that `component` names.  An exact-case entry wins;
// otherwise the first entry in byte order that differs only in case (so the choice
// does not depend on the order the host lists a directory in); otherwise the
// component as given.
std::string match_component(const std::string& directory, const std::string& component, bool directories_only) {
    std::string exact = join_host(directory, component);
    if (directories_only ? is_directory(exact) : exists(exact)) return component;
    std::string best;
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (!dir) return component;
    while (dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (!same_ignoring_case(name, component.c_str())) continue;
        if (directories_only && !is_directory(join_host(directory, name))) continue;
        if (best.empty() || std::strcmp(name, best.c_str()) < 0) best = name;
    }
    closedir(dir);
    return best.empty() ? component : best;
}

// Splits the part of a name after its drive into components; empty components (a
// doubled separator) are passed over as DOS does.
std::vector<std::string> components(const char* path, size_t length) {
    std::vector<std::string> parts;
    std::string part;
    for (size_t i = 0; i < length; ++i) {
        if (is_separator(path[i])) {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += path[i];
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// The host folder a drive stands for; empty for the host file system.
std::string drive_folder(char drive, const drive_folders& drives) {
    size_t index = size_t(kel::ascii_upper(drive) - FIRST_FOLDER_DRIVE);
    return kel::ascii_upper(drive) >= FIRST_FOLDER_DRIVE && index < drives.size() ? drives[index] : "";
}

// Resolves a name's components; the last one is a directory when `last_is_directory`.
std::string resolve(const char* name, size_t length, bool last_is_directory, const drive_folders& drives) {
    size_t at = 0;
    std::string folder;
    if (length >= 2 && has_drive(name)) {
        at = 2;
        folder = drive_folder(name[0], drives);
    }
    bool absolute = at < length && is_separator(name[at]);
    std::vector<std::string> parts = components(name + at, length - at);
    std::string path = !folder.empty() ? folder : absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        bool last = i + 1 == parts.size();
        std::string entry = parts[i] == "." || parts[i] == ".."
                                ? parts[i]
                                : match_component(path, parts[i], !last || last_is_directory);
        path = join_host(path, entry);
    }
    return path;
}

}  // namespace

bool same_ignoring_case(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (kel::ascii_upper(*a) != kel::ascii_upper(*b)) return false;
    return *a == *b;
}

std::string join_host(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

size_t directory_part_length(const char* dos_name) {
    size_t length = has_drive(dos_name) ? 2 : 0;
    for (size_t i = length; dos_name[i]; ++i)
        if (is_separator(dos_name[i])) length = i + 1;
    return length;
}

std::string host_path(const char* dos_name, const drive_folders& drives) {
    size_t length = std::strlen(dos_name);
    std::string path = resolve(dos_name, length, false, drives);
    // A bare drive or a name ending in a separator names a directory.
    if (path.empty() && length > 0) return ".";
    return path;
}

std::string host_directory(const char* dos_name, size_t length, const drive_folders& drives) {
    return resolve(dos_name, length, true, drives);
}

}  // namespace pc
