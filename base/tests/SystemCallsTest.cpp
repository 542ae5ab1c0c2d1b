#include "base/SystemCalls.h"

#include "base/FileDescriptor.h"

#include <array>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vorlo {
namespace {

TEST(RetryInterruptedTest, MakesAnInterruptedCallAgainAndNoOtherFailure) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> results; // (result, errno) of each call
        int returned;
        std::size_t calls;
    };
    const Case cases[] = {
        {"interrupted twice", {{-1, EINTR}, {-1, EINTR}, {5, 0}}, 5, 3},
        {"another failure", {{-1, EIO}, {5, 0}}, -1, 1},
        {"a stale EINTR after success", {{0, EINTR}, {5, 0}}, 0, 1},
    };
    for (const Case& c : cases) {
        std::size_t calls = 0;
        const int returned = RetryInterrupted([&] {
            const auto [result, error] = c.results.at(calls++);
            errno = error;
            return result;
        });
        EXPECT_EQ(returned, c.returned) << c.name;
        EXPECT_EQ(calls, c.calls) << c.name;
    }
}

std::span<const std::byte> BytesOf(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

// A writer that sends its text in pieces, the way a pipe or a slow file
// system delivers: the read goes on until the end.
TEST(ReadFullyTest, GoesOnUntilTheBufferIsFullOrTheFileEnds) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    FileDescriptor reader(ends[0]), writer(ends[1]);
    const pid_t child = ::fork();
    if (child == 0) {
        reader.Reset();
        for (std::string_view piece : {"abc", "defg", "hi"})
            if (!WriteFully(writer.Get(), BytesOf(piece)))
                ::_exit(1);
        ::_exit(0);
    }
    writer.Reset();
    std::array<std::byte, 6> first{};
    EXPECT_EQ(ReadFully(reader.Get(), first), 6);
    std::array<std::byte, 10> rest{};
    EXPECT_EQ(ReadFully(reader.Get(), rest), 3) << "the file ends after 9 bytes";
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
}

TEST(ReadFullyTest, ReportsAFailedRead) {
    std::array<std::byte, 4> bytes{};
    const FileDescriptor directory(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    EXPECT_EQ(ReadFully(directory.Get(), bytes), -1);
    EXPECT_EQ(errno, EISDIR);
}

TEST(WriteFullyTest, ReportsAFullDiskAndAReaderThatHasGone) {
    const FileDescriptor full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
    if (full.IsOpen()) {
        EXPECT_FALSE(WriteFully(full.Get(), BytesOf("x")));
        EXPECT_EQ(errno, ENOSPC);
    }
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const FileDescriptor writer(ends[1]);
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    EXPECT_FALSE(WriteFully(writer.Get(), BytesOf("x")));
    EXPECT_EQ(errno, EPIPE);
    std::signal(SIGPIPE, previous);
}

} // namespace
} // namespace vorlo
