// Runs the real vorlomake program: its report and files, and its failures,
// each made real (faults that hold for root too).

#include "RunVorlomake.h"
#include "ScratchDir.h"
#include "tools/generator/PuzzleSetWriter.h"
#include "tools/generator/RandomSource.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <sys/resource.h>
#include <unistd.h>

namespace vorlo {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;
using testing::Output;
using testing::ReadBytes;
using testing::RunOptions;
using testing::RunVorlomake;
using testing::ScratchDir;
using testing::ToFile;
using testing::WriteBytes;
using Bytes = std::vector<unsigned char>;
using Clock = std::chrono::system_clock;

const std::set<std::string> PairNames{PuzzleLibraryName, ProgressFileName};

Bytes Pattern(std::size_t size, unsigned char seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(seed + 7 * i);
    return bytes;
}

const Bytes OldLibrary = Pattern(PuzzleLibrarySize, 3);
const Bytes OldProgress = Pattern(ProgressFileSize, 4);

void OldPair(const fs::path& dir) {
    WriteBytes(dir / PuzzleLibraryName, OldLibrary);
    WriteBytes(dir / ProgressFileName, OldProgress);
}

template <std::size_t N>
Bytes AsBytes(const std::array<std::uint8_t, N>& bytes) {
    return Bytes(bytes.begin(), bytes.end());
}

// Every run writes the same fresh progress file: it depends on the walk
// lengths alone.
Bytes FreshProgress() {
    PuzzleSet set;
    for (int k = 1; k <= PuzzleCount; ++k)
        set.WalkLength[k] = WalkLengthOf(k);
    return AsBytes(ProgressBytes(set));
}

// Every name in dir with what it holds: the bytes of a file, the target of a
// symbolic link, the names inside a directory.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> snapshot;
    for (const std::string& name : testing::Names(dir)) {
        const fs::path path = dir / name;
        std::string& entry = snapshot[name];
        if (fs::is_symlink(path)) {
            entry = "link to " + fs::read_symlink(path).string();
        } else if (fs::is_directory(path)) {
            entry = "directory:";
            for (const std::string& inside : testing::Names(path))
                entry += inside + "/";
        } else {
            const Bytes bytes = ReadBytes(path);
            entry.assign(bytes.begin(), bytes.end());
        }
    }
    return snapshot;
}

void MakeFullDirectory(const fs::path& path) {
    fs::create_directory(path);
    WriteBytes(path / "keep", Bytes{1});
}

// The seeds of every hundredth of a second from before to after.
std::vector<std::uint32_t> SeedsBetween(Clock::time_point before, Clock::time_point after) {
    std::vector<std::uint32_t> seeds;
    const auto step = std::chrono::milliseconds(10);
    for (auto t = std::chrono::floor<std::chrono::milliseconds>(before); t <= after + step;
         t += step)
        seeds.push_back(SeedFromTimePoint(t));
    return seeds;
}

// The pair in dir is exactly the pair of a run seeded between before and
// after, and nothing else is there.
void ExpectThePairOfARunBetween(const fs::path& dir, Clock::time_point before,
                                Clock::time_point after) {
    EXPECT_EQ(testing::Names(dir), PairNames);
    EXPECT_EQ(ReadBytes(dir / ProgressFileName), FreshProgress());
    const Bytes library = ReadBytes(dir / PuzzleLibraryName);
    bool matched = false;
    for (std::uint32_t seed : SeedsBetween(before, after)) {
        StringReport report;
        if (AsBytes(LibraryBytes(GeneratePuzzleSet(seed, report))) == library) {
            matched = true;
            break;
        }
    }
    EXPECT_TRUE(matched) << "vorlo.dat is no library of a run seeded from the time of the run";
}

