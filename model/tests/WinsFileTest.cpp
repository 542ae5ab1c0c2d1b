// The wins file: its layout byte for byte, what reading finds in every kind
// of damage, how a write replaces whatever stands at its name, and a write
// killed or failed at each of its system calls, which leaves the old file
// or the new one, never one that does not read.

#include "model/WinsFile.h"

#include "model/InOutError.h"
#include "tests/support/ErrorCode.h"
#include "tests/support/RowName.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/StatesText.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace vorlo {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::ErrorCodeOf;
using test::ScratchDir;
using test::StatesText;
using enum PuzzleState;

// Puzzle 1 solved, 2 perfect, 2000 perfect, the rest not solved.
PuzzleStates SomeStates() {
    PuzzleStates states{};
    states[1] = Solved;
    states[2] = Perfect;
    states[PuzzleCount] = Perfect;
    return states;
}

std::uint32_t ChecksumOf(const Bytes& file) {
    return Crc32(std::span(file).first(WinsFileSize - 4));
}

void PutChecksum(Bytes& file) {
    const std::uint32_t crc = ChecksumOf(file);
    for (int i = 0; i < 4; ++i)
        file[WinsFileSize - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

TEST(Crc32Test, GivesTheCheckValueOfTheStandardCrc32) {
    const std::string_view check = "123456789";
    EXPECT_EQ(Crc32({reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}),
              0xCBF43926u);
    EXPECT_EQ(Crc32({}), 0u);
}

TEST(WinsFileTest, HoldsMagicVersionCountStatesAndChecksum) {
    const ScratchDir dir;
    WriteWinsFile(dir.Dir(), SomeStates());
    const Bytes file = dir.Read(WinsFileName);
    ASSERT_EQ(file.size(), 2016u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 12),
              (Bytes{'V', 'O', 'R', 'L', 'O', 'W', 'I', 'N', 1, 0, 0xD0, 0x07}));
    for (int k = 1; k <= PuzzleCount; ++k)
        ASSERT_EQ(file[11 + k], static_cast<std::uint8_t>(SomeStates()[k])) << "puzzle " << k;
    EXPECT_EQ(file[12], 1);
    EXPECT_EQ(file[13], 2);
    EXPECT_EQ(file[2011], 2);
    const std::uint32_t crc = ChecksumOf(file);
    EXPECT_EQ(Bytes(file.end() - 4, file.end()),
              (Bytes{static_cast<std::uint8_t>(crc), static_cast<std::uint8_t>(crc >> 8),
                     static_cast<std::uint8_t>(crc >> 16), static_cast<std::uint8_t>(crc >> 24)}));

    const WinsFound found = ReadWinsFile(dir.Dir());
    EXPECT_EQ(found.kind, WinsFound::Kind::Whole);
    EXPECT_EQ(StatesText(found.states), StatesText(SomeStates()));
    EXPECT_EQ(found.damage, "");
}

TEST(WinsFileTest, AMissingFileIsFoundMissing) {
    const ScratchDir dir;
    const WinsFound found = ReadWinsFile(dir.Dir());
    EXPECT_EQ(found.kind, WinsFound::Kind::Missing);
    EXPECT_EQ(StatesText(found.states), "none");
}

struct Damage {
    const char* name;
    std::function<void(const ScratchDir&, Bytes&)> harm; // on a whole file's bytes, or the folder
    const char* said;
};

class DamagedWinsFileTest : public testing::TestWithParam<Damage> {};

// Every damage is seen and said, and none gives any state.
TEST_P(DamagedWinsFileTest, IsFoundDamagedWithNoStates) {
    const ScratchDir dir;
    WriteWinsFile(dir.Dir(), SomeStates());
    Bytes file = dir.Read(WinsFileName);
    GetParam().harm(dir, file);
    if (!file.empty())
        dir.Write(WinsFileName, file);
    const WinsFound found = ReadWinsFile(dir.Dir());
    EXPECT_EQ(found.kind, WinsFound::Kind::Damaged);
    EXPECT_EQ(found.damage, GetParam().said);
    EXPECT_EQ(StatesText(found.states), "none");
}

// A file of the other helpers' making in place of the wins file.
void Replace(const ScratchDir& dir, Bytes& file,
             const std::function<void(const std::string&)>& make) {
    dir.Remove(WinsFileName);
    make(dir.Path(WinsFileName));
    file.clear();
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedWinsFileTest,
    testing::Values(
        Damage{"Empty",
               [](const ScratchDir& dir, Bytes& file) {
                   Replace(dir, file, [](const std::string& path) { std::ofstream{path}; });
               },
               "has 0 bytes, not 2016"},
        Damage{"CutShort", [](const ScratchDir&, Bytes& file) { file.pop_back(); },
               "has 2015 bytes, not 2016"},
        Damage{"OneByteLonger", [](const ScratchDir&, Bytes& file) { file.push_back(0); },
               "is longer than 2016 bytes"},
        Damage{"OtherMagic",
               [](const ScratchDir&, Bytes& file) {
                   file[0] = 'v';
                   PutChecksum(file);
               },
               "is no wins file"},
        Damage{"LaterVersion",
               [](const ScratchDir&, Bytes& file) {
                   file[8] = 2;
                   PutChecksum(file);
               },
               "is of version 2, unknown here"},
        Damage{"OtherCount",
               [](const ScratchDir&, Bytes& file) {
                   file[10] = 0xCF;
                   PutChecksum(file);
               },
               "is for 1999 puzzles, not 2000"},
        Damage{"AStateChanged", [](const ScratchDir&, Bytes& file) { file[500] ^= 1; },
               "fails its checksum"},
        Damage{"TheChecksumChanged", [](const ScratchDir&, Bytes& file) { file.back() ^= 0x80; },
               "fails its checksum"},
        Damage{"AStateOutOfRangeUnderItsChecksum",
               [](const ScratchDir&, Bytes& file) {
                   file[11 + 77] = 3;
                   PutChecksum(file);
               },
               "holds a state of 3 for puzzle 77"},
        Damage{"ADirectory",
               [](const ScratchDir& dir, Bytes& file) {
                   Replace(dir, file, [](const std::string& path) { fs::create_directory(path); });
               },
               "is not a regular file"},
        Damage{"AFifo",
               [](const ScratchDir& dir, Bytes& file) {
                   Replace(dir, file,
                           [](const std::string& path) { ::mkfifo(path.c_str(), 0600); });
               },
               "is not a regular file"},
        // Even to a whole wins file: a link is never followed.
        Damage{"ASymbolicLink",
               [](const ScratchDir& dir, Bytes& file) {
                   dir.Write("elsewhere", file);
                   Replace(dir, file,
                           [](const std::string& path) { fs::create_symlink("elsewhere", path); });
               },
               "is a symbolic link, which is not followed"}),
    test::RowName);

// The rename puts a regular file in place of a link, and what the link
// pointed to is never written.
TEST(WinsFileTest, AWriteReplacesASymbolicLinkAndLeavesItsTargetAlone) {
    const ScratchDir dir;
    const Bytes target{1, 2, 3};
    dir.Write("target", target);
    fs::create_symlink(dir.Path("target"), dir.Path(WinsFileName));
    WriteWinsFile(dir.Dir(), SomeStates());
    EXPECT_FALSE(fs::is_symlink(dir.Path(WinsFileName)));
    EXPECT_EQ(StatesText(ReadWinsFile(dir.Dir()).states), StatesText(SomeStates()));
    EXPECT_EQ(dir.Read("target"), target);
}

// Only this file's temporaries are a killed write's; other names stay.
TEST(WinsFileTest, AWriteRemovesTheTemporariesOfKilledWrites) {
    const ScratchDir dir;
    for (const char* name : {".vorlo.wins.AbC123", ".vorlo.wins.zzzzzz", ".vorlo.usr.AbC123",
                             ".vorlo.wins.AbC12", "vorlo.wins.AbC123"})
        dir.Write(name, {1});
    WriteWinsFile(dir.Dir(), SomeStates());
    EXPECT_EQ(test::Names(dir.Dir()),
              (std::set<std::string>{".vorlo.usr.AbC123", ".vorlo.wins.AbC12", "vorlo.wins",
                                     "vorlo.wins.AbC123"}));
}

TEST(WinsFileTest, AFailedWriteNamesTheFileAndLeavesWhatWasThere) {
    const ScratchDir dir;
    try {
        WriteWinsFile(dir.Path("missing/"), SomeStates());
        ADD_FAILURE() << "a write into a missing folder succeeded";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), InOutCode::FileNotFound);
        EXPECT_EQ(error.Path(), dir.Path("missing/vorlo.wins"));
    }
    // A folder with something in it at the name cannot be renamed over.
    fs::create_directory(dir.Path(WinsFileName));
    dir.Write("vorlo.wins/keep", {1});
    EXPECT_EQ(ErrorCodeOf([&] { WriteWinsFile(dir.Dir(), SomeStates()); }),
              InOutCode::AccessDenied);
    EXPECT_EQ(test::Names(dir.Dir()), std::set<std::string>{WinsFileName});
    EXPECT_EQ(test::Names(dir.Path(WinsFileName)), std::set<std::string>{"keep"});
}

