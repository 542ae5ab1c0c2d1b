// Runs the real vorlomake program: its report and files, and its failures,
// each made real (faults that hold for root too).

#include "RunVorlomake.h"
#include "tests/support/DataPair.h"
#include "tools/generator/PuzzleSetWriter.h"
#include "tools/generator/RandomSource.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vorlo {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::FreshProgress;
using test::OldLibrary;
using test::OldProgress;
using test::Outcome;
using test::Output;
using test::PairNames;
using test::Pattern;
using test::PlaceOldPair;
using test::ReadBytes;
using test::RunVorlomake;
using test::ScratchDir;
using test::ToFile;
using test::WriteBytes;
using Clock = std::chrono::system_clock;

template <std::size_t N>
Bytes AsBytes(const std::array<std::uint8_t, N>& bytes) {
    return Bytes(bytes.begin(), bytes.end());
}

// Every name in dir with what it holds: the bytes of a file, the target of a
// symbolic link, the names inside a directory.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
    std::map<std::string, std::string> snapshot;
    for (const std::string& name : test::Names(dir)) {
        const std::string path = dir + name;
        std::string& entry = snapshot[name];
        if (fs::is_symlink(path)) {
            entry = "link to " + fs::read_symlink(path).string();
        } else if (fs::is_directory(path)) {
            entry = "directory:";
            for (const std::string& inside : test::Names(path))
                entry += inside + "/";
        } else {
            const Bytes bytes = ReadBytes(path);
            entry.assign(bytes.begin(), bytes.end());
        }
    }
    return snapshot;
}

void MakeFullDirectory(const std::string& path) {
    fs::create_directory(path);
    WriteBytes(path + "/keep", Bytes{1});
}

// The seeds of every hundredth of a second from before to after.
std::vector<std::uint32_t> SeedsBetween(Clock::time_point before, Clock::time_point after) {
    std::vector<std::uint32_t> seeds;
    const auto step = std::chrono::milliseconds(10);
    for (auto t = std::chrono::floor<std::chrono::milliseconds>(before); t <= after + step;
         t += step)
        seeds.push_back(TimeOfDaySeed(t));
    return seeds;
}

// The pair in dir is exactly the pair of a run seeded between before and
// after, and nothing else is there.
void ExpectThePairOfARunBetween(const std::string& dir, Clock::time_point before,
                                Clock::time_point after) {
    EXPECT_EQ(test::Names(dir), PairNames);
    EXPECT_EQ(ReadBytes(dir + ProgressFileName), FreshProgress());
    const Bytes library = ReadBytes(dir + PuzzleLibraryName);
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
    WriteBytes(dir.Path(PuzzleLibraryName), Pattern(100, 1));
    WriteBytes(dir.Path(ProgressFileName), Pattern(100, 2));
    const auto before = Clock::now();
    const Outcome outcome = RunVorlomake(dir.Dir());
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
        EXPECT_EQ(ReadBytes(dir.Path(PuzzleLibraryName)), AsBytes(LibraryBytes(set)));
        EXPECT_EQ(ReadBytes(dir.Path(ProgressFileName)), AsBytes(ProgressBytes()));
        break;
    }
    EXPECT_TRUE(matched) << "the report is no run seeded from the time of the run";
    EXPECT_EQ(test::Names(dir.Dir()), PairNames);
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
        PlaceOldPair(dir.Dir());
        const auto before = Clock::now();
        const Outcome outcome = RunVorlomake(dir.Dir(), {c.output, c.inChild, {}});
        const auto after = Clock::now();
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, c.message);
        ExpectThePairOfARunBetween(dir.Dir(), before, after);
    }
}

struct FailureCase {
    const char* name;
    std::function<void(const std::string&)> setUp;
    std::function<void()> inChild;
    const char* message;
};