TEST(VorlomakeTest, ReplacesThePairWithTheRunOfTheTimeOfDay) {
    ScratchDir dir;
    WriteBytes(dir / PuzzleLibraryName, Pattern(100, 1));
    WriteBytes(dir / ProgressFileName, Pattern(100, 2));
    const auto before = Clock::now();
    const Outcome outcome = RunVorlomake(dir.Path());
    const auto after = Clock::now();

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
        EXPECT_EQ(ReadBytes(dir / PuzzleLibraryName), AsBytes(LibraryBytes(set)));
        EXPECT_EQ(ReadBytes(dir / ProgressFileName), AsBytes(ProgressBytes(set)));
        break;
    }
    EXPECT_TRUE(matched) << "the report is no run seeded from the time of the run";
    EXPECT_EQ(testing::Names(dir.Path()), PairNames);
}

void CloseEveryStandardDescriptor() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        ::close(fd);
}

// Whatever becomes of standard output, the pair is written as by any run,
// the failure is said once on standard error, and the exit status is 0.
TEST(VorlomakeTest, AFailingConsoleNeverCostsThePair) {
    struct Case {
        const char* name;
        Output output;
        std::function<void()> inChild;
        const char* message;
    };
    const Case cases[] = {
        {"standard output closed",
         {Output::Kind::Closed, ""},
         {},
         "vorlomake: cannot write standard output: Bad file descriptor\n"},
        // The whole report waits in the buffer, so the failure shows only
        // at the last flush.
        {"standard output on a full device",
         ToFile("/dev/full"),
         {},
         "vorlomake: cannot write standard output: No space left on device\n"},
        {"a pipe whose reader has gone",
         {Output::Kind::PipeWithoutReader, ""},
         {},
         "vorlomake: cannot write standard output: Broken pipe\n"},
        // Nothing may land in the data files that take the free numbers.
        {"every standard descriptor closed",
         {Output::Kind::Closed, ""},
         CloseEveryStandardDescriptor,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        OldPair(dir.Path());
        const auto before = Clock::now();
        const Outcome outcome = RunVorlomake(dir.Path(), {c.output, c.inChild, {}});
        const auto after = Clock::now();
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, c.message);
        ExpectThePairOfARunBetween(dir.Path(), before, after);
    }
}

struct FailureCase {
    const char* name;
    std::function<void(const fs::path&)> setUp;
    std::function<void()> inChild;
    const char* message;
};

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
             MakeFullDirectory(dir / PuzzleLibraryName);
             WriteBytes(dir / ProgressFileName, OldProgress);
         },
         {},
         "vorlomake: cannot replace vorlo.dat: Is a directory\n"},
        {"progress name taken by a directory",
         [](const fs::path& dir) {
             WriteBytes(dir / PuzzleLibraryName, OldLibrary);
             MakeFullDirectory(dir / ProgressFileName);
         },
         {},
         "vorlomake: cannot replace vorlo.usr: Is a directory\n"},
        {"progress name taken by a directory and no library yet",
         [](const fs::path& dir) { MakeFullDirectory(dir / ProgressFileName); },
         {},
         "vorlomake: cannot replace vorlo.usr: Is a directory\n"},
        {"file size limit below the library", OldPair, LimitFileSize,
         "vorlomake: cannot write vorlo.dat: File too large\n"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        c.setUp(dir.Path());
        const auto before = Snapshot(dir.Path());
        const Outcome outcome = RunVorlomake(dir.Path(), {ToFile("/dev/null"), c.inChild, {}});
        EXPECT_NE(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, c.message);
        EXPECT_EQ(Snapshot(dir.Path()), before);
    }
}

TEST(VorlomakeTest, ARemovedWorkingDirectoryFailsAtTheFirstFile) {
    ScratchDir parent;
    const fs::path dir = parent / "gone";
    fs::create_directory(dir);
    const Outcome outcome =
        RunVorlomake(dir, {ToFile("/dev/null"), [&dir] { ::rmdir(dir.c_str()); }, {}});
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_EQ(outcome.err, "vorlomake: cannot create vorlo.dat: No such file or directory\n");
    EXPECT_EQ(testing::Names(parent.Path()), std::set<std::string>{});
}

} // namespace
} // namespace vorlo