// One system call of a traced run that concerns the wins file's folder: its
// name, and its number among the run's calls of that name, as strace counts
// for its when=.
struct Call {
    std::string name;
    int number;
    std::string line;
};

// The calls of a run of the probe that make puzzle 5 perfect in dir, which
// concern dir: with strace -y every path and descriptor is shown, so that a
// line that names dir is a call on its folder or a file in it.
std::vector<Call> CallsOnTheFolder(const ScratchDir& dir, std::string* why) {
    const std::string log = dir.Path("calls.log");
    test::RunOptions traced;
    traced.wrapper = test::Strace({"-y", "-o", log}, why);
    if (traced.wrapper.empty())
        return {};
    test::RunProgram({FILE_OPERATION_PROBE, dir.Dir(), "WriteWinsFile", "5"}, "", traced);
    std::ifstream lines(log);
    std::map<std::string, int> counts;
    std::vector<Call> calls;
    const std::string folder = dir.Dir().substr(0, dir.Dir().size() - 1);
    for (std::string line; std::getline(lines, line);) {
        // strace -f starts each line with the process id.
        line.erase(0, line.find_first_not_of("0123456789 "));
        const std::size_t open = line.find('(');
        if (open == std::string::npos || line.find(' ') < open)
            continue;
        const std::string name = line.substr(0, open);
        const int number = ++counts[name];
        // The start of the probe names the folder among its arguments.
        if (name != "execve" && line.find(folder) != std::string::npos &&
            line.find("calls.log") == std::string::npos)
            calls.push_back({name, number, line});
    }
    return calls;
}

