#include "tools/generator/PuzzleSetWriter.h"

#include "base/FileDescriptor.h"
#include "tests/support/DataPair.h"
#include "tests/support/OpenDescriptors.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vorlo {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::OpenDescriptorCount;
using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

class SeedZeroFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        StringReport report;
        set_ = new PuzzleSet(GeneratePuzzleSet(0, report));
    }
    static void TearDownTestSuite() { delete set_; }

    static PuzzleSet* set_;
};

PuzzleSet* SeedZeroFiles::set_ = nullptr;

TEST_F(SeedZeroFiles, LibraryHoldsEveryPuzzleLeastSignificantByteFirst) {
    const auto bytes = LibraryBytes(*set_);
    ASSERT_EQ(bytes.size(), 8000u);
    for (int k = 1; k <= PuzzleCount; ++k) {
        const std::size_t at = 4 * (k - 1);
        const BoardBits record = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                 static_cast<BoardBits>(bytes[at + 3]) << 24;
        ASSERT_EQ(record, set_->PuzzleTable[k]) << k;
    }
    EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24, 32569793);
}

TEST_F(SeedZeroFiles, ProgressStartsAtPuzzle1WithBestsAboveTheWalkLengths) {
    const auto bytes = ProgressBytes();
    ASSERT_EQ(bytes.size(), 2002u);
    const Bytes start(bytes.begin(), bytes.begin() + 8);
    EXPECT_EQ(start, (Bytes{1, 0, 10, 10, 10, 10, 10, 15}));
    const std::pair<int, int> known[] = {{0, 1},     {1, 0},    {2, 10},    {7, 15},
                                         {201, 205}, {202, 10}, {2001, 205}};
    for (auto [offset, value] : known)
        EXPECT_EQ(bytes[offset], value) << "offset " << offset;
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), test::FreshProgress());
}

class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskScope() { ::umask(old_); }

private:
    mode_t old_;
};

TEST_F(SeedZeroFiles, WritesExactlyTheTwoFilesWithTheUsualPermissions) {
    const UmaskScope umask(022);
    const ScratchDir dir;
    WritePuzzleSet(*set_, dir.Dir());

    const auto library = LibraryBytes(*set_);
    const auto progress = ProgressBytes();
    EXPECT_EQ(dir.Read("vorlo.dat"), Bytes(library.begin(), library.end()));
    EXPECT_EQ(dir.Read("vorlo.usr"), Bytes(progress.begin(), progress.end()));
    EXPECT_EQ(test::Names(dir.Dir()), (std::set<std::string>{"vorlo.dat", "vorlo.usr"}));
    for (const char* name : {"vorlo.dat", "vorlo.usr"}) {
        struct stat status {};
        ASSERT_EQ(::stat(dir.Path(name).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0644u) << name;
    }
}

TEST_F(SeedZeroFiles, ReplacesALongerOldPairWhole) {
    const ScratchDir dir;
    dir.Write("vorlo.dat", Bytes(9000, 0xEE));
    dir.Write("vorlo.usr", Bytes(3000, 0xEE));
    WritePuzzleSet(*set_, dir.Dir());
    EXPECT_EQ(dir.Read("vorlo.dat").size(), 8000u);
    EXPECT_EQ(dir.Read("vorlo.usr"), test::FreshProgress());
    EXPECT_EQ(test::Names(dir.Dir()), (std::set<std::string>{"vorlo.dat", "vorlo.usr"}));
}

// A name where the directory should be that names something else is
// refused at its open, before anything is written; a FIFO there would
// otherwise hold the open until a writer came. Each write runs in a forked
// child under an alarm, so that a hang fails the test.
TEST_F(SeedZeroFiles, ANameThatIsNoDirectoryIsRefusedAtItsOpen) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"a regular file", [](const std::string& path) { WriteBytes(path, Bytes{7}); }},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchDir dir;
        const std::string path = dir.Path("target");
        c.make(path);
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(20);
            try {
                WritePuzzleSet(*set_, path);
            } catch (const std::system_error& error) {
                ::_exit(std::string(error.what()) == "cannot open the directory: Not a directory"
                            ? 0
                            : 1);
            }
            ::_exit(2);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the write ended with status " << status << " (1: another error, 2: none)";
        EXPECT_EQ(test::Names(dir.Dir()), (std::set<std::string>{"target"}));
    }
}

TEST_F(SeedZeroFiles, NoDescriptorOutlivesAWrite) {
    struct Case {
        const char* name;
        void (*setUp)(const ScratchDir& dir);
        bool fails;
    };
    const Case cases[] = {
        {"into an empty directory", [](const ScratchDir&) {}, false},
        {"over a killed run's temporaries",
         [](const ScratchDir& dir) {
             dir.Write(".vorlo.dat.AbC123", Bytes{1});
             dir.Write(".vorlo.usr.AbC123.old", Bytes{1});
         },
         false},
        {"the library name taken by a directory",
         [](const ScratchDir& dir) { fs::create_directory(dir.Path("vorlo.dat")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchDir dir;
        c.setUp(dir);
        const int before = OpenDescriptorCount();
        bool failed = false;
        try {
            WritePuzzleSet(*set_, dir.Dir());
        } catch (const std::runtime_error&) {
            failed = true;
        }
        EXPECT_EQ(failed, c.fails);
        EXPECT_EQ(OpenDescriptorCount(), before);
    }
}

// A program started by another thread while the pair is written must not
// get the directory. The test holds the directory's lock, so that the write
// waits with the directory open, and looks at its flags meanwhile.
TEST_F(SeedZeroFiles, TheDirectoryIsClosedOnExec) {
    const ScratchDir dir;
    const FileDescriptor holder(::open(dir.Dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_EQ(::flock(holder.Get(), LOCK_EX), 0);
    struct stat folder {};
    ASSERT_EQ(::fstat(holder.Get(), &folder), 0);

    std::future<void> writing =
        std::async(std::launch::async, [&] { WritePuzzleSet(*set_, dir.Dir()); });
    int flags = -1;
    for (int tries = 0; tries < 6000 && flags < 0; ++tries) {
        for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
            const int fd = std::stoi(entry.path().filename());
            struct stat status {};
            if (fd != holder.Get() && ::fstat(fd, &status) == 0 && status.st_ino == folder.st_ino &&
                status.st_dev == folder.st_dev)
                flags = ::fcntl(fd, F_GETFD);
        }
        if (flags < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::flock(holder.Get(), LOCK_UN);
    writing.get();
    ASSERT_GE(flags, 0) << "the directory was never seen open";
    EXPECT_NE(flags & FD_CLOEXEC, 0);
}

TEST(TemporaryNameTest, OnlyTheToolsOwnNamesAreTemporaries) {
    struct Case {
        const char* name;
        bool temporary;
    };
    const Case cases[] = {
        {".vorlo.dat.AbC123", true},
        {".vorlo.usr.x1Y2z3", true},
        {".vorlo.usr.Qq9Qq9.old", true},
        {".vorlo.dat.AbC12", false},
        {".vorlo.dat.AbC1234", false},
        {".vorlo.dat.AbC12-", false},
        {".vorlo.dat.AbC12.", false},
        {"vorlo.dat.AbC123", false},
        {".vorlo.dat.AbC123.old", false},
        {".vorlo.usr.AbC123.bak", false},
        {".vorlo.usr.AbC123.ol", false},
        {".vorlo.xyz.AbC123", false},
        {"vorlo.dat", false},
        {".vorlo.dat.", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsTemporaryName(c.name), c.temporary) << '"' << c.name << '"';
}

} // namespace
} // namespace vorlo
