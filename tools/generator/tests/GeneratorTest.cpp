#include "tools/generator/Generator.h"

#include "LiteralGenerator.h"
#include "tests/support/RowName.h"
#include "tools/generator/RandomSource.h"

#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorlo {
namespace {

// A puzzle line is its marks followed by 5 + 12 characters and CR LF.
constexpr std::size_t LineTail = 17;

std::vector<std::string> SplitLines(const std::string& report) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = report.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(report.substr(start, end - start));
    EXPECT_EQ(start, report.size()) << "text after the last line end";
    return lines;
}

std::string Marks(const std::string& line) {
    return line.substr(0, line.size() - LineTail);
}

class SeedZeroRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        report_ = new StringReport;
        set_ = new PuzzleSet(GeneratePuzzleSet(0, *report_));
        lines_ = new std::vector<std::string>(SplitLines(report_->Text));
    }
    static void TearDownTestSuite() {
        delete lines_;
        delete set_;
        delete report_;
    }

    static StringReport* report_;
    static PuzzleSet* set_;
    static std::vector<std::string>* lines_;
};

StringReport* SeedZeroRun::report_ = nullptr;
PuzzleSet* SeedZeroRun::set_ = nullptr;
std::vector<std::string>* SeedZeroRun::lines_ = nullptr;

TEST_F(SeedZeroRun, FirstWalkPressesCells2_19_25_5_12) {
    WalkState walk{0, 1};
    std::vector<int> cells;
    BoardBits board = 0;
    for (int j = 1; j <= 5; ++j) {
        cells.push_back(walk.Move());
        board ^= PressMask(static_cast<CellNumber>(cells.back()));
    }
    EXPECT_EQ(cells, (std::vector<int>{2, 19, 25, 5, 12}));
    EXPECT_EQ(board, set_->PuzzleTable[1]);
}

TEST_F(SeedZeroRun, FirstLinesAreTheKnownPuzzles) {
    ASSERT_EQ(lines_->size(), static_cast<std::size_t>(PuzzleCount));
    EXPECT_EQ((*lines_)[0], "    1    32569793");
    EXPECT_EQ((*lines_)[1], "    2    32407041");
    EXPECT_EQ((*lines_)[2], "    3    15165501");
    EXPECT_EQ(lines_->back().substr(lines_->back().size() - LineTail, 5), " 2000");
}

