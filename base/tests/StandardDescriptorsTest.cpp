// OpenClosedStandardDescriptors in forked children whose descriptors 0 to 2
// are closed for real, in every combination.

#include "base/StandardDescriptors.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorlo {
namespace {

// Above the standard descriptors, whatever the test runner left open.
constexpr int ReportFd = 10;

// Runs body in a forked child and returns what it wrote to ReportFd, or a
// line that says how the child ended where it did not exit 0.
template <typename Body>
std::string InChild(Body body) {
    int ends[2];
    if (::pipe(ends) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        if (::dup2(ends[1], ReportFd) < 0)
            ::_exit(126);
        ::close(ends[1]);
        body();
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string report;
    char buffer[256];
    ssize_t got;
    while ((got = ::read(ends[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, static_cast<std::size_t>(got));
    ::close(ends[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return "no child";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return report + " [child ended with status " + std::to_string(status) + "]";
    return report;
}

void Report(const std::string& text) {
    if (::write(ReportFd, text.data(), text.size()) < 0)
        ::_exit(125);
}

bool SameFile(int fd, const struct stat& file) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && status.st_dev == file.st_dev &&
           status.st_ino == file.st_ino;
}

// What a descriptor is: "null" (/dev/null, for reading and writing),
// "marker" (the file the child put there), "closed" or "other".
std::string Kind(int fd, const struct stat& marker) {
    struct stat null {};
    if (!IsOpenDescriptor(fd))
        return "closed";
    if (SameFile(fd, marker))
        return "marker";
    if (::stat("/dev/null", &null) == 0 && SameFile(fd, null) &&
        (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR)
        return "null";
    return "other";
}

// Every combination of closed descriptors: each closed one is /dev/null
// afterwards, each open one is the file it was, and the next file opened
// takes a number above the standard ones, so it can never be mistaken for
// standard output or error.
TEST(StandardDescriptorsTest, EveryClosedStandardDescriptorIsOpenedOnDevNull) {
    const char* names[] = {"standard input", "standard output", "standard error"};
    for (int closed = 0; closed < 8; ++closed) {
        std::string name;
        std::string expected;
        for (int fd = 0; fd <= 2; ++fd) {
            const bool isClosed = (closed & (1 << fd)) != 0;
            if (isClosed)
                name += std::string(name.empty() ? "" : ", ") + names[fd];
            expected += isClosed ? "null " : "marker ";
        }
        SCOPED_TRACE(name.empty() ? "none closed" : name + " closed");
        const std::string report = InChild([closed] {
            char path[] = "/tmp/vorlo-descriptors-XXXXXX";
            const int marker = ::mkstemp(path);
            struct stat markerStatus {};
            if (marker < 0 || ::fstat(marker, &markerStatus) != 0)
                ::_exit(124);
            ::unlink(path);
            for (int fd = 0; fd <= 2; ++fd)
                if (::dup2(marker, fd) < 0)
                    ::_exit(124);
            ::close(marker);
            for (int fd = 0; fd <= 2; ++fd)
                if ((closed & (1 << fd)) != 0)
                    ::close(fd);

            const bool opened = OpenClosedStandardDescriptors("test");
            std::string kinds;
            for (int fd = 0; fd <= 2; ++fd)
                kinds += Kind(fd, markerStatus) + " ";
            const int next = ::open("/dev/null", O_RDONLY);
            Report((opened ? "opened " : "failed ") + kinds + std::to_string(next >= 3));
        });
        EXPECT_EQ(report, "opened " + expected + "1");
    }
}

// Without /dev/null (a mount namespace with an empty /dev, so root only) the
// program is told so, and standard error, where open, says why.
TEST(StandardDescriptorsTest, NoDevNullIsSaidOnStandardError) {
    const std::string report = InChild([] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", "/dev", "tmpfs", 0, nullptr) != 0) {
            Report("skip");
            return;
        }
        int ends[2];
        if (::pipe(ends) != 0 || ::dup2(ends[1], STDERR_FILENO) < 0)
            ::_exit(124);
        ::close(ends[1]);
        ::close(STDIN_FILENO);
        const bool opened = OpenClosedStandardDescriptors("test");
        ::close(STDERR_FILENO);
        char line[200] = {};
        const ssize_t got = ::read(ends[0], line, sizeof line - 1);
        Report(std::string(opened ? "opened " : "failed ") + (got > 0 ? line : "") +
               (IsOpenDescriptor(STDIN_FILENO) ? "stdin open" : "stdin closed"));
    });
    if (report == "skip")
        GTEST_SKIP() << "no mount namespace here to hide /dev in (needs root)";
    EXPECT_EQ(report, "failed test: cannot open /dev/null on a closed standard descriptor: No "
                      "such file or directory\nstdin closed");
}

} // namespace
} // namespace vorlo