void LimitFileSize() {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// A symbolic link at the progress name, to a file elsewhere.
void ProgressLinkedAndLibraryNameTakenByADirectory(const std::string& dir) {
    MakeFullDirectory(dir + PuzzleLibraryName);
    fs::create_symlink("elsewhere", dir + ProgressFileName);
}

// Each failure: exit status 1, one line on standard error naming the file
// and the reason, and the directory exactly as it was, old pair and all.
TEST(VorlomakeTest, AFailedRunLeavesTheOldPairAndSaysWhy) {
    const FailureCase cases[] = {
        {"library name taken by a directory",
         [](const std::string& dir) {
             MakeFullDirectory(dir + PuzzleLibraryName);
             WriteBytes(dir + ProgressFileName, OldProgress);
         },
         {},
         "vorlomake: cannot replace vorlo.dat: Is a directory\n"},
        {"library name taken by a directory, no progress file yet",
         [](const std::string& dir) { MakeFullDirectory(dir + PuzzleLibraryName); },
         {},
         "vorlomake: cannot replace vorlo.dat: Is a directory\n"},
        {"progress file a symbolic link, library name taken by a directory",
         ProgressLinkedAndLibraryNameTakenByADirectory,
         {},
         "vorlomake: cannot replace vorlo.dat: Is a directory\n"},
        {"progress name taken by a directory",
         [](const std::string& dir) {
             WriteBytes(dir + PuzzleLibraryName, OldLibrary);
             MakeFullDirectory(dir + ProgressFileName);
         },
         {},
         "vorlomake: cannot replace vorlo.usr: Is a directory\n"},
        {"progress name taken by a directory and no library yet",
         [](const std::string& dir) { MakeFullDirectory(dir + ProgressFileName); },
         {},
         "vorlomake: cannot replace vorlo.usr: Is a directory\n"},
        {"file size limit below the library", PlaceOldPair, LimitFileSize,
         "vorlomake: cannot write vorlo.dat: File too large\n"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        c.setUp(dir.Dir());
        const auto before = Snapshot(dir.Dir());
        const Outcome outcome = RunVorlomake(dir.Dir(), {ToFile("/dev/null"), c.inChild, {}});
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err, c.message);
        EXPECT_EQ(Snapshot(dir.Dir()), before);
    }
}

TEST(VorlomakeTest, ARemovedWorkingDirectoryFailsAtTheFirstFile) {
    ScratchDir parent;
    const std::string dir = parent.Path("gone");
    fs::create_directory(dir);
    const Outcome outcome =
        RunVorlomake(dir, {ToFile("/dev/null"), [&dir] { ::rmdir(dir.c_str()); }, {}});
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_EQ(outcome.err, "vorlomake: cannot create vorlo.dat: No such file or directory\n");
    EXPECT_EQ(test::Names(parent.Dir()), std::set<std::string>{});
}

// A link at either name is replaced by the new file; what it pointed to,
// the shipped pair of an installed game for instance, keeps its bytes.
TEST(VorlomakeTest, SymbolicLinksAreReplacedAndTheirTargetsLeftAlone) {
    ScratchDir elsewhere;
    WriteBytes(elsewhere.Path("library"), OldLibrary);
    WriteBytes(elsewhere.Path("progress"), OldProgress);
    ScratchDir dir;
    fs::create_symlink(elsewhere.Path("library"), dir.Path(PuzzleLibraryName));
    fs::create_symlink(elsewhere.Path("progress"), dir.Path(ProgressFileName));

    const auto before = Clock::now();
    const Outcome outcome = RunVorlomake(dir.Dir(), test::ReportThrownAway);
    const auto after = Clock::now();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    for (const char* name : {PuzzleLibraryName, ProgressFileName})
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.Path(name)))) << name;
    ExpectThePairOfARunBetween(dir.Dir(), before, after);
    EXPECT_EQ(ReadBytes(elsewhere.Path("library")), OldLibrary);
    EXPECT_EQ(ReadBytes(elsewhere.Path("progress")), OldProgress);
}

