/*
 * Makes a uniquely named folder on construction and deletes it on destruction; file names in
 * between are taken relative to it.
 */
#include "tests/support/temp_folder.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kel_test {

namespace fs = std::filesystem;

temp_folder::temp_folder() {
    std::string pattern = (fs::temp_directory_path() / "kel-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable string, which afterwards holds the
    // real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

temp_folder::~temp_folder() {
    // The overload with an error code does not throw on a failed removal, which matters in a
    // destructor.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

void temp_folder::write(const std::string& name, const std::string& bytes) const {
    fs::path p = path / name;
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so a following read sees the bytes.
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string temp_folder::read(const std::string& name) const {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool temp_folder::exists(const std::string& name) const { return fs::exists(path / name); }

std::vector<std::string> temp_folder::files(const std::string& dir) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path / dir))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kel_test
