// Host faults made real with files, links, devices and limits, so the codes
// come from the system itself. Each call runs in a forked child: a lowered
// descriptor limit stays there, and a call that hangs fails the test.

#include "ModelTestSupport.h"
#include "base/FileDescriptor.h"
#include "model/PuzzleFiles.h"
#include "tests/support/ErrorCode.h"
#include "tests/support/OpenDescriptors.h"
#include "tests/support/RowName.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vorlo {
namespace {

using test::Bytes;
using test::ErrorCodeOf;
using test::ScratchDir;

enum class Operation { ReadPuzzle, SaveNumberAndReadBest, WriteBestSteps, ReadCurrentNumber };

const char* NameOf(Operation operation) {
    switch (operation) {
    case Operation::ReadPuzzle:
        return "ReadPuzzle";
    case Operation::SaveNumberAndReadBest:
        return "SaveNumberAndReadBest";
    case Operation::WriteBestSteps:
        return "WriteBestSteps";
    case Operation::ReadCurrentNumber:
        return "ReadCurrentNumber";
    }
    return "";
}

void RunOperation(Operation operation, const std::string& dataDir, std::int16_t k = 1) {
    std::int16_t number = 0;
    switch (operation) {
    case Operation::ReadPuzzle:
        ReadPuzzle(dataDir, k);
        break;
    case Operation::SaveNumberAndReadBest:
        SaveNumberAndReadBest(dataDir, k);
        break;
    case Operation::WriteBestSteps:
        WriteBestSteps(dataDir, k, 9);
        break;
    case Operation::ReadCurrentNumber:
        ReadCurrentNumber(dataDir, number);
        break;
    }
}

const std::vector<Operation> AllOperations{Operation::ReadPuzzle, Operation::SaveNumberAndReadBest,
                                           Operation::WriteBestSteps, Operation::ReadCurrentNumber};

enum class Fault {
    MissingFiles,
    MissingDirectory,
    DirectoriesInPlace,
    PathThroughFile,
    NameTooLong,
    SymlinkLoop,
    LinksToFiles,
    NoFreeDescriptor,
    DiskFull,
    Fifo,
};

void WriteFreshPair(const ScratchDir& dir) {
    dir.Write(PuzzleLibraryName, test::DistinctLibrary());
    dir.Write(ProgressFileName, test::FreshProgress());
}

// Sets the fault up in dir and returns the data directory to hand over.
std::string Prepare(Fault fault, const ScratchDir& dir) {
    namespace fs = std::filesystem;
    switch (fault) {
    case Fault::MissingFiles:
        break;
    case Fault::MissingDirectory:
        return dir.Dir() + "nowhere/";
    case Fault::DirectoriesInPlace:
        fs::create_directory(dir.Path(PuzzleLibraryName));
        fs::create_directory(dir.Path(ProgressFileName));
        break;
    case Fault::PathThroughFile:
        dir.Write("file", {1});
        return dir.Path("file") + '/';
    case Fault::NameTooLong:
        return dir.Dir() + std::string(300, 'n') + '/';
    case Fault::SymlinkLoop:
        fs::create_symlink(PuzzleLibraryName, dir.Path(PuzzleLibraryName));
        fs::create_symlink(ProgressFileName, dir.Path(ProgressFileName));
        break;
    case Fault::LinksToFiles:
        dir.Write("library.dat", test::DistinctLibrary());
        dir.Write("players.usr", test::FreshProgress());
        fs::create_symlink("library.dat", dir.Path(PuzzleLibraryName));
        fs::create_symlink(dir.Path("players.usr"), dir.Path(ProgressFileName));
        break;
    case Fault::NoFreeDescriptor:
        WriteFreshPair(dir);
        break;
    case Fault::DiskFull:
        dir.Write(ProgressFileName, {}); // where the child mounts /dev/full
        break;
    case Fault::Fifo:
        mkfifo(dir.Path(PuzzleLibraryName).c_str(), 0600);
        mkfifo(dir.Path(ProgressFileName).c_str(), 0600);
        break;
    }
    return dir.Dir();
}

struct FaultCase {
    Fault fault;
    const char* faultName;
    Operation operation;
    int code;
};

std::vector<FaultCase> FaultCases() {
    std::vector<FaultCase> cases;
    const auto add = [&](Fault fault, const char* name, const std::vector<Operation>& operations,
                         int code) {
        for (Operation operation : operations)
            cases.push_back({fault, name, operation, code});
    };
    add(Fault::MissingFiles, "MissingFile", AllOperations, 2);
    add(Fault::MissingDirectory, "MissingDirectory", AllOperations, 2);
    // The library opens read-only, so a directory fails at its read (EISDIR);
    // the progress file fails at its read-write open (EISDIR as well).
    add(Fault::DirectoriesInPlace, "DirectoryInPlace", AllOperations, 5);
    add(Fault::PathThroughFile, "PathThroughRegularFile", AllOperations, 3);
    add(Fault::NameTooLong, "NameTooLong", AllOperations, 3);
    add(Fault::SymlinkLoop, "SymlinkLoop", AllOperations, 3);
    // Only the library may be read through a link: a link in place of the
    // progress file could lead the game's writes into any file of the
    // player's.
    add(Fault::LinksToFiles, "LinkToAFile", {Operation::ReadPuzzle}, test::NoError);
    add(Fault::LinksToFiles, "LinkToAFile",
        {Operation::SaveNumberAndReadBest, Operation::WriteBestSteps, Operation::ReadCurrentNumber},
        InOutCode::SymbolicLink);
    add(Fault::NoFreeDescriptor, "NoFreeDescriptor", AllOperations, 4);
    // A record is only written below the byte read first, and /dev/full
    // reads as zeros, below which nothing goes: only the number is written.
    add(Fault::DiskFull, "DevFull", {Operation::SaveNumberAndReadBest}, 101);
    // A FIFO neither blocks the open nor takes a positioned read or write.
    add(Fault::Fifo, "Fifo", AllOperations, 1000 + ESPIPE);
    return cases;
}

class HostFaultTest : public ::testing::TestWithParam<FaultCase> {};

constexpr int NoMount = -2;

// /dev/full in place of the file at path, for this process alone: mounted
// there in a mount namespace of its own (a link would not do, as the
// progress file is never opened through one). Unprivileged, the namespace
// comes with a user namespace of its own.
bool MountDevFullOver(const std::string& path) {
    const int namespaces = ::geteuid() == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
    return ::unshare(namespaces) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("/dev/full", path.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

// Whatever the failing step, its own code goes up, never the 103 of a
// clean-up close on a file that never opened.
TEST_P(HostFaultTest, ReportsTheFailingStepsCode) {
    const FaultCase& c = GetParam();
    if (c.fault == Fault::DiskFull && !std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this system";
    const ScratchDir dir;
    const std::string dataDir = Prepare(c.fault, dir);
    const std::optional<int> code = test::InChild([&] {
        if (c.fault == Fault::NoFreeDescriptor)
            test::TakeAllFreeDescriptors();
        if (c.fault == Fault::DiskFull && !MountDevFullOver(dir.Path(ProgressFileName)))
            return NoMount;
        return ErrorCodeOf([&] { RunOperation(c.operation, dataDir); });
    });
    ASSERT_TRUE(code.has_value()) << "the call crashed or hung";
    if (*code == NoMount)
        GTEST_SKIP() << "no mount namespace can be made here";
    EXPECT_EQ(*code, c.code);
}

INSTANTIATE_TEST_SUITE_P(Files, HostFaultTest, ::testing::ValuesIn(FaultCases()),
                         [](const auto& info) {
                             return std::string(info.param.faultName) + '_' +
                                    NameOf(info.param.operation);
                         });

// The system-call guards at their edges, each in a forked child. Files cut
// short make the reads short: the library ends three bytes into its last
// record, the progress file after one byte.
struct GuardedCall {
    const char* name;
    Operation operation;
    bool cutShort;
    std::int16_t k;
    int code;
};

class SystemCallGuardTest : public ::testing::TestWithParam<GuardedCall> {
protected:
    void SetUp() override {
        WriteFreshPair(whole_);
        Bytes library = test::DistinctLibrary();
        library.pop_back();
        cut_.Write(PuzzleLibraryName, library);
        cut_.Write(ProgressFileName, {0x2A});
    }

    std::function<void()> Call() const {
        const GuardedCall& c = GetParam();
        const std::string dataDir = c.cutShort ? cut_.Dir() : whole_.Dir();
        return [c, dataDir] { RunOperation(c.operation, dataDir, c.k); };
    }

private:
    ScratchDir whole_, cut_;
};

constexpr int LeftOpen = -1;

// A game started with standard input closed gets descriptor 0 for its
// first file: the open succeeds with it, and it is closed again after the
// operation, on the success path and on the failure path alike.
TEST_P(SystemCallGuardTest, DescriptorZeroIsADescriptorLikeAnyOther) {
    const std::optional<int> code = test::InChild([call = Call()] {
        ::close(STDIN_FILENO);
        const int result = ErrorCodeOf(call);
        return ::fcntl(STDIN_FILENO, F_GETFD) == -1 ? result : LeftOpen;
    });
    ASSERT_TRUE(code.has_value()) << "the call crashed or hung";
    EXPECT_NE(*code, LeftOpen) << "descriptor 0 was left open";
    EXPECT_EQ(*code, GetParam().code);
}

// errno keeps the EINTR of an earlier call through every call that
// succeeds; a read that meets the end of the file sets nothing, so only its
// result may tell the loop to try again.
TEST_P(SystemCallGuardTest, AStaleEintrNeverMakesAShortReadLoop) {
    const std::optional<int> code = test::InChild([call = Call()] {
        errno = EINTR;
        return ErrorCodeOf(call);
    });
    ASSERT_TRUE(code.has_value()) << "the call crashed or hung";
    EXPECT_EQ(*code, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, SystemCallGuardTest,
    ::testing::Values(
        GuardedCall{"ReadPuzzle", Operation::ReadPuzzle, false, 1, test::NoError},
        GuardedCall{"ReadPuzzleShort", Operation::ReadPuzzle, true, 2000, InOutCode::PastTheEnd},
        GuardedCall{"SaveNumberAndReadBest", Operation::SaveNumberAndReadBest, false, 1,
                    test::NoError},
        GuardedCall{"WriteBestSteps", Operation::WriteBestSteps, false, 1, test::NoError},
        GuardedCall{"ReadCurrentNumber", Operation::ReadCurrentNumber, false, 1, test::NoError},
        GuardedCall{"ReadCurrentNumberShort", Operation::ReadCurrentNumber, true, 1,
                    InOutCode::PastTheEnd}),
    test::RowName);

// Writing to a running program's file is refused (ETXTBSY) even to root, so
// the test's own executable tells a read-only open from a read-write one: a
// symbolic link to it in place of the library, and a hard link in place of
// the progress file, which is never opened through a symbolic link. The hard
// link lies in a folder beside the executable, on its file system.
class OpenModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        executable_ = std::filesystem::read_symlink("/proc/self/exe");
        const int fd = open(executable_.c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0)
            close(fd);
        if (fd >= 0 || errno != ETXTBSY)
            GTEST_SKIP() << "this system lets a running program be opened for writing";
    }
    void TearDown() override {
        if (!besideExecutable_.empty())
            std::filesystem::remove_all(besideExecutable_);
    }

    // A data directory on the executable's file system; empty where none
    // can be made.
    std::string DirBesideTheExecutable() {
        std::string folder = (executable_.parent_path() / "vorlo-open-mode-XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr)
            return {};
        besideExecutable_ = folder;
        return folder + '/';
    }

    std::filesystem::path executable_;
    std::string besideExecutable_;
    ScratchDir dir_;
};

TEST_F(OpenModeTest, LibraryIsOpenedReadOnly) {
    std::filesystem::create_symlink(executable_, dir_.Path(PuzzleLibraryName));
    EXPECT_EQ(ReadPuzzle(dir_.Dir(), 1), 0x464C457Fu) << "the ELF magic, low byte first";
}

TEST_F(OpenModeTest, ProgressFileIsOpenedForWriting) {
    const std::string dataDir = DirBesideTheExecutable();
    if (dataDir.empty() || ::link(executable_.c_str(), (dataDir + ProgressFileName).c_str()) != 0)
        GTEST_SKIP() << "no hard link to the executable can be made beside it";
    std::int16_t number = 777;
    EXPECT_EQ(ErrorCodeOf([&] { ReadCurrentNumber(dataDir, number); }), 1000 + ETXTBSY);
    EXPECT_EQ(number, 777);
}

// A program that the game starts while a data file is open must not get the
// file: its descriptor is closed on exec. The file is held open by a record
// lock that the test holds, so its flags can be looked at while the game's
// thread waits.
TEST(FileDescriptors, AreClosedOnExec) {
    const ScratchDir dir;
    WriteFreshPair(dir);
    const std::string path = dir.Path(ProgressFileName);
    const FileDescriptor holder(open(path.c_str(), O_RDWR | O_CLOEXEC));
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_start = 2;
    lock.l_len = 1;
    ASSERT_EQ(fcntl(holder.Get(), F_OFD_SETLK, &lock), 0);
    struct stat file {};
    ASSERT_EQ(fstat(holder.Get(), &file), 0);

    std::future<BestOnDisk> waiting =
        std::async(std::launch::async, [&] { return WriteBestSteps(dir.Dir(), 1, 9); });
    int flags = -1;
    for (int tries = 0; tries < 6000 && flags < 0; ++tries) {
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            const int fd = std::stoi(entry.path().filename());
            struct stat status {};
            if (fd != holder.Get() && fstat(fd, &status) == 0 && status.st_ino == file.st_ino &&
                status.st_dev == file.st_dev)
                flags = fcntl(fd, F_GETFD);
        }
        if (flags < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    lock.l_type = F_UNLCK;
    fcntl(holder.Get(), F_OFD_SETLK, &lock);
    EXPECT_EQ(waiting.get(), (BestOnDisk{9, true}));
    ASSERT_GE(flags, 0) << "the progress file was never seen open";
    EXPECT_NE(flags & FD_CLOEXEC, 0);
}

struct Call {
    const char* name;
    std::function<void()> call;
    bool fails;
};

TEST(FileDescriptors, NoOperationLeaksOnSuccessOrFailure) {
    const ScratchDir dir, shortDir, directoryAsLibrary;
    WriteFreshPair(dir);
    shortDir.Write(ProgressFileName, {0x2A});
    std::filesystem::create_directory(directoryAsLibrary.Path(PuzzleLibraryName));
    const std::string d = dir.Dir();
    std::int16_t number = 0;
    const std::vector<Call> calls{
        {"ReadPuzzle", [&] { ReadPuzzle(d, 1); }, false},
        {"ReadPuzzle past the end", [&] { ReadPuzzle(d, 2001); }, true},
        {"ReadPuzzle on a directory", [&] { ReadPuzzle(directoryAsLibrary.Dir(), 1); }, true},
        {"ReadPuzzle missing", [&] { ReadPuzzle(shortDir.Dir(), 1); }, true},
        {"SaveNumberAndReadBest", [&] { SaveNumberAndReadBest(d, 1); }, false},
        {"SaveNumberAndReadBest past the end", [&] { SaveNumberAndReadBest(d, 2001); }, true},
        {"SaveNumberAndReadBest missing",
         [&] { SaveNumberAndReadBest(directoryAsLibrary.Dir(), 1); }, true},
        {"WriteBestSteps", [&] { WriteBestSteps(d, 1, 10); }, false},
        {"WriteBestSteps past the end", [&] { WriteBestSteps(d, 2001, 10); }, true},
        {"WriteBestSteps negative", [&] { WriteBestSteps(d, -2, 10); }, true},
        {"ReadCurrentNumber", [&] { ReadCurrentNumber(d, number); }, false},
        {"ReadCurrentNumber one byte", [&] { ReadCurrentNumber(shortDir.Dir(), number); }, true},
    };
    for (const Call& c : calls) {
        const int before = test::OpenDescriptorCount();
        EXPECT_EQ(ErrorCodeOf(c.call) != test::NoError, c.fails) << c.name;
        EXPECT_EQ(test::OpenDescriptorCount(), before) << c.name;
    }
}

} // namespace
} // namespace vorlo
