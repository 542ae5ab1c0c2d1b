#include "base/SystemCalls.h"

#include "base/FileDescriptor.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <endian.h>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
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

// A record that a pipe delivers in two pieces: the first read gets only the
// first, as the second is written once the pipe is empty again, and the
// next read puts the rest after it. Bytes past the record are left in the
// pipe, and the guard behind the buffer is never written.
TEST(ReadFullyTest, PutsTheSecondPieceAfterTheFirst) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    FileDescriptor reader(ends[0]), writer(ends[1]);
    ASSERT_TRUE(WriteFully(writer.Get(), BytesOf("abc")));
    std::thread second([&] {
        int waiting = 1;
        while (::ioctl(writer.Get(), FIONREAD, &waiting) == 0 && waiting > 0)
            std::this_thread::yield();
        WriteFully(writer.Get(), BytesOf("defgh"));
    });
    constexpr std::size_t Record = 6, Guard = 8;
    std::array<std::byte, Record + Guard> buffer;
    buffer.fill(std::byte{0xEE});
    const ssize_t got = ReadFully(reader.Get(), std::span(buffer).first(Record));
    second.join();
    EXPECT_EQ(got, static_cast<ssize_t>(Record));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data()), Record), "abcdef");
    EXPECT_TRUE(std::all_of(buffer.begin() + Record, buffer.end(), [](std::byte b) {
        return b == std::byte{0xEE};
    })) << "the read went past the buffer";
    writer.Reset();
    std::array<std::byte, 4> rest{};
    EXPECT_EQ(ReadFully(reader.Get(), rest), 2) << "the bytes after the record";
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

// Runs body in a forked child under an alarm, so that a loop that never
// ends fails the test, and returns its exit status as waitpid gives it.
template <typename Body>
int StatusOfChild(Body body) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20);
        ::_exit(body());
    }
    int status = -1;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return status;
}

constexpr int NoSeccomp = 3;

// From here on every write() to fd returns 0 and stores nothing, as a
// device that takes no more bytes does: a seccomp filter answers the call
// with "error" 0 before the kernel runs it.
bool WritesToStoreNothing(int fd) {
    constexpr std::size_t FdLowWord =
        offsetof(seccomp_data, args[0]) + (__BYTE_ORDER == __BIG_ENDIAN ? 4 : 0);
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_write, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, FdLowWord),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(fd), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

TEST(WriteFullyTest, AWriteThatStoresNothingFailsAsAFullDiskAtOnce) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const FileDescriptor reader(ends[0]), writer(ends[1]);
    const int status = StatusOfChild([&] {
        if (!WritesToStoreNothing(writer.Get()))
            return NoSeccomp;
        errno = 0;
        return !WriteFully(writer.Get(), BytesOf("abc")) && errno == ENOSPC ? 0 : 1;
    });
    if (WIFEXITED(status) && WEXITSTATUS(status) == NoSeccomp)
        GTEST_SKIP() << "no seccomp filter can be set here";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? "the write went on for ever" : "not failed with ENOSPC");
}

// Interrupted calls for real: a child blocks in a read of an empty pipe or
// a write to a full one, and a signal whose handler does not restart calls
// comes while it waits. The call is made again and does its whole job.
int signalNotes = -1;

void NoteTheSignal(int) {
    const char note = 's';
    if (::write(signalNotes, &note, 1) != 1)
        ::_exit(4);
}

struct Pipe {
    FileDescriptor reader, writer;
    std::size_t filled = 0; // bytes put in beforehand
};

constexpr std::string_view Message = "abc";

// The system call that /proc shows the process blocked in; -1 while it runs.
long BlockedIn(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
    std::string first;
    if (!(file >> first) || first == "running")
        return -1;
    return std::stol(first);
}

TEST(SystemCallsTest, ACallInterruptedBySignalIsMadeAgain) {
    struct Case {
        const char* name;
        long syscall;
        bool fill; // the pipe full before the child's call
        bool (*inChild)(Pipe& pipe);
        std::string (*release)(Pipe& pipe); // what the parent then read
    };
    const Case cases[] = {
        {"a read of an empty pipe", SYS_read, false,
         [](Pipe& pipe) {
             std::array<std::byte, Message.size()> bytes{};
             return ReadFully(pipe.reader.Get(), bytes) == static_cast<ssize_t>(Message.size()) &&
                    std::memcmp(bytes.data(), Message.data(), Message.size()) == 0;
         },
         [](Pipe& pipe) {
             return WriteFully(pipe.writer.Get(), BytesOf(Message)) ? std::string(Message)
                                                                    : std::string("no write");
         }},
        {"a write to a full pipe", SYS_write, true,
         [](Pipe& pipe) { return WriteFully(pipe.writer.Get(), BytesOf(Message)); },
         [](Pipe& pipe) {
             pipe.writer.Reset();
             std::string got;
             char buffer[4096];
             ssize_t n;
             while ((n = ::read(pipe.reader.Get(), buffer, sizeof buffer)) > 0)
                 got.append(buffer, static_cast<std::size_t>(n));
             return got.substr(std::min(got.size(), pipe.filled));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int ends[2], notes[2];
        ASSERT_EQ(::pipe(ends), 0);
        ASSERT_EQ(::pipe(notes), 0);
        Pipe pipe{FileDescriptor(ends[0]), FileDescriptor(ends[1])};
        const FileDescriptor notesReader(notes[0]), notesWriter(notes[1]);
        if (c.fill) {
            ::fcntl(pipe.writer.Get(), F_SETFL, O_NONBLOCK);
            const char byte = 'f';
            while (::write(pipe.writer.Get(), &byte, 1) == 1)
                ++pipe.filled;
            ::fcntl(pipe.writer.Get(), F_SETFL, 0);
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(20);
            signalNotes = notesWriter.Get();
            struct sigaction action {};
            action.sa_handler = NoteTheSignal;
            ::sigaction(SIGUSR1, &action, nullptr);
            ::_exit(c.inChild(pipe) ? 0 : 1);
        }
        ASSERT_GT(child, 0);
        bool blocked = false;
        for (int tries = 0; tries < 6000 && !blocked; ++tries) {
            blocked = BlockedIn(child) == c.syscall;
            if (!blocked)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::string released;
        if (blocked) {
            ::kill(child, SIGUSR1);
            char note = 0;
            EXPECT_EQ(::read(notesReader.Get(), &note, 1), 1);
            released = c.release(pipe);
        } else {
            ::kill(child, SIGKILL);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(blocked) << "the child was never seen waiting in its call";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the call failed after the signal; status " << status;
        EXPECT_EQ(released, Message);
    }
}

} // namespace
} // namespace vorlo
