/*
 * Gives render tests an X display. The constructor forces software GL, then adopts a DISPLAY that
 * is already set, or forks a server and reads the display number it writes to a pipe. ok_ turns
 * true only once display_ is filled; each failing path leaves a message in error_ instead.
 */
#include "tests/render/XvfbDisplay.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace eng::testkit {

XvfbDisplay::XvfbDisplay() {
    // The GL driver must be the software one, the same on every machine.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    if (const char* d = std::getenv("DISPLAY"); d != nullptr && *d != '\0') {
        display_ = d;
        ok_ = true;
        return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "pipe failed";
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        // Large enough for a 1080 x 1920 window; -displayfd lets the server choose a free number.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x2048x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Without this the parent would itself hold a write end open, and a server that dies early
    // would never show up as end of file.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        error_ = "fork failed";
        return;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Only polls that bring nothing count towards the ten seconds. A child that ends with
    // _exit(127) closes the pipe, so read gives 0 and the loop stops early.
    for (int waited = 0; waited < 10000;) {
        if (poll(&p, 1, 100) > 0) {
            char buf[32];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) {
                break;
            }
            number.append(buf, static_cast<std::size_t>(n));
            if (number.find('\n') != std::string::npos) {
                break;
            }
        } else {
            waited += 100;
        }
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) {
        number.pop_back();
    }
    if (number.empty()) {
        error_ = "Xvfb did not start (is the xvfb package installed?)";
        return;
    }
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    ok_ = true;
}

XvfbDisplay::~XvfbDisplay() {
    // pid_ stays -1 for an adopted display, so a DISPLAY set from outside is left alone.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        unsetenv("DISPLAY");
    }
}

XvfbDisplay& XvfbDisplay::Shared() {
    static XvfbDisplay display;
    return display;
}

} // namespace eng::testkit
