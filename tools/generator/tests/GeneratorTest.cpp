#include "tools/generator/Generator.h"

#include "LiteralGenerator.h"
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
    WalkDraws draws(WalkState{0, 1});
    WalkHistory history;
    BoardBits board = 0;
    StringReport marks;
    std::vector<int> cells;
    for (int j = 1; j <= 5; ++j) {
        ASSERT_EQ(MakePresses(draws, board, history, marks, 1), PressResult::Pressed);
        cells.push_back(draws.State().WalkPosition);
    }
    EXPECT_EQ(cells, (std::vector<int>{2, 19, 25, 5, 12}));
    EXPECT_EQ(board, set_->PuzzleTable[1]);
    EXPECT_EQ(marks.Text, "");
}

TEST_F(SeedZeroRun, FirstLinesAreTheKnownPuzzles) {
    ASSERT_EQ(lines_->size(), static_cast<std::size_t>(PuzzleCount));
    EXPECT_EQ((*lines_)[0], "    1    32569793");
    EXPECT_EQ((*lines_)[1], "    2    32407041");
    EXPECT_EQ((*lines_)[2], "    3    15165501");
    EXPECT_EQ(lines_->back().substr(lines_->back().size() - LineTail, 5), " 2000");
}

TEST_F(SeedZeroRun, FirstRejectedPressIsInPuzzle23) {
    int first = 0;
    for (int k = 1; k <= PuzzleCount && first == 0; ++k)
        if (Marks((*lines_)[k - 1]).find('!') != std::string::npos)
            first = k;
    EXPECT_EQ(first, 23);
    EXPECT_EQ((*lines_)[22], "!!   23    19313782");
}

TEST_F(SeedZeroRun, FirstRejectedAttemptIsInPuzzle631AsAnUpsideDownCopy) {
    int first = 0;
    for (int k = 1; k <= PuzzleCount && first == 0; ++k)
        if (Marks((*lines_)[k - 1]).find_first_of("01234567") != std::string::npos)
            first = k;
    EXPECT_EQ(first, 631);
    EXPECT_EQ((*lines_)[630], "3  631    15490246");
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
    EXPECT_EQ(set_->WalkLength[1], 5);
    EXPECT_EQ(set_->WalkLength[200], 204);
    EXPECT_EQ(set_->WalkLength[201], 5);
    EXPECT_EQ(set_->WalkLength[2000], 204);
    for (int k = 1; k <= PuzzleCount; ++k)
        ASSERT_EQ(set_->WalkLength[k], (k - 1) % 200 + 5) << k;
}

std::uint32_t SeedAt(int hour, int minute, int second, int hundredths) {
    std::tm local{};
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    return SeedFromTimeOfDay(local, hundredths);
}

void ExpectSameRunAsTheLiteralSteps(std::uint32_t seed, int rejectedPressLimit) {
    StringReport report;
    const PuzzleSet set = GeneratePuzzleSet(seed, report, rejectedPressLimit);
    const testing::LiteralRun literal = testing::RunLiteralGenerator(seed, rejectedPressLimit);
    EXPECT_EQ(report.Text, literal.Report);
    EXPECT_EQ(set.PuzzleTable, literal.Set.PuzzleTable);
    EXPECT_EQ(set.WalkLength, literal.Set.WalkLength);
}

TEST(FastGeneratorTest, WritesTheSameBytesAsTheLiteralSteps) {
    struct Case {
        const char* name;
        std::uint32_t seed;
    };
    const Case cases[] = {
        {"seed 0", 0},
        {"seed 1", 1},
        {"all bits set", 0xFFFFFFFF},
        {"shortly after noon", SeedAt(12, 0, 3, 41)},
        {"just before midnight", SeedAt(23, 59, 59, 99)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameRunAsTheLiteralSteps(c.seed, RejectedPressLimit);
    }
}

// With a bound of one draw, every rejected press abandons its attempt, so a
// whole run goes through the abandoning path many times.
TEST(FastGeneratorTest, AbandonsAttemptsAtTheBoundLikeTheLiteralSteps) {
    for (int limit : {1, 2}) {
        SCOPED_TRACE(limit);
        ExpectSameRunAsTheLiteralSteps(0, limit);
    }
}

// A board whose 25 neighbours are all in the history, the board itself last.
WalkHistory StuckHistory(BoardBits board, int wayOut) {
    WalkHistory history;
    for (int n = 1; n <= CellCount; ++n)
        if (n != wayOut)
            history.TryPush(board ^ PressMask(static_cast<CellNumber>(n)));
    history.TryPush(board);
    return history;
}

TEST(RejectedPressLimitTest, AStuckWalkIsAbandonedAtTheBound) {
    const BoardBits board = CellBit(4) | CellBit(17);
    WalkHistory history = StuckHistory(board, 0);
    WalkDraws draws(WalkState{12345, 9});
    std::uint32_t expectedSeed = 12345;
    for (int i = 0; i < RejectedPressLimit; ++i)
        RandomBelow(expectedSeed, 24);

    BoardBits pressed = board;
    StringReport marks;
    EXPECT_EQ(MakePresses(draws, pressed, history, marks, 1), PressResult::Abandoned);
    EXPECT_EQ(pressed, board);
    EXPECT_EQ(history.Size(), CellCount + 1);
    EXPECT_EQ(marks.Text.size(), 2u * RejectedPressLimit);
    EXPECT_EQ(marks.Text.find_first_not_of('!'), std::string::npos);
    EXPECT_EQ(draws.State().RandomSeed, expectedSeed);
}

TEST(RejectedPressLimitTest, AWalkWithOneWayOutTakesIt) {
    const BoardBits board = CellBit(4) | CellBit(17);
    WalkHistory history = StuckHistory(board, 11);
    WalkDraws draws(WalkState{777, 1});
    BoardBits pressed = board;
    StringReport marks;
    EXPECT_EQ(MakePresses(draws, pressed, history, marks, 1), PressResult::Pressed);
    EXPECT_EQ(draws.State().WalkPosition, 11);
    EXPECT_EQ(pressed, board ^ PressMask(11));
    EXPECT_EQ(history[history.Size()], pressed);
    EXPECT_EQ(marks.Text.find_first_not_of('!'), std::string::npos);
}

} // namespace
} // namespace vorlo
