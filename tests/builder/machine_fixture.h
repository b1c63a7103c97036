// An emulated PC for the builder pieces run inside the test program.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "kernel/platform.h"
#include "pc/machine.h"
#include "program_run.h"

namespace kel {

class builder_machine : public ::testing::Test {
protected:
    builder_machine() { pc::set_current(&machine_); }
    ~builder_machine() override { pc::set_current(nullptr); }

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

    pc::machine machine_;
    builder_test::temp_folder folder_;
};

}  // namespace kel