class KilledWinsWriteTest : public testing::Test {
protected:
    void SetUp() override {
        states_ = SomeStates();
        WriteWinsFile(dir_.Dir(), states_);
        newStates_ = states_;
        newStates_[5] = Perfect;
    }

    // The calls on the folder of a run like those the tests fault; empty,
    // with the reason in *why, where there are none to fault.
    std::vector<Call> TracedCalls(std::string* why) const {
        const ScratchDir traced;
        WriteWinsFile(traced.Dir(), states_);
        std::vector<Call> calls = CallsOnTheFolder(traced, why);
        if (calls.empty() && why->empty())
            *why = "no call on the folder in the traced run";
        return calls;
    }

    // Runs the probe in dir with the call faulted as rule says.
    test::Outcome Probe(const ScratchDir& dir, const std::string& rule, std::string* why) const {
        test::RunOptions faulted;
        faulted.wrapper = test::Strace({"-e", "inject=" + rule}, why);
        return test::RunProgram({FILE_OPERATION_PROBE, dir.Dir(), "WriteWinsFile", "5"}, "",
                                faulted);
    }

    ScratchDir dir_;
    PuzzleStates states_;
    PuzzleStates newStates_;
};

bool IsRename(const Call& call) {
    return call.name.starts_with("rename");
}

