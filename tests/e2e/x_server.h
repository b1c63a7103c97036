// A virtual X server (Xvfb) of one test's own: it picks a free display number itself
// and writes it to a pipe (-displayfd), so tests running at once never share one.
#pragma once

#include <memory>
#include <string>

#include "tests/e2e/child_process.h"

namespace e2e {

class x_server {
public:
    // Starts Xvfb with one screen of width x height and waits until it takes clients;
    // its messages go to `log_path`.
    x_server(int width, int height, const std::string& log_path);
    x_server(const x_server&) = delete;
    x_server& operator=(const x_server&) = delete;

    bool started() const { return !display_.empty(); }
    // ":N", for DISPLAY.
    const std::string& display() const { return display_; }
    // Why it did not start, when it did not.
    const std::string& failure() const { return failure_; }

private:
    std::unique_ptr<background_program> xvfb_;
    std::string display_;
    std::string failure_;
};

}  // namespace e2e
