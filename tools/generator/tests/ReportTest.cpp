#include "tools/generator/Report.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace vorlo {
namespace {

// What the other end can read within a moment (a terminal hands on what is
// written to it a little later).
std::string Readable(int fd) {
    std::string text;
    pollfd ready{fd, POLLIN, 0};
    char buffer[256];
    while (::poll(&ready, 1, 50) == 1) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// The two ends of a terminal, as vorlomake meets one when run by hand;
// raw, so that the line ends reach the other end as written.
struct Terminal {
    Terminal() {
        controller = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (controller < 0 || ::grantpt(controller) != 0 || ::unlockpt(controller) != 0)
            return;
        const int fd = ::open(::ptsname(controller), O_RDWR | O_NOCTTY);
        termios raw{};
        if (fd < 0 || ::tcgetattr(fd, &raw) != 0)
            return;
        ::cfmakeraw(&raw);
        ::tcsetattr(fd, TCSANOW, &raw);
        stream = ::fdopen(fd, "w");
    }
    ~Terminal() {
        if (stream != nullptr)
            std::fclose(stream);
        if (controller >= 0)
            ::close(controller);
    }

    int controller = -1;
    std::FILE* stream = nullptr;
};

// Marks of rejected presses show while their puzzle is still being built.
TEST(ConsoleReportTest, OnATerminalEveryMarkAndLineShowsAtOnce) {
    Terminal terminal;
    if (terminal.stream == nullptr)
        GTEST_SKIP() << "no terminal can be opened here: " << std::strerror(errno);
    ConsoleReport report(terminal.stream);
    for (const char* piece : {"!!", "3", "  631    15490246\r\n"}) {
        report.Write(piece);
        EXPECT_EQ(Readable(terminal.controller), piece);
    }
    EXPECT_EQ(report.Finish(), 0);
}

// Into a pipe or a file the report is buffered whole and written at the end.
TEST(ConsoleReportTest, IntoAPipeTheReportWaitsForTheEnd) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::FILE* stream = ::fdopen(ends[1], "w");
    ConsoleReport report(stream);
    report.Write("!!");
    report.Write("   23    19313782\r\n");
    EXPECT_EQ(Readable(ends[0]), "");
    EXPECT_EQ(report.Finish(), 0);
    EXPECT_EQ(Readable(ends[0]), "!!   23    19313782\r\n");
    std::fclose(stream);
    ::close(ends[0]);
}

} // namespace
} // namespace vorlo
