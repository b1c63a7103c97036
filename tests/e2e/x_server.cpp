#include "tests/e2e/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace e2e {

x_server::x_server(int width, int height, const std::string& log_path) {
    if (!on_path("Xvfb")) {
        failure_ = "Xvfb is not installed";
        return;
    }
    int number[2];
    if (pipe2(number, O_CLOEXEC) != 0) {
        failure_ = "no pipe for -displayfd";
        return;
    }
    // -noreset: the server stays as it is when its last client goes, between one
    // emulator and the next.
    xvfb_ = std::make_unique<background_program>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(number[1]), "-nolisten", "tcp", "-noreset",
                                 "-screen", "0", std::to_string(width) + "x" + std::to_string(height) + "x24"},
        std::vector<std::string>{std::string("PATH=") + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")},
        log_path, "", number[1]);
    close(number[1]);
    // The number comes with a newline once the server listens; EOF means it died.
    std::string text;
    for (;;) {
        pollfd p{number[0], POLLIN, 0};
        int ready = poll(&p, 1, 10000);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char c;
        if (read(number[0], &c, 1) != 1 || c == '\n') break;
        text += c;
    }
    close(number[0]);
    if (text.empty()) {
        failure_ = "Xvfb did not start (see " + log_path + ")";
        xvfb_.reset();
        return;
    }
    display_ = ":" + text;
}

}  // namespace e2e
