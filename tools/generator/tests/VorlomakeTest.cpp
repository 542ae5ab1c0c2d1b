// Runs the real vorlomake program: its report and files, and its failures,
// each made real (faults that hold for root too).

#include "RunVorlomake.h"
#include "ScratchDir.h"
#include "tools/generator/PuzzleSetWriter.h"
#include "tools/generator/RandomSource.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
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

// A symbolic link at the progress name, to a file elsewhere.
void ProgressLinkedAndLibraryNameTakenByADirectory(const fs::path& dir) {
    MakeFullDirectory(dir / PuzzleLibraryName);
    fs::create_symlink("elsewhere", dir / ProgressFileName);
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
        {"library name taken by a directory, no progress file yet",
         [](const fs::path& dir) { MakeFullDirectory(dir / PuzzleLibraryName); },
         {},
         "vorlomake: cannot replace vorlo.dat: Is a directory\n"},
        {"progress file a symbolic link, library name taken by a directory",
         ProgressLinkedAndLibraryNameTakenByADirectory,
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

// A link at either name is replaced by the new file; what it pointed to,
// the shipped pair of an installed game for instance, keeps its bytes.
TEST(VorlomakeTest, SymbolicLinksAreReplacedAndTheirTargetsLeftAlone) {
    ScratchDir elsewhere;
    WriteBytes(elsewhere / "library", OldLibrary);
    WriteBytes(elsewhere / "progress", OldProgress);
    ScratchDir dir;
    fs::create_symlink(elsewhere / "library", dir / PuzzleLibraryName);
    fs::create_symlink(elsewhere / "progress", dir / ProgressFileName);

    const auto before = Clock::now();
    const Outcome outcome = RunVorlomake(dir.Path(), {ToFile("/dev/null"), {}, {}});
    const auto after = Clock::now();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    for (const char* name : {PuzzleLibraryName, ProgressFileName})
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / name))) << name;
    ExpectThePairOfARunBetween(dir.Path(), before, after);
    EXPECT_EQ(ReadBytes(elsewhere / "library"), OldLibrary);
    EXPECT_EQ(ReadBytes(elsewhere / "progress"), OldProgress);
}

// Only regular files of the user's with exactly the name of a temporary go;
// every look-alike stays, and so does what a link points to.
TEST(VorlomakeTest, AStartRemovesTheTemporariesOfKilledRuns) {
    ScratchDir elsewhere;
    WriteBytes(elsewhere / "target", Bytes{9});
    ScratchDir dir;
    OldPair(dir.Path());
    const std::set<std::string> stale{".vorlo.dat.AbC123", ".vorlo.usr.x1Y2z3",
                                      ".vorlo.usr.Qq9Qq9.old"};
    const std::set<std::string> lookAlikes{".vorlo.dat.AbC12",      ".vorlo.dat.AbC1234",
                                           ".vorlo.dat.AbC12-",     "vorlo.dat.AbC123",
                                           ".vorlo.xyz.AbC123",     ".vorlo.dat.AbC123.old",
                                           ".vorlo.usr.AbC123.bak", ".vorlo.usr.XXXXXX~"};
    for (const std::string& name : stale)
        WriteBytes(dir / name, Bytes{1, 2});
    for (const std::string& name : lookAlikes)
        WriteBytes(dir / name, Bytes{3});
    MakeFullDirectory(dir / ".vorlo.dat.Dir123");
    fs::create_symlink(elsewhere / "target", dir / ".vorlo.usr.Lnk123");
    WriteBytes(dir / ".vorlo.dat.Other1", Bytes{4});
    const bool chowned = ::chown((dir / ".vorlo.dat.Other1").c_str(), 65534, 65534) == 0;

    std::set<std::string> survivors = lookAlikes;
    survivors.insert({".vorlo.dat.Dir123", ".vorlo.usr.Lnk123"});
    if (chowned)
        survivors.insert(".vorlo.dat.Other1");
    else
        fs::remove(dir / ".vorlo.dat.Other1");
    survivors.insert(PairNames.begin(), PairNames.end());

    const Outcome outcome = RunVorlomake(dir.Path(), {ToFile("/dev/null"), {}, {}});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(testing::Names(dir.Path()), survivors);
    EXPECT_EQ(ReadBytes(elsewhere / "target"), Bytes{9});
    if (!chowned)
        GTEST_SKIP() << "cannot give a file to another user here (needs root); the rest passed";
}

