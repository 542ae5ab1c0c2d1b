#include "DataDirFixture.h"

#include "model/InOutError.h"
#include "model/PuzzleFiles.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorlo::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorlo-model-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::WriteFile(const std::string& name, const Bytes& bytes) const {
    std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + Path(name));
}

Bytes TempDir::ReadFile(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + Path(name));
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

BoardBits LibraryWord(int k) {
    return (static_cast<BoardBits>(k) * 0x9E3779B1u) & AllLit;
}

Bytes FreshLibrary() {
    Bytes bytes;
    for (int k = 1; k <= PuzzleCount; ++k)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(LibraryWord(k) >> shift));
    return bytes;
}

Bytes FreshProgress() {
    Bytes bytes{1, 0};
    for (int k = 1; k <= PuzzleCount; ++k)
        bytes.push_back(static_cast<std::uint8_t>(((k - 1) % 200 + 5) / 5 * 5 + 5));
    return bytes;
}

int CodeOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const EInOutError& error) {
        return error.ErrorCode();
    }
    return NoError;
}

namespace {

// open() hands out the lowest free descriptor; a limit at that number leaves
// the child none at all. The undefined-behaviour sanitizer needs a pipe the
// first time it checks a class's dynamic type, so that first check of
// EInOutError happens while descriptors are still free.
void TakeAllFreeDescriptors() {
    CodeOf([] { throw EInOutError(InOutCode::TooManyOpenFiles); });
    const int lowestFree = open("/dev/null", O_RDONLY | O_CLOEXEC);
    close(lowestFree);
    const rlimit limit{static_cast<rlim_t>(lowestFree), static_cast<rlim_t>(lowestFree)};
    setrlimit(RLIMIT_NOFILE, &limit);
}

[[noreturn]] void RunChild(int reportFd, const std::function<void()>& call, ChildLimit limit) {
    alarm(5);
    if (limit == ChildLimit::NoFreeDescriptor)
        TakeAllFreeDescriptors();
    const int code = CodeOf(call);
    const bool reported = write(reportFd, &code, sizeof code) == sizeof code;
    _exit(reported ? EXIT_SUCCESS : EXIT_FAILURE);
}

} // namespace

std::optional<int> CodeInChild(const std::function<void()>& call, ChildLimit limit) {
    int report[2];
    if (pipe(report) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        RunChild(report[1], call, limit);
    }
    close(report[1]);
    int code = 0;
    const bool got = child > 0 && read(report[0], &code, sizeof code) == sizeof code;
    close(report[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != EXIT_SUCCESS)
        return std::nullopt;
    return code;
}

int OpenDescriptorCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

} // namespace vorlo::test
