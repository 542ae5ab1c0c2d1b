// Runs the real vorlomake program: its report and files, and its failures,
// each made real (faults that hold for root too).

#include "ScratchDir.h"
#include "tools/generator/PuzzleSetWriter.h"
#include "tools/generator/RandomSource.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorlo {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;
using Bytes = std::vector<unsigned char>;

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

void RedirectTo(const std::string& path, int fd) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0 || ::dup2(file, fd) < 0)
        ::_exit(126);
    ::close(file);
}

// Runs vorlomake in dir, standard output going to stdoutPath (its own file
// when empty); prepare runs in the child just before the program starts.
Outcome RunVorlomake(const fs::path& dir, std::string stdoutPath = "",
                     const std::function<void()>& prepare = {}) {
    ScratchDir logs;
    const bool captured = stdoutPath.empty();
    if (captured)
        stdoutPath = logs / "stdout";
    const std::string errPath = logs / "stderr";
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(dir.c_str()) != 0)
            ::_exit(126);
        RedirectTo(stdoutPath, STDOUT_FILENO);
        RedirectTo(errPath, STDERR_FILENO);
        if (prepare)
            prepare();
        ::execl(VORLOMAKE_PATH, "vorlomake", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    Outcome outcome;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (captured) {
        const Bytes out = ReadBytes(stdoutPath);
        outcome.out.assign(out.begin(), out.end());
    }
    const Bytes err = ReadBytes(errPath);
    outcome.err.assign(err.begin(), err.end());
    return outcome;
}

Bytes Pattern(std::size_t size, unsigned char seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(seed + 7 * i);
    return bytes;
}

// Every name in dir with the bytes of a file or the names inside a directory.
std::map<std::string, Bytes> Snapshot(const fs::path& dir) {
    std::map<std::string, Bytes> snapshot;
    for (const std::string& name : testing::Names(dir)) {
        if (fs::is_directory(dir / name)) {
            std::string inside = "directory:";
            for (const std::string& entry : testing::Names(dir / name))
                inside += entry + "/";
            snapshot[name] = Bytes(inside.begin(), inside.end());
        } else {
            snapshot[name] = ReadBytes(dir / name);
        }
    }
    return snapshot;
}

void MakeFullDirectory(const fs::path& path) {
    fs::create_directory(path);
    WriteBytes(path / "keep", Bytes{1});
}

// The seeds of every hundredth of a second from before to after.
std::vector<std::uint32_t> SeedsBetween(std::chrono::system_clock::time_point before,
                                        std::chrono::system_clock::time_point after) {
    std::vector<std::uint32_t> seeds;
    const auto step = std::chrono::milliseconds(10);
    for (auto t = std::chrono::floor<std::chrono::milliseconds>(before); t <= after + step;
         t += step)
        seeds.push_back(SeedFromTimePoint(t));
    return seeds;
}

TEST(VorlomakeTest, ReplacesThePairWithTheRunOfTheTimeOfDay) {
    ScratchDir dir;
    WriteBytes(dir / "vorlo.dat", Pattern(100, 1));
    WriteBytes(dir / "vorlo.usr", Pattern(100, 2));
    const auto before = std::chrono::system_clock::now();
    const Outcome outcome = RunVorlomake(dir.Path());
    const auto after = std::chrono::system_clock::now();

    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out.substr(0, sizeof Banner - 1), Banner);
    bool matched = false;
    for (std::uint32_t seed : SeedsBetween(before, after)) {
        StringReport report;
        const PuzzleSet set = GeneratePuzzleSet(seed, report);
        if (Banner + report.Text != outcome.out)
            continue;
        matched = true;
        const auto library = LibraryBytes(set);
        const auto progress = ProgressBytes(set);
        EXPECT_EQ(ReadBytes(dir / "vorlo.dat"), Bytes(library.begin(), library.end()));
        EXPECT_EQ(ReadBytes(dir / "vorlo.usr"), Bytes(progress.begin(), progress.end()));
        break;
    }
    EXPECT_TRUE(matched) << "the report is no run seeded from the time of the run";
    EXPECT_EQ(testing::Names(dir.Path()), (std::set<std::string>{"vorlo.dat", "vorlo.usr"}));
}

struct FailureCase {
    const char* name;
    std::function<void(const fs::path&)> setUp;
    std::string stdoutPath;
    std::function<void()> inChild;
    const char* message;
};

void OldPair(const fs::path& dir) {
    WriteBytes(dir / "vorlo.dat", Pattern(8000, 3));
    WriteBytes(dir / "vorlo.usr", Pattern(2002, 4));
}

void LimitFileSize() {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// Each failure: non-zero exit, one line on standard error naming the file
// and the reason, and the directory exactly as it was, old pair and all.
TEST(VorlomakeTest, AFailedRunLeavesTheOldPairAndSaysWhy) {
    const FailureCase cases[] = {
        {"library name taken by a directory",
         [](const fs::path& dir) {
             MakeFullDirectory(dir / "vorlo.dat");
             WriteBytes(dir / "vorlo.usr", Pattern(2002, 4));
         },
         "/dev/null",
         {},
         "vorlomake: cannot replace vorlo.dat: Is a directory\n"},
        {"progress name taken by a directory after the library is in",
         [](const fs::path& dir) {
             WriteBytes(dir / "vorlo.dat", Pattern(8000, 3));
             MakeFullDirectory(dir / "vorlo.usr");
         },
         "/dev/null",
         {},
         "vorlomake: cannot replace vorlo.usr: Is a directory\n"},
        {"progress name taken by a directory and no library yet",
         [](const fs::path& dir) { MakeFullDirectory(dir / "vorlo.usr"); },
         "/dev/null",
         {},
         "vorlomake: cannot replace vorlo.usr: Is a directory\n"},
        {"file size limit below the library", OldPair, "/dev/null", LimitFileSize,
         "vorlomake: cannot write vorlo.dat: File too large\n"},
        {"standard output on a full device",
         OldPair,
         "/dev/full",
         {},
         "vorlomake: cannot write standard output: No space left on device\n"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        c.setUp(dir.Path());
        const auto before = Snapshot(dir.Path());
        const Outcome outcome = RunVorlomake(dir.Path(), c.stdoutPath, c.inChild);
        EXPECT_NE(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, c.message);
        EXPECT_EQ(Snapshot(dir.Path()), before);
    }
}

TEST(VorlomakeTest, ARemovedWorkingDirectoryFailsAtTheFirstFile) {
    ScratchDir parent;
    const fs::path dir = parent / "gone";
    fs::create_directory(dir);
    const Outcome outcome = RunVorlomake(dir, "/dev/null", [&dir] { ::rmdir(dir.c_str()); });
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_EQ(outcome.err, "vorlomake: cannot create vorlo.dat: No such file or directory\n");
    EXPECT_EQ(testing::Names(parent.Path()), std::set<std::string>{});
}

} // namespace
} // namespace vorlo