// Only regular files of the user's with exactly the name of a temporary go;
// every look-alike stays, and so does what a link points to.
TEST(VorlomakeTest, AStartRemovesTheTemporariesOfKilledRuns) {
    ScratchDir elsewhere;
    WriteBytes(elsewhere.Path("target"), Bytes{9});
    ScratchDir dir;
    PlaceOldPair(dir.Dir());
    const std::set<std::string> stale{".vorlo.dat.AbC123", ".vorlo.usr.x1Y2z3",
                                      ".vorlo.usr.Qq9Qq9.old"};
    const std::set<std::string> lookAlikes{".vorlo.dat.AbC12",      ".vorlo.dat.AbC1234",
                                           ".vorlo.dat.AbC12-",     "vorlo.dat.AbC123",
                                           ".vorlo.xyz.AbC123",     ".vorlo.dat.AbC123.old",
                                           ".vorlo.usr.AbC123.bak", ".vorlo.usr.XXXXXX~"};
    for (const std::string& name : stale)
        WriteBytes(dir.Path(name), Bytes{1, 2});
    for (const std::string& name : lookAlikes)
        WriteBytes(dir.Path(name), Bytes{3});
    MakeFullDirectory(dir.Path(".vorlo.dat.Dir123"));
    fs::create_symlink(elsewhere.Path("target"), dir.Path(".vorlo.usr.Lnk123"));
    WriteBytes(dir.Path(".vorlo.dat.Other1"), Bytes{4});
    // Any user but the one running the test stands for another user.
    const uid_t other = ::geteuid() == 65534 ? 65533 : 65534;
    const bool chowned = ::chown(dir.Path(".vorlo.dat.Other1").c_str(), other, other) == 0;

    std::set<std::string> survivors = lookAlikes;
    survivors.insert({".vorlo.dat.Dir123", ".vorlo.usr.Lnk123"});
    if (chowned)
        survivors.insert(".vorlo.dat.Other1");
    else
        fs::remove(dir.Path(".vorlo.dat.Other1"));
    survivors.insert(PairNames.begin(), PairNames.end());

    const Outcome outcome = RunVorlomake(dir.Dir(), test::ReportThrownAway);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(test::Names(dir.Dir()), survivors);
    EXPECT_EQ(ReadBytes(elsewhere.Path("target")), Bytes{9});
    if (!chowned)
        GTEST_SKIP() << "cannot give a file to another user here (needs root); the rest passed";
}

// It takes no arguments: given any, even the usual ones for help, it says so
// in one line, touches no file, not even a stale temporary, and exits 2.
TEST(VorlomakeTest, AnyArgumentGetsTheUsageLineAndChangesNothing) {
    const std::vector<std::string> cases[] = {
        {"--help"}, {"-h"}, {"--version"}, {""}, {"vorlo.dat"}, {"-", "two"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.front() + " (" + std::to_string(arguments.size()) + " in all)");
        ScratchDir dir;
        PlaceOldPair(dir.Dir());
        WriteBytes(dir.Path(".vorlo.dat.AbC123"), Bytes{1, 2});
        const auto before = Snapshot(dir.Dir());
        const Outcome outcome = test::RunVorlomakeWith(arguments, dir.Dir());
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, "usage: vorlomake (no arguments; builds vorlo.dat and vorlo.usr in "
                               "the current directory)\n");
        EXPECT_EQ(Snapshot(dir.Dir()), before);
    }
}

// Runs started together in one directory take turns with their files, so
// none removes another's temporaries as stale and every one succeeds.
TEST(VorlomakeTest, RunsStartedTogetherInOneDirectoryAllSucceed) {
    ScratchDir dir;
    PlaceOldPair(dir.Dir());
    for (int round = 0; round < 4; ++round) {
        std::vector<std::future<Outcome>> runs;
        for (int i = 0; i < 6; ++i)
            runs.push_back(std::async(std::launch::async, [&dir] {
                return RunVorlomake(dir.Dir(), test::ReportThrownAway);
            }));
        for (auto& run : runs) {
            const Outcome outcome = run.get();
            EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
            EXPECT_EQ(outcome.err, "");
        }
        EXPECT_EQ(test::Names(dir.Dir()), PairNames) << "round " << round;
    }
    EXPECT_EQ(ReadBytes(dir.Path(ProgressFileName)), FreshProgress());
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
            test::Strace({"-e", std::string("inject=rename:signal=KILL:when=") + c.when}, &why);
        if (strace.empty())
            GTEST_SKIP() << why << "; it injects the kill";
        ScratchDir dir;
        PlaceOldPair(dir.Dir());
        const Outcome killed = RunVorlomake(dir.Dir(), {ToFile("/dev/null"), {}, strace});
        EXPECT_NE(killed.exitCode, 0);
        EXPECT_EQ(ReadBytes(dir.Path(PuzzleLibraryName)), OldLibrary);
        EXPECT_EQ(ReadBytes(dir.Path(ProgressFileName)), c.progressAfter);
        EXPECT_GT(test::Names(dir.Dir()).size(), PairNames.size()) << "no temporary left";

        const auto before = Clock::now();
        const Outcome next = RunVorlomake(dir.Dir(), test::ReportThrownAway);
        const auto after = Clock::now();
        EXPECT_EQ(next.exitCode, 0) << next.err;
        ExpectThePairOfARunBetween(dir.Dir(), before, after);
    }
}

