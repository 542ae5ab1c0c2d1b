#include "ModelTestSupport.h"

#include "tests/support/ErrorCode.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorlo::test {

BoardBits DistinctWord(int k) {
    return (static_cast<BoardBits>(k) * 0x9E3779B1u) & AllLit;
}

Bytes DistinctLibrary() {
    return LibraryOf(DistinctWord);
}

// open() hands out the lowest free descriptor; a limit at that number leaves
// none at all. The undefined-behaviour sanitizer needs a pipe the first time
// it checks a class's dynamic type, so that first check of EInOutError
// happens while descriptors are still free.
void TakeAllFreeDescriptors() {
    ErrorCodeOf([] { throw EInOutError(InOutCode::TooManyOpenFiles); });
    const int lowestFree = open("/dev/null", O_RDONLY | O_CLOEXEC);
    close(lowestFree);
    const rlimit limit{static_cast<rlim_t>(lowestFree), static_cast<rlim_t>(lowestFree)};
    setrlimit(RLIMIT_NOFILE, &limit);
}

std::optional<int> InChild(const std::function<int()>& body) {
    int report[2];
    if (pipe(report) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        alarm(5);
        const int result = body();
        const bool reported = write(report[1], &result, sizeof result) == sizeof result;
        _exit(reported ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    close(report[1]);
    int result = 0;
    const bool got = child > 0 && read(report[0], &result, sizeof result) == sizeof result;
    close(report[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != EXIT_SUCCESS)
        return std::nullopt;
    return result;
}

} // namespace vorlo::test
