// A fresh folder under the system's temporary folder for one test, removed with
// everything in it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kel_test {

struct temp_folder {
    temp_folder();
    ~temp_folder();
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;

    std::filesystem::path path;
    // A file of `bytes` at `name` (relative to the folder), its folders made as needed.
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    std::vector<std::string> files(const std::string& dir = ".") const;  // plain files, sorted
};

}  // namespace kel_test