// The first puzzle whose line carries a mark of each kind, and that line.
TEST_F(SeedZeroRun, FirstMarksOfEachKind) {
    struct Case {
        const char* name;
        const char* marks;
        int puzzle;
        const char* line;
    };
    const Case cases[] = {
        {"a rejected press", "!", 23, "!!   23    19313782"},
        {"a rejected attempt, an upside-down copy", "01234567", 631, "3  631    15490246"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int first = 0;
        for (int k = 1; k <= PuzzleCount && first == 0; ++k)
            if (Marks((*lines_)[k - 1]).find_first_of(c.marks) != std::string::npos)
                first = k;
        EXPECT_EQ(first, c.puzzle);
        EXPECT_EQ((*lines_)[c.puzzle - 1], c.line);
    }
}

TEST_F(SeedZeroRun, EveryLineShowsItsPuzzleAfterItsMarks) {
    for (int k = 1; k <= PuzzleCount; ++k) {
        const std::string& line = (*lines_)[k - 1];
        ASSERT_GE(line.size(), LineTail);
        EXPECT_EQ(Marks(line).find_first_not_of("!01234567"), std::string::npos) << line;
        EXPECT_EQ(std::stoi(line.substr(line.size() - LineTail, 5)), k);
        EXPECT_EQ(std::stoul(line.substr(line.size() - 12)), set_->PuzzleTable[k]);
        EXPECT_EQ(set_->PuzzleTable[k] & ~AllLit, 0u);
    }
}

TEST_F(SeedZeroRun, WalkLengthsRunFrom5To204EveryTwoHundredPuzzles) {
    const std::pair<int, int> lengths[] = {{1, 5},      {2, 6},     {100, 104},  {200, 204},
                                           {201, 5},    {202, 6},   {1000, 204}, {1001, 5},
                                           {1999, 203}, {2000, 204}};
    for (auto [k, length] : lengths)
        EXPECT_EQ(set_->WalkLength[k], length) << "puzzle " << k;
}

TEST(WalkTest, NeverPressesTheSameCellTwiceInARowNorCell1First) {
    for (std::uint32_t seed : {0u, 1u, 0xDEADBEEFu}) {
        WalkState walk{seed, 1};
        int previous = walk.WalkPosition;
        for (int i = 0; i < 10000; ++i) {
            const int cell = walk.Move();
            ASSERT_GE(cell, 1);
            ASSERT_LE(cell, CellCount);
            ASSERT_NE(cell, previous) << "draw " << i << " from seed " << seed;
            previous = cell;
        }
    }
}

std::uint32_t SeedAt(int hour, int minute, int second, int hundredths) {
    std::tm local{};
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    return SeedFromTimeOfDay(local, hundredths);
}

struct StepCase {
    std::string name;
    std::uint32_t seed;
    int rejectedPressLimit;
};

std::vector<StepCase> StepCases() {
    std::vector<StepCase> cases = {
        {"Seed0", 0, RejectedPressLimit},
        {"Seed1", 1, RejectedPressLimit},
        {"AllBitsSet", 0xFFFFFFFF, RejectedPressLimit},
        {"ShortlyAfterNoon", SeedAt(12, 0, 3, 41), RejectedPressLimit},
        {"JustBeforeMidnight", SeedAt(23, 59, 59, 99), RejectedPressLimit},
        {"Seed0EveryRejectedPressAbandons", 0, 1},
        {"Seed1EveryRejectedPressAbandons", 1, 1},
        {"Seed0TwoRejectedDrawsAbandon", 0, 2},
        {"ANoonSeedTwoRejectedDrawsAbandon", SeedAt(12, 0, 3, 41), 2},
    };
    // Seeds spread over the day, as the clock gives them.
    for (int i = 0; i < 12; ++i)
        cases.push_back({"TimeOfDay" + std::to_string(i),
                         SeedAt(i * 2, i * 5, i * 7 % 60, i * 31 % 100), RejectedPressLimit});
    return cases;
}

// The generator against its rules taken step by step, scans and all, byte
// for byte: report, puzzles and walk lengths. With a bound of one or two
// rejected draws, rejected presses abandon their attempts all through the
// run, which takes the abandoning path many times. The slow literal run makes
// each row take a while under the sanitizers, so every row is a test of its
// own that ctest runs beside the others.
class GeneratorTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(GeneratorTest, WritesTheSameBytesAsTheRulesStepByStep) {
    const StepCase& c = GetParam();
    StringReport report;
    const PuzzleSet set = GeneratePuzzleSet(c.seed, report, c.rejectedPressLimit);
    const test::LiteralRun literal = test::RunLiteralGenerator(c.seed, c.rejectedPressLimit);
    EXPECT_EQ(report.Text, literal.Report);
    EXPECT_EQ(set.PuzzleTable, literal.Set.PuzzleTable);
    EXPECT_EQ(set.WalkLength, literal.Set.WalkLength);
    if (c.rejectedPressLimit < RejectedPressLimit) {
        StringReport unbounded;
        GeneratePuzzleSet(c.seed, unbounded);
        EXPECT_NE(report.Text, unbounded.Text) << "no attempt was abandoned";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratorTest, ::testing::ValuesIn(StepCases()), test::RowName);

// A board whose 25 neighbours are all in the history, the board itself last.
WalkHistory StuckHistory(BoardBits board, int wayOut) {
    WalkHistory history;
    for (int n = 1; n <= CellCount; ++n)
        if (n != wayOut)
            history.push_back(board ^ PressMask(static_cast<CellNumber>(n)));
    history.push_back(board);
    return history;
}

TEST(RejectedPressLimitTest, AStuckWalkIsAbandonedAtTheBound) {
    const BoardBits board = CellBit(4) | CellBit(17);
    WalkHistory history = StuckHistory(board, 0);
    WalkState walk{12345, 9};
    std::uint32_t expectedSeed = 12345;
    for (int i = 0; i < RejectedPressLimit; ++i)
        RandomBelow(expectedSeed, 24);

    BoardBits pressed = board;
    StringReport marks;
    EXPECT_FALSE(MakePress(walk, pressed, history, marks));
    EXPECT_EQ(pressed, board);
    EXPECT_EQ(history, StuckHistory(board, 0));
    EXPECT_EQ(marks.Text, std::string(2 * RejectedPressLimit, '!'));
    EXPECT_EQ(walk.RandomSeed, expectedSeed);
}

TEST(RejectedPressLimitTest, AWalkWithOneWayOutTakesIt) {
    const BoardBits board = CellBit(4) | CellBit(17);
    WalkHistory history = StuckHistory(board, 11);
    WalkState walk{777, 1};
    BoardBits pressed = board;
    StringReport marks;
    EXPECT_TRUE(MakePress(walk, pressed, history, marks));
    EXPECT_EQ(walk.WalkPosition, 11);
    EXPECT_EQ(pressed, board ^ PressMask(11));
    EXPECT_EQ(history.back(), pressed);
    EXPECT_EQ(marks.Text.find_first_not_of('!'), std::string::npos);
}

} // namespace
} // namespace vorlo
