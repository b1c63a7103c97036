// The installed programs: a staged `cmake --install` that runs from any folder with
// its own dictionary, and the Debian package's contents and dependencies, as Debian
// ships a package: stripped programs, compressed manual pages, a copyright file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/e2e/tmux_session.h"

namespace {

namespace fs = std::filesystem;

const std::string BUILD_DIR = KELDICT_DIR;
// The window's top edge as a UTF-8 terminal shows it, with double-line corners and rules around
// the title.
const std::string TITLE_ROW = "\u2554\u2550Kelvane Dictionary\u2550\u2557";

// A fresh folder, removed with all it holds.
struct scratch {
    fs::path path;
    // mkdtemp writes the unique name over the X's, so the template must be a writable array, not a
    // pointer to a literal.
    scratch() {
        char name[] = "/tmp/kel-install-XXXXXX";
        path = mkdtemp(name);
    }
    // Runs as well when a failed ASSERT returns from the test early.
    ~scratch() { fs::remove_all(path); }
};

// Runs a shell command and returns what it printed. The added 2>&1 binds to the last command of an
// && chain only. The status is the wait status from pclose, not the bare exit code: 0 means a
// clean exit, while exit code 1 arrives as 256 on Linux. If popen fails, status keeps the caller's
// value, which is why the tests start it at -1.
std::string output_of(const std::string& command, int& status) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    std::string out;
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    status = pclose(pipe);
    return out;
}

TEST(Install, AStagedInstallRunsFromAnyFolderWithItsOwnDictionary) {
    scratch prefix, home;
    int status = -1;
    std::string log = output_of(std::string(CMAKE_COMMAND) + " --install " + e2e::shell_quote(BUILD_DIR) +
                                    " --prefix " + e2e::shell_quote(prefix.path.string()),
                                status);
    ASSERT_EQ(status, 0) << log;
    for (const char* file : {"bin/keldict", "bin/kelbuild", "share/keldict/KELSMALL.DCT", "share/man/man1/keldict.1.gz",
                             "share/man/man1/kelbuild.1.gz", "share/doc/keldict/copyright",
                             "share/doc/keldict/changelog.gz"})
        EXPECT_TRUE(fs::exists(prefix.path / file)) << file;
    const std::string keldict = (prefix.path / "bin/keldict").string();
    EXPECT_EQ(output_of(e2e::shell_quote(keldict) + " --version", status), "keldict 1.02\n");

    // From a folder without a dictionary, the installed one is found.
    e2e::tmux_session s("cd " + e2e::shell_quote(home.path.string()) + " && " + e2e::shell_quote(keldict) +
                            " TEST; echo \"keldict ended with $?\"; exec sleep 600",
                        80, 25);
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.wait_for("Kelvane Dictionary installed")) << s.last_screen_text();
    s.send_keys({"M-p"});
    ASSERT_TRUE(s.wait_for(TITLE_ROW)) << s.last_screen_text();
    s.send_keys({"Escape"});
    EXPECT_TRUE(s.wait_for("keldict ended with 0")) << s.last_screen_text();
}

TEST(Install, TheDebianPackageHoldsTheProgramsAndNamesWhatTheyNeed) {
    scratch out, root;
    int status = -1;
    std::string log = output_of("cd " + e2e::shell_quote(BUILD_DIR) + " && " + std::string(CPACK_COMMAND) +
                                    " -G DEB -B " + e2e::shell_quote(out.path.string()),
                                status);
    ASSERT_EQ(status, 0) << log;
    std::string package;
    for (const auto& entry : fs::directory_iterator(out.path))
        if (entry.path().extension() == ".deb") package = entry.path().string();
    ASSERT_FALSE(package.empty()) << log;
    EXPECT_EQ(fs::path(package).filename().string().rfind("keldict_1.02_", 0), 0u) << package;

    std::string contents = output_of("dpkg-deb -c " + e2e::shell_quote(package), status);
    for (const char* file : {"./usr/bin/keldict", "./usr/bin/kelbuild", "./usr/share/keldict/KELSMALL.DCT",
                             "./usr/share/man/man1/keldict.1.gz", "./usr/share/man/man1/kelbuild.1.gz",
                             "./usr/share/doc/keldict/copyright", "./usr/share/doc/keldict/changelog.gz"})
        EXPECT_NE(contents.find(file), std::string::npos)
            << file << "\n" << contents;
    EXPECT_EQ(contents.find(".1\n"), std::string::npos) << "a manual page not compressed\n" << contents;
    std::string depends = output_of("dpkg-deb -f " + e2e::shell_quote(package) + " Depends", status);
    for (const char* library : {"libvterm0", "libncursesw6", "libtinfo6", "libstdc++6"})
        EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;

    // Unpacked, its programs run.
    output_of("dpkg-deb -x " + e2e::shell_quote(package) + " " + e2e::shell_quote(root.path.string()), status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(output_of(e2e::shell_quote((root.path / "usr/bin/kelbuild").string()) + " --version", status),
              "kelbuild 1.01\n");

    // The programs hold no symbol table and no debugging information.
    for (const char* program : {"usr/bin/keldict", "usr/bin/kelbuild"}) {
        std::string sections = output_of("readelf -S -W " + e2e::shell_quote((root.path / program).string()), status);
        ASSERT_EQ(status, 0) << sections;
        EXPECT_NE(sections.find(".text"), std::string::npos) << sections;
        EXPECT_EQ(sections.find(".symtab"), std::string::npos) << program << " is not stripped";
        EXPECT_EQ(sections.find(".debug_"), std::string::npos) << program << " has debugging information";
    }
    // The manual pages are the pages of man/, compressed without a name or a time in
    // them (gzip -9n), so the same page gives the same bytes.
    for (const char* page : {"keldict.1", "kelbuild.1"}) {
        const fs::path compressed = root.path / "usr/share/man/man1" / (std::string(page) + ".gz");
        EXPECT_EQ(output_of("gzip -dc " + e2e::shell_quote(compressed.string()), status),
                  output_of(std::string("cat ") + e2e::shell_quote(std::string(SOURCE_DIR) + "/man/" + page), status))
            << page;
        std::string header = output_of("head -c 8 " + e2e::shell_quote(compressed.string()) + " | od -An -tx1", status);
        EXPECT_EQ(header, " 1f 8b 08 00 00 00 00 00\n") << page << ": a name or a time in the header";
    }
    // The copyright file is in Debian's machine-readable form, and carries the notice
    // of the word list the default dictionary is made from.
    std::string copyright = output_of("cat " + e2e::shell_quote((root.path / "usr/share/doc/keldict/copyright").string()), status);
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u)
        << copyright;
    EXPECT_NE(copyright.find("\nFiles: usr/share/keldict/KELSMALL.DCT\n"), std::string::npos) << copyright;
    EXPECT_NE(copyright.find("Kevin Atkinson"), std::string::npos) << copyright;
}

}  // namespace
