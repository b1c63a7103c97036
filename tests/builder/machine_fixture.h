// An emulated PC for the builder pieces run inside the test program.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "program_run.h"
#include "tests/support/test_host.h"

namespace kel {

class builder_machine : public ::testing::Test {
protected:

    // Standard output of the program, from here to captured_out().
    void start_capture() { testing::internal::CaptureStdout(); }
    std::string captured_out() {
        stream_flush(std_out());
        return testing::internal::GetCapturedStdout();
    }

    // A file in the test's own folder, and its name for the program.
    std::string file_with(const std::string& name, const std::string& bytes) {
        folder_.write(name, bytes);
        return (folder_.path / name).string();
    }

    // As kelbuild runs it: its word table may grow past conventional memory.
    static pc::machine_settings builder_settings() {
        pc::machine_settings s;
        s.memory_above_conventional = true;
        return s;
    }

    pc::test_pc pc_{builder_settings()};
    builder_test::temp_folder folder_;
};

}  // namespace kel