// Faults of single system calls, injected: each run fails with one line and
// leaves no temporary behind.
TEST(VorlomakeTest, AFailedStepRemovesEveryTemporary) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> setUp;
        const char* inject;
        const char* message;
        Bytes progressAfter;
    };
    const Case cases[] = {
        {"permissions of the new library refused", PlaceOldPair, "inject=fchmod:error=EPERM:when=1",
         "vorlomake: cannot create vorlo.dat: Operation not permitted\n", OldProgress},
        {"permissions of the new progress file refused", PlaceOldPair,
         "inject=fchmod:error=EPERM:when=2",
         "vorlomake: cannot create vorlo.usr: Operation not permitted\n", OldProgress},
        // The two files are synced in turn before either is renamed.
        {"sync of the new library failing", PlaceOldPair, "inject=fsync:error=EIO:when=1",
         "vorlomake: cannot write vorlo.dat: Input/output error\n", OldProgress},
        {"sync of the new progress file failing", PlaceOldPair, "inject=fsync:error=EIO:when=2",
         "vorlomake: cannot write vorlo.usr: Input/output error\n", OldProgress},
        // Without a second name the old progress file cannot be put back;
        // the pair is still one the game can use, and the message says so.
        {"no hard links and the library name taken by a directory",
         [](const std::string& dir) {
             MakeFullDirectory(dir + PuzzleLibraryName);
             WriteBytes(dir + ProgressFileName, OldProgress);
         },
         "inject=linkat:error=EPERM",
         "vorlomake: cannot replace vorlo.dat: Is a directory; vorlo.usr is a fresh progress "
         "file now, beside the old vorlo.dat\n",
         FreshProgress()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const auto strace = test::Strace({"-e", c.inject}, &why);
        if (strace.empty())
            GTEST_SKIP() << why << "; it injects the faults";
        ScratchDir dir;
        c.setUp(dir.Dir());
        auto expected = Snapshot(dir.Dir());
        expected[ProgressFileName] = std::string(c.progressAfter.begin(), c.progressAfter.end());
        const Outcome outcome = RunVorlomake(dir.Dir(), {ToFile("/dev/null"), {}, strace});
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err, c.message);
        EXPECT_EQ(Snapshot(dir.Dir()), expected);
    }
}

// The number of the close() of the run in dir whose descriptor names a file
// that begins with prefix, counted as strace counts for its when=; 0 where
// no such close was made.
int CloseNumberOf(const std::string& dir, const std::string& prefix, std::string* why) {
    const std::string log = dir + "closes.log";
    const auto strace = test::Strace({"-y", "-e", "trace=close", "-o", log}, why);
    if (strace.empty())
        return 0;
    const Outcome traced = RunVorlomake(dir, {ToFile("/dev/null"), {}, strace});
    if (traced.exitCode != 0) {
        *why = "the traced run failed: " + traced.err;
        return 0;
    }
    if (const int number = test::NumberOfCallOn(log, "close", "/" + prefix))
        return number;
    *why = "no close of " + prefix + "* in the traced run";
    return 0;
}

// A close can fail where a sync did not (a quota counted or a network file
// system written only then): the file may not hold its bytes, so the run
// fails as at a failed write and keeps the old pair. Which close of the run
// closes the new file is counted in a traced run beforehand, since the
// loader's closes come first.
TEST(VorlomakeTest, AFailedCloseOfANewFileKeepsTheOldPair) {
    struct Case {
        const char* name;
        const char* prefix;
        const char* message;
    };
    const Case cases[] = {
        {"the new library", ".vorlo.dat.",
         "vorlomake: cannot write vorlo.dat: Input/output error\n"},
        {"the new progress file", ".vorlo.usr.",
         "vorlomake: cannot write vorlo.usr: Input/output error\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const ScratchDir count;
        PlaceOldPair(count.Dir());
        const int number = CloseNumberOf(count.Dir(), c.prefix, &why);
        if (number == 0)
            GTEST_SKIP() << why << "; it counts and injects the closes";
        ScratchDir dir;
        PlaceOldPair(dir.Dir());
        const auto before = Snapshot(dir.Dir());
        const auto strace =
            test::Strace({"-e", "inject=close:error=EIO:when=" + std::to_string(number)}, &why);
        const Outcome outcome = RunVorlomake(dir.Dir(), {ToFile("/dev/null"), {}, strace});
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err, c.message);
        EXPECT_EQ(Snapshot(dir.Dir()), before);
    }
}

