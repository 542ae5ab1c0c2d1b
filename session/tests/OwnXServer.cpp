#include "OwnXServer.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorlo::test {

namespace {

pid_t xvfb = -1;

// Starts Xvfb on a display number it picks itself; the display's name, or
// empty where it does not start.
std::string StartXvfb() {
    int ready[2];
    if (::pipe(ready) != 0)
        return "";
    xvfb = ::fork();
    if (xvfb == 0) {
        // Ends with the test, however the test ends; and leaves its output
        // to the test's.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
        ::close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                 "800x600x24", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    std::string number;
    char c;
    while (::read(ready[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(ready[0]);
    return number.empty() ? "" : ':' + number;
}

} // namespace

bool UseOwnXServer(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "-functions") == 0;
    if (!listing) {
        const std::string display = StartXvfb();
        if (display.empty())
            return false;
        ::setenv("DISPLAY", display.c_str(), 1);
    }
    ::setenv("QT_QPA_PLATFORM", listing ? "offscreen" : "xcb", 1);
    return true;
}

void EndOwnXServer() {
    if (xvfb > 0) {
        ::kill(xvfb, SIGTERM);
        ::waitpid(xvfb, nullptr, 0);
        xvfb = -1;
    }
}

} // namespace vorlo::test