// Runs started together in one directory take turns with their files, so
// none removes another's temporaries as stale and every one succeeds.
TEST(VorlomakeTest, RunsStartedTogetherInOneDirectoryAllSucceed) {
    ScratchDir dir;
    OldPair(dir.Path());
    for (int round = 0; round < 4; ++round) {
        std::vector<std::future<Outcome>> runs;
        for (int i = 0; i < 6; ++i)
            runs.push_back(std::async(std::launch::async, [&dir] {
                return RunVorlomake(dir.Path(), {ToFile("/dev/null"), {}, {}});
            }));
        for (auto& run : runs) {
            const Outcome outcome = run.get();
            EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
            EXPECT_EQ(outcome.err, "");
        }
        EXPECT_EQ(testing::Names(dir.Path()), PairNames) << "round " << round;
    }
    EXPECT_EQ(ReadBytes(dir / ProgressFileName), FreshProgress());
}

// Killed at the first or the second rename, a run leaves a pair the game can
// use: the old one, or the old library with a fresh progress file; never the
// new library beside old progress. The next run clears up after it.
TEST(VorlomakeTest, AKillBetweenTheRenamesLeavesAConsistentPair) {
    struct Case {
        const char* name;
        const char* when;
        Bytes progressAfter;
    };
    const Case cases[] = {
        {"killed at the rename of vorlo.usr", "1", OldProgress},
        {"killed at the rename of vorlo.dat", "2", FreshProgress()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const auto strace =
            testing::Strace({"-e", std::string("inject=rename:signal=KILL:when=") + c.when}, &why);
        if (strace.empty())
            GTEST_SKIP() << why << "; it injects the kill";
        ScratchDir dir;
        OldPair(dir.Path());
        const Outcome killed = RunVorlomake(dir.Path(), {ToFile("/dev/null"), {}, strace});
        EXPECT_NE(killed.exitCode, 0);
        EXPECT_EQ(ReadBytes(dir / PuzzleLibraryName), OldLibrary);
        EXPECT_EQ(ReadBytes(dir / ProgressFileName), c.progressAfter);
        EXPECT_GT(testing::Names(dir.Path()).size(), PairNames.size()) << "no temporary left";

        const auto before = Clock::now();
        const Outcome next = RunVorlomake(dir.Path(), {ToFile("/dev/null"), {}, {}});
        const auto after = Clock::now();
        EXPECT_EQ(next.exitCode, 0) << next.err;
        ExpectThePairOfARunBetween(dir.Path(), before, after);
    }
}

// Faults of single system calls, injected: each run fails with one line and
// leaves no temporary behind.
TEST(VorlomakeTest, AFailedStepRemovesEveryTemporary) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> setUp;
        const char* inject;
        const char* message;
        Bytes progressAfter;
    };
    const Case cases[] = {
        {"permissions of the new library refused", OldPair, "inject=fchmod:error=EPERM:when=1",
         "vorlomake: cannot create vorlo.dat: Operation not permitted\n", OldProgress},
        {"permissions of the new progress file refused", OldPair,
         "inject=fchmod:error=EPERM:when=2",
         "vorlomake: cannot create vorlo.usr: Operation not permitted\n", OldProgress},
        // Without a second name the old progress file cannot be put back;
        // the pair is still one the game can use, and the message says so.
        {"no hard links and the library name taken by a directory",
         [](const fs::path& dir) {
             MakeFullDirectory(dir / PuzzleLibraryName);
             WriteBytes(dir / ProgressFileName, OldProgress);
         },
         "inject=linkat:error=EPERM",
         "vorlomake: cannot replace vorlo.dat: Is a directory; vorlo.usr is a fresh progress "
         "file now, beside the old vorlo.dat\n",
         FreshProgress()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const auto strace = testing::Strace({"-e", c.inject}, &why);
        if (strace.empty())
            GTEST_SKIP() << why << "; it injects the faults";
        ScratchDir dir;
        c.setUp(dir.Path());
        auto expected = Snapshot(dir.Path());
        expected[ProgressFileName] = std::string(c.progressAfter.begin(), c.progressAfter.end());
        const Outcome outcome = RunVorlomake(dir.Path(), {ToFile("/dev/null"), {}, strace});
        EXPECT_NE(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, c.message);
        EXPECT_EQ(Snapshot(dir.Path()), expected);
    }
}

} // namespace
} // namespace vorlo