// The process of the vorlomake run in dir once it stands stopped; 0 while
// there is none.
pid_t StoppedRunIn(const std::string& dir) {
    std::error_code error;
    const fs::path program = fs::canonical(VORLOMAKE_PATH, error);
    const fs::path where = fs::canonical(dir, error);
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (fs::read_symlink(entry.path() / "exe", error) != program ||
            fs::read_symlink(entry.path() / "cwd", error) != where)
            continue;
        std::ifstream status(entry.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("State:") && line.find_first_of("tT", 6) != std::string::npos)
                return static_cast<pid_t>(std::stol(name));
    }
    return 0;
}

// Whether each descriptor of process pid that names dir or a new file in it
// is closed on exec, by what it names: "the directory", ".vorlo.dat." or
// ".vorlo.usr.".
std::map<std::string, bool> ClosedOnExec(pid_t pid, const std::string& dir) {
    std::map<std::string, bool> closedOnExec;
    std::error_code error;
    const std::string where = fs::canonical(dir, error).string();
    const fs::path proc = "/proc/" + std::to_string(pid);
    for (const auto& entry : fs::directory_iterator(proc / "fd", error)) {
        const std::string target = fs::read_symlink(entry.path(), error).string();
        std::string name;
        if (target == where)
            name = "the directory";
        else if (target.starts_with(where + "/.vorlo."))
            name = target.substr(where.size() + 1, std::string(".vorlo.dat.").size());
        else
            continue;
        std::ifstream info(proc / "fdinfo" / entry.path().filename());
        for (std::string line; std::getline(info, line);)
            if (line.starts_with("flags:"))
                closedOnExec[name] = (std::stol(line.substr(6), nullptr, 8) & O_CLOEXEC) != 0;
    }
    return closedOnExec;
}

// A descriptor of the run's directory or of a new file never reaches a
// program that vorlomake might start: each is closed on exec. The run is
// stopped at its first sync, when all three are open, and its descriptors'
// flags are read from /proc. strace stops the run at other calls too, for
// a moment, so it is looked at until all three are there.
TEST(VorlomakeTest, ItsDirectoryAndNewFilesAreClosedOnExec) {
    std::string why;
    const auto strace = test::Strace({"-e", "inject=fsync:signal=STOP:when=1"}, &why);
    if (strace.empty())
        GTEST_SKIP() << why << "; it stops the run";
    ScratchDir dir;
    PlaceOldPair(dir.Dir());
    std::future<Outcome> run = std::async(std::launch::async, [&] {
        return RunVorlomake(dir.Dir(), {ToFile("/dev/null"), {}, strace});
    });
    pid_t pid = 0;
    std::map<std::string, bool> closedOnExec;
    for (int tries = 0; tries < 6000 && closedOnExec.size() < 3; ++tries) {
        if ((pid = StoppedRunIn(dir.Dir())) != 0)
            closedOnExec = ClosedOnExec(pid, dir.Dir());
        if (closedOnExec.size() < 3)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Once seen, the run may still be on its way into the stop, which would
    // swallow a single SIGCONT.
    for (int tries = 0; tries < 6000 && pid != 0 &&
                        run.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready;
         ++tries)
        ::kill(pid, SIGCONT);
    const Outcome outcome = run.get();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(closedOnExec,
              (std::map<std::string, bool>{
                  {"the directory", true}, {".vorlo.dat.", true}, {".vorlo.usr.", true}}));
}

// The directory's sync comes after both renames (the third fsync, after
// those of the two files): failing, it cannot have kept the old pair, so the
// run says that the new pair is in place and exits 2, not the 1 of a run that
// left the old pair.
TEST(VorlomakeTest, AFailedSyncOfTheDirectorySaysTheNewPairIsInPlace) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> setUp;
    };
    const Case cases[] = {
        {"over an old pair", PlaceOldPair},
        {"into an empty directory", [](const std::string&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const auto strace = test::Strace({"-e", "inject=fsync:error=EIO:when=3"}, &why);
        if (strace.empty())
            GTEST_SKIP() << why << "; it injects the fault";
        ScratchDir dir;
        c.setUp(dir.Dir());
        const auto before = Clock::now();
        const Outcome outcome = RunVorlomake(dir.Dir(), {ToFile("/dev/null"), {}, strace});
        const auto after = Clock::now();
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_EQ(outcome.err, "vorlomake: the new vorlo.dat and vorlo.usr are in place, but not "
                               "confirmed on the disk: cannot sync the directory: Input/output "
                               "error\n");
        ExpectThePairOfARunBetween(dir.Dir(), before, after);
    }
}

} // namespace
} // namespace vorlo
