#include "tools/generator/PuzzleSetWriter.h"

#include "tests/support/DataPair.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace vorlo {
namespace {

using test::Bytes;
using test::ReadBytes;
using test::ScratchDir;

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
    const auto bytes = ProgressBytes(*set_);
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
    const auto progress = ProgressBytes(*set_);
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

TEST(InitialBestStepsTest, RoundsDownToFivesThenAddsFive) {
    const std::pair<int, int> cases[] = {{5, 10},  {9, 10},    {10, 15},
                                         {14, 15}, {200, 205}, {204, 205}};
    for (auto [presses, best] : cases)
        EXPECT_EQ(InitialBestSteps(static_cast<std::uint8_t>(presses)), best) << presses;
}

} // namespace
} // namespace vorlo
