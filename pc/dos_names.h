// DOS names on the host file system.
//
// An optional "X:" names the host file system, unless the machine has the drive
// stand for a host folder (as DOS's SUBST makes a folder a drive), when the name
// starts in that folder, the drive's root.  '\' and '/' both separate; a leading
// separator starts at the host root, anything else at the current directory.  Each component is matched against the host entries without regard to
// case (an exact-case entry wins), so NEW.DCT finds new.dct; a component that names
// nothing yet is kept as given, so a new file is created with the name as typed.
#pragma once

#include <string>
#include <vector>

namespace pc {

// The host folders that drives D:, E:, ... stand for, in order; an empty one, or a
// drive past the last, names the host file system as C: does.
typedef std::vector<std::string> drive_folders;

const char FIRST_FOLDER_DRIVE = 'D';

// Host path for a whole DOS name ("" for an empty name).
std::string host_path(const char* dos_name, const drive_folders& drives = {});

// Host directory for the directory part of a DOS name: the first `length` bytes of
// `dos_name`, which may hold a drive and end in a separator (length 0 = current).
std::string host_directory(const char* dos_name, size_t length, const drive_folders& drives = {});

// Where the directory part of a DOS name ends: just past its last separator or past
// the drive letter; 0 when the name is a bare file name.
size_t directory_part_length(const char* dos_name);

// Byte comparison with the ASCII letters folded to upper case.
bool same_ignoring_case(const char* a, const char* b);

// Joins a host directory ("" = current) and an entry name.
std::string join_host(const std::string& directory, const std::string& name);

}  // namespace pc
