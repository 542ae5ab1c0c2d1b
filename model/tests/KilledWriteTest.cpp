// Kills and faults at the system calls of a real process that runs a file
// operation, injected by strace: the current number survives a kill or a
// failure at any call of a numbered load, the number on disk then the old
// one or the new one, never a mix; a call that moves nothing meets the end
// of the disk or the file, one interrupted by a signal is made again; and a
// close that fails is reported.

#include "ModelTestSupport.h"
#include "model/PuzzleFiles.h"
#include "tests/support/RowName.h"
#include "tests/support/RunProgram.h"

#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace vorlo {
namespace {

using test::Bytes;

enum class Expect { OldNumber, NewNumber };

struct Injection {
    const char* name;
    const char* rule; // strace's -e inject= argument
    Expect number;
    bool killed;
    int code; // printed by a probe that lived
};

struct Move {
    const char* name;
    std::int16_t from, to;
};

// The moves that two one-byte writes tore: 2000 -> 1 became 1793 (0x0701),
// 255 -> 256 became 0.
const Move Moves[] = {{"2000to1", 2000, 1}, {"255to256", 255, 256}};

// Runs operation on the files of dir with the system calls on file faulted
// as inject says (strace's -e inject= argument). Only the calls on that file
// count, so that the loader's own reads and closes before main are never
// hit. Nothing, with the reason in *why, where strace cannot run.
std::optional<test::Outcome> ProbeUnderStrace(const test::ScratchDir& dir, const char* file,
                                              const std::string& inject, const char* operation,
                                              std::int16_t number, std::string* why) {
    test::RunOptions underStrace;
    underStrace.wrapper = test::Strace({"-P", dir.Path(file), "-e", "inject=" + inject}, why);
    if (underStrace.wrapper.empty()) {
        *why += " (scripts/packages.sh installs it with the test packages)";
        return std::nullopt;
    }
    return test::RunProgram({FILE_OPERATION_PROBE, dir.Dir(), operation, std::to_string(number)},
                            "", underStrace);
}

class KilledWriteTest : public ::testing::TestWithParam<std::tuple<Injection, Move>> {};

std::int16_t NumberIn(const Bytes& progress) {
    return static_cast<std::int16_t>(progress[0] | progress[1] << 8);
}

TEST_P(KilledWriteTest, TheNumberOnDiskIsTheOldOneOrTheNewOne) {
    const auto& [injection, move] = GetParam();
    const test::DataFiles dir(move.from, test::DistinctWord);
    std::string why;
    const auto run = ProbeUnderStrace(dir, ProgressFileName, injection.rule,
                                      "SaveNumberAndReadBest", move.to, &why);
    if (!run)
        GTEST_SKIP() << why;
    const bool killed = run->exitCode == 128 + SIGKILL;
    ASSERT_TRUE(killed || run->exitCode == 0) << "the probe ended with " << run->exitCode;
    EXPECT_EQ(killed, injection.killed);
    if (!killed) {
        EXPECT_EQ(run->out, std::to_string(injection.code) + '\n');
    }

    const Bytes progress = dir.Read(ProgressFileName);
    ASSERT_EQ(progress.size(), test::FreshProgress().size());
    const std::int16_t number = NumberIn(progress);
    EXPECT_TRUE(number == move.from || number == move.to) << "a torn number: " << number;
    EXPECT_EQ(number, injection.number == Expect::OldNumber ? move.from : move.to);
    EXPECT_EQ(progress, test::FreshProgress(number)) << "a byte besides the number changed";
}

// Each injection hits the n-th call of its kind on the progress file; a call
// the probe never makes leaves it to finish.
INSTANTIATE_TEST_SUITE_P(
    Injections, KilledWriteTest,
    ::testing::Combine(
        ::testing::Values(
            Injection{"KilledAtTheOpen", "openat:signal=KILL:when=1", Expect::OldNumber, true, 0},
            Injection{"KilledAtTheNumbersWrite", "pwrite64:signal=KILL:when=1", Expect::OldNumber,
                      true, 0},
            Injection{"KilledAtAnyLaterWrite", "pwrite64:signal=KILL:when=2+", Expect::NewNumber,
                      false, 0},
            Injection{"KilledAtTheBestStepsRead", "pread64:signal=KILL:when=1", Expect::NewNumber,
                      true, 0},
            Injection{"KilledAtTheClose", "close:signal=KILL:when=1+", Expect::NewNumber, true, 0},
            Injection{"IoErrorAtTheNumbersWrite", "pwrite64:error=EIO:when=1", Expect::OldNumber,
                      false, 1000 + EIO},
            Injection{"DiskFullAtTheNumbersWrite", "pwrite64:error=ENOSPC:when=1",
                      Expect::OldNumber, false, InOutCode::DiskFull},
            Injection{"IoErrorAtAnyLaterWrite", "pwrite64:error=EIO:when=2+", Expect::NewNumber,
                      false, 0},
            // A call that moves nothing meets the end: of the disk for a
            // write, of the file for a read.
            Injection{"NothingStoredByTheNumbersWrite", "pwrite64:retval=0:when=1",
                      Expect::OldNumber, false, InOutCode::DiskFull},
            Injection{"NothingReadByTheBestStepsRead", "pread64:retval=0:when=1", Expect::NewNumber,
                      false, InOutCode::PastTheEnd},
            // A call interrupted by a signal is made again.
            Injection{"InterruptedAtTheOpen", "openat:error=EINTR:when=1", Expect::NewNumber, false,
                      0},
            Injection{"InterruptedAtTheNumbersWrite", "pwrite64:error=EINTR:when=1",
                      Expect::NewNumber, false, 0},
            Injection{"InterruptedAtTheBestStepsRead", "pread64:error=EINTR:when=1",
                      Expect::NewNumber, false, 0}),
        ::testing::ValuesIn(Moves)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + '_' + std::get<1>(info.param).name;
    });

struct Operation {
    const char* name;
    const char* file;
};

class FailedCloseTest : public ::testing::TestWithParam<Operation> {};

// The close that ends each operation's success path is checked: a number or
// a record whose close failed may never reach the disk, so the player hears
// of it. The injected close fails once, with EIO.
TEST_P(FailedCloseTest, IsReportedWithItsCode) {
    const test::DataFiles dir(1, test::DistinctWord);
    std::string why;
    const auto run =
        ProbeUnderStrace(dir, GetParam().file, "close:error=EIO:when=1", GetParam().name, 1, &why);
    if (!run)
        GTEST_SKIP() << why;
    EXPECT_EQ(run->exitCode, 0);
    EXPECT_EQ(run->out, std::to_string(1000 + EIO) + '\n');
}

// A record whose close failed may be on disk while the game still holds the
// old best: the next record attempt reads the disk, so a worse count never
// replaces it.
TEST(FailedRecordCloseTest, LeavesARecordThatIsNeverRaised) {
    const test::DataFiles dir(1, test::DistinctWord);
    std::string why;
    const auto run = ProbeUnderStrace(dir, ProgressFileName, "close:error=EIO:when=1",
                                      "WriteBestSteps", 1, &why);
    if (!run)
        GTEST_SKIP() << why;
    ASSERT_EQ(run->out, std::to_string(1000 + EIO) + '\n');
    ASSERT_EQ(dir.Read(ProgressFileName).at(2), 9)
        << "the record reached the file before its close";
    EXPECT_EQ(WriteBestSteps(dir.Dir(), 1, 9), (BestOnDisk{9, false}));
    EXPECT_EQ(WriteBestSteps(dir.Dir(), 1, 10), (BestOnDisk{9, false}));
    EXPECT_EQ(dir.Read(ProgressFileName).at(2), 9);
}

// The wait for a record's lock is made again where a signal interrupts it,
// and the record goes in.
TEST(InterruptedLockTest, TheRecordGoesInAllTheSame) {
    const test::DataFiles dir(1, test::DistinctWord);
    std::string why;
    const auto run = ProbeUnderStrace(dir, ProgressFileName, "fcntl:error=EINTR:when=1",
                                      "WriteBestSteps", 1, &why);
    if (!run)
        GTEST_SKIP() << why;
    EXPECT_EQ(run->out, "0\n");
    EXPECT_EQ(dir.Read(ProgressFileName).at(2), 9);
}

// A record is only written under its lock: where the lock cannot be taken
// (ENOLCK, as a network file system without a lock service answers), the
// attempt fails with its code and the byte stays as it was.
TEST(FailedLockTest, WritesNoRecordAndSaysSo) {
    const test::DataFiles dir(1, test::DistinctWord);
    const Bytes before = dir.Read(ProgressFileName);
    std::string why;
    const auto run = ProbeUnderStrace(dir, ProgressFileName, "fcntl:error=ENOLCK:when=1",
                                      "WriteBestSteps", 1, &why);
    if (!run)
        GTEST_SKIP() << why;
    EXPECT_EQ(run->out, std::to_string(1000 + ENOLCK) + '\n');
    EXPECT_EQ(dir.Read(ProgressFileName), before);
}

INSTANTIATE_TEST_SUITE_P(Operations, FailedCloseTest,
                         ::testing::Values(Operation{"ReadPuzzle", PuzzleLibraryName},
                                           Operation{"SaveNumberAndReadBest", ProgressFileName},
                                           Operation{"WriteBestSteps", ProgressFileName},
                                           Operation{"ReadCurrentNumber", ProgressFileName}),
                         test::RowName);

} // namespace
} // namespace vorlo
