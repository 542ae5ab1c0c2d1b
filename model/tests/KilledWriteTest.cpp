// The current number survives a kill or a failure at any system call of a
// numbered load: strace kills or faults a real process that saves a number,
// and the number on disk is then the old one or the new one, never a mix.

#include "DataDirFixture.h"
#include "model/PuzzleFiles.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vorlo {
namespace {

using test::Bytes;

struct ProbeRun {
    bool killed = false;
    std::string output; // the code the probe printed, when it lived to print one
};

// Runs command with its standard output read back; nothing when it could not
// be started or ended in any other way than an exit or a SIGKILL.
std::optional<ProbeRun> RunCommand(const std::vector<std::string>& command) {
    int out[2];
    if (::pipe(out) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::alarm(20);
        // The leak checker cannot run under a tracer.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        std::vector<char*> argv;
        for (const std::string& word : command)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ProbeRun run;
    char buffer[64];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return std::nullopt;
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!run.killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        return std::nullopt;
    return run;
}

// Only the calls on path count for the injection, so that the loader's own
// reads and closes before main are never hit.
std::vector<std::string> UnderStrace(const std::string& injection, const std::string& path,
                                     std::vector<std::string> command) {
    std::vector<std::string> traced{"strace", "-qq", "-o", "/dev/null",
                                    "-P",     path,  "-e", injection};
    traced.insert(traced.end(), command.begin(), command.end());
    return traced;
}

enum class Expect { OldNumber, NewNumber };

struct Injection {
    const char* name;
    const char* spec; // strace's -e inject= argument
    Expect number;
    bool killed;
    int code; // printed by a probe that lived
    friend void PrintTo(const Injection& c, std::ostream* os) { *os << c.name; }
};

struct Move {
    const char* name;
    std::int16_t from, to;
    friend void PrintTo(const Move& c, std::ostream* os) { *os << c.name; }
};

// The moves that two one-byte writes tore: 2000 -> 1 became 1793 (0x0701),
// 255 -> 256 became 0.
const Move Moves[] = {{"2000to1", 2000, 1}, {"255to256", 255, 256}};

class KilledWriteTest : public ::testing::TestWithParam<std::tuple<Injection, Move>> {
protected:
    void SetUp() override {
        const auto run = RunCommand(UnderStrace("trace=none", "/", {"true"}));
        if (!run)
            GTEST_SKIP() << "strace is not installed or may not trace here "
                            "(scripts/packages.sh installs it with the test packages)";
    }
};

std::int16_t NumberIn(const Bytes& progress) {
    return static_cast<std::int16_t>(progress[0] | progress[1] << 8);
}

Bytes ProgressAt(std::int16_t number) {
    Bytes progress = test::FreshProgress();
    const auto raw = static_cast<std::uint16_t>(number);
    progress[0] = static_cast<std::uint8_t>(raw & 0xFF);
    progress[1] = static_cast<std::uint8_t>(raw >> 8);
    return progress;
}

TEST_P(KilledWriteTest, TheNumberOnDiskIsTheOldOneOrTheNewOne) {
    const auto& [injection, move] = GetParam();
    const test::TempDir dir;
    dir.WriteFile(PuzzleLibraryName, test::FreshLibrary());
    dir.WriteFile(ProgressFileName, ProgressAt(move.from));

    const auto run =
        RunCommand(UnderStrace(std::string("inject=") + injection.spec, dir.Path(ProgressFileName),
                               {SAVE_NUMBER_PROBE, dir.DataDir(), std::to_string(move.to)}));
    ASSERT_TRUE(run.has_value()) << "the probe ended in an unexpected way";
    EXPECT_EQ(run->killed, injection.killed);
    if (!run->killed) {
        EXPECT_EQ(run->output, std::to_string(injection.code) + '\n');
    }

    const Bytes progress = dir.ReadFile(ProgressFileName);
    ASSERT_EQ(progress.size(), test::FreshProgress().size());
    const std::int16_t number = NumberIn(progress);
    EXPECT_TRUE(number == move.from || number == move.to) << "a torn number: " << number;
    EXPECT_EQ(number, injection.number == Expect::OldNumber ? move.from : move.to);
    EXPECT_EQ(progress, ProgressAt(number)) << "a byte besides the number changed";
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
                      false, 0}),
        ::testing::ValuesIn(Moves)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + '_' + std::get<1>(info.param).name;
    });

} // namespace
} // namespace vorlo