// Killed at every call that concerns the folder, from the read of the old
// file to the sync of the folder: the old file until the rename, the new one
// from then on, and the next write leaves no temporary behind.
TEST_F(KilledWinsWriteTest, LeavesTheOldFileOrTheNewOne) {
    std::string why;
    const std::vector<Call> calls = TracedCalls(&why);
    if (calls.empty())
        GTEST_SKIP() << why;
    ASSERT_EQ(std::count_if(calls.begin(), calls.end(), IsRename), 1);
    bool renamed = false;
    for (const Call& call : calls) {
        const std::string rule = call.name + ":signal=KILL:when=" + std::to_string(call.number);
        SCOPED_TRACE(rule);
        const ScratchDir dir;
        WriteWinsFile(dir.Dir(), states_);
        const test::Outcome outcome = Probe(dir, rule, &why);
        EXPECT_EQ(outcome.exitCode, 128 + SIGKILL) << outcome.out;
        const WinsFound found = ReadWinsFile(dir.Dir());
        ASSERT_EQ(found.kind, WinsFound::Kind::Whole) << found.damage;
        EXPECT_EQ(StatesText(found.states), StatesText(renamed ? newStates_ : states_));
        renamed = renamed || IsRename(call);

        WriteWinsFile(dir.Dir(), newStates_);
        EXPECT_EQ(test::Names(dir.Dir()), std::set<std::string>{WinsFileName});
    }
}

struct Failure {
    const char* name;
    const char* call; // its name, or the start of it
    const char* mark; // a text of its line in the traced run
    int nth;          // which of the calls on the folder of that name and mark
    const char* error;
    int code;
    bool replaced; // whether the new file is in place afterwards
};

constexpr char Temporary[] = "/.vorlo.wins.";

class FailedWinsWriteTest : public KilledWinsWriteTest,
                            public testing::WithParamInterface<Failure> {};

// A failed step is reported with the file's code; until the rename the old
// file stays, and no failure leaves a temporary.
TEST_P(FailedWinsWriteTest, ReportsItsCodeAndKeepsAWholeFile) {
    std::string why;
    const std::vector<Call> calls = TracedCalls(&why);
    if (calls.empty())
        GTEST_SKIP() << why;
    const Failure& failure = GetParam();
    int seen = 0;
    const auto call = std::find_if(calls.begin(), calls.end(), [&](const Call& c) {
        return c.name.starts_with(failure.call) && c.line.find(failure.mark) != std::string::npos &&
               ++seen == failure.nth;
    });
    ASSERT_NE(call, calls.end()) << "no such call in the traced run";
    const test::Outcome outcome = Probe(
        dir_, call->name + ":error=" + failure.error + ":when=" + std::to_string(call->number),
        &why);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, std::to_string(failure.code) + '\n');
    const WinsFound found = ReadWinsFile(dir_.Dir());
    ASSERT_EQ(found.kind, WinsFound::Kind::Whole) << found.damage;
    EXPECT_EQ(StatesText(found.states), StatesText(failure.replaced ? newStates_ : states_));
    EXPECT_EQ(test::Names(dir_.Dir()), std::set<std::string>{WinsFileName});
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailedWinsWriteTest,
    testing::Values(
        Failure{"TheWriteOnAFullDisk", "write", Temporary, 1, "ENOSPC", InOutCode::DiskFull, false},
        Failure{"TheSyncOfTheTemporary", "fsync", Temporary, 1, "EIO", 1000 + EIO, false},
        Failure{"TheCloseOfTheTemporary", "close", Temporary, 1, "EIO", 1000 + EIO, false},
        Failure{"TheRename", "rename", "", 1, "EACCES", InOutCode::AccessDenied, false},
        // After the temporary's own sync, the folder's.
        Failure{"TheSyncOfTheFolder", "fsync", "", 2, "EIO", 1000 + EIO, true}),
    test::RowName);

} // namespace
} // namespace vorlo
