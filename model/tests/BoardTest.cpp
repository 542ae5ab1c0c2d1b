#include "model/Board.h"

#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace vorlo {
namespace {

std::vector<int> PatternOf(int n) {
    const PressCells cells = PressPattern(static_cast<CellNumber>(n));
    return std::vector<int>(cells.begin(), cells.end());
}

// The neighbourhood straight from rows and columns, in reading order, which
// is also the order above, left, n, right, below.
std::vector<int> ReferencePattern(int n) {
    const int row = (n - 1) / 5;
    const int column = (n - 1) % 5;
    std::vector<int> cells;
    for (int m = 1; m <= 25; ++m) {
        const int distance = std::abs((m - 1) / 5 - row) + std::abs((m - 1) % 5 - column);
        if (distance <= 1)
            cells.push_back(m);
    }
    return cells;
}

BoardBits ReferenceMask(int n) {
    BoardBits mask = 0;
    for (int m : ReferencePattern(n))
        mask |= BoardBits{1} << (25 - m);
    return mask;
}

struct PatternCase {
    const char* name;
    int cell;
    std::vector<int> pattern;
};

class PressPatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PressPatternTest, FlipsExactlyTheseCellsInThisOrder) {
    EXPECT_EQ(PatternOf(GetParam().cell), GetParam().pattern);
}

INSTANTIATE_TEST_SUITE_P(Board, PressPatternTest,
                         ::testing::Values(PatternCase{"TopLeftCorner", 1, {1, 2, 6}},
                                           PatternCase{"TopRightCornerNotNextRow", 5, {4, 5, 10}},
                                           PatternCase{"LeftEdgeNotPreviousRow", 6, {1, 6, 7, 11}},
                                           PatternCase{"Inner", 7, {2, 6, 7, 8, 12}},
                                           PatternCase{"Centre", 13, {8, 12, 13, 14, 18}},
                                           PatternCase{"BottomLeftCorner", 21, {16, 21, 22}},
                                           PatternCase{"BottomRightCorner", 25, {20, 24, 25}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Board, PatternMatchesRowAndColumnNeighbourhoodForEveryCell) {
    for (int n = 1; n <= CellCount; ++n) {
        EXPECT_EQ(PatternOf(n), ReferencePattern(n)) << "cell " << n;
        EXPECT_EQ(PressMask(static_cast<CellNumber>(n)), ReferenceMask(n)) << "cell " << n;
    }
}

TEST(Board, PatternHasThreeCellsAtCornersFourAtEdgesFiveInside) {
    for (int n = 1; n <= CellCount; ++n) {
        const int row = CellRow(static_cast<CellNumber>(n));
        const int column = CellColumn(static_cast<CellNumber>(n));
        const int borders = (row == 0 || row == 4) + (column == 0 || column == 4);
        EXPECT_EQ(PatternOf(n).size(), static_cast<std::size_t>(5 - borders)) << "cell " << n;
    }
}

TEST(Board, MaskExamples) {
    EXPECT_EQ(PressMask(1), 0x1880000u);
    EXPECT_EQ(PressMask(13), 0x23880u);
    EXPECT_EQ(PressMask(25), 0x23u);
}

TEST(Board, CellNumberingRowByRowFromTopLeft) {
    const std::array<std::array<int, 3>, 5> cells{
        {{1, 0, 0}, {5, 0, 4}, {6, 1, 0}, {21, 4, 0}, {25, 4, 4}}};
    for (const auto& [n, row, column] : cells) {
        EXPECT_EQ(CellRow(static_cast<CellNumber>(n)), row) << "cell " << n;
        EXPECT_EQ(CellColumn(static_cast<CellNumber>(n)), column) << "cell " << n;
    }
}

// Boards that exercise every bit, including words with upper bits set.
const std::array<BoardBits, 6> SampleBoards{0, AllLit, 0x1555555, 0x0AAAAAA, 0x0123456, 0xFE000001};

// The game flips cells one by one; the generator XORs the mask. Both must
// reach the same board, and a second press must undo the first.
TEST(Board, CellByCellPressAgreesWithMaskAndPressTwiceRestores) {
    for (BoardBits board : SampleBoards) {
        for (int n = 1; n <= CellCount; ++n) {
            std::array<bool, CellCount + 1> cells{};
            for (int m = 1; m <= CellCount; ++m)
                cells[m] = CellLit(board, static_cast<CellNumber>(m));
            const std::array<bool, CellCount + 1> before = cells;
            for (CellNumber m : PressPattern(static_cast<CellNumber>(n)))
                cells[m] = !cells[m];
            const BoardBits pressed = board ^ PressMask(static_cast<CellNumber>(n));
            for (int m = 1; m <= CellCount; ++m)
                EXPECT_EQ(cells[m], CellLit(pressed, static_cast<CellNumber>(m)))
                    << "board " << board << " press " << n << " cell " << m;
            for (CellNumber m : PressPattern(static_cast<CellNumber>(n)))
                cells[m] = !cells[m];
            EXPECT_EQ(cells, before) << "board " << board << " press " << n;
            EXPECT_EQ(pressed ^ PressMask(static_cast<CellNumber>(n)), board);
        }
    }
}

TEST(Board, PressesNeverSetUpperBits) {
    BoardBits board = 0;
    for (int round = 0; round < 3; ++round)
        for (int n = 1; n <= CellCount; ++n) {
            EXPECT_EQ(PressMask(static_cast<CellNumber>(n)) & ~AllLit, 0u) << "cell " << n;
            board ^= PressMask(static_cast<CellNumber>((n * 7 + round) % CellCount + 1));
            EXPECT_EQ(board & ~AllLit, 0u);
        }
}

TEST(Board, UpperBitsAreIgnored) {
    for (BoardBits board : SampleBoards) {
        const BoardBits cleared = board & AllLit;
        EXPECT_EQ(IsSolved(board), IsSolved(cleared));
        for (int n = 1; n <= CellCount; ++n)
            EXPECT_EQ(CellLit(board, static_cast<CellNumber>(n)),
                      CellLit(cleared, static_cast<CellNumber>(n)));
    }
}

TEST(Board, SingleLitCellIsPowerOfTwo) {
    for (int n = 1; n <= CellCount; ++n) {
        const BoardBits word = BoardBits{1} << (25 - n);
        EXPECT_EQ(CellBit(static_cast<CellNumber>(n)), word);
        EXPECT_FALSE(IsSolved(word));
        for (int m = 1; m <= CellCount; ++m)
            EXPECT_EQ(CellLit(word, static_cast<CellNumber>(m)), m == n) << n << " " << m;
    }
}

TEST(Board, SolvedAndAllLitBoards) {
    EXPECT_TRUE(IsSolved(0));
    EXPECT_TRUE(IsSolved(0xFE000000));
    EXPECT_EQ(AllLit, 0x1FFFFFFu);
    EXPECT_FALSE(IsSolved(AllLit));
    for (int n = 1; n <= CellCount; ++n)
        EXPECT_TRUE(CellLit(AllLit, static_cast<CellNumber>(n))) << "cell " << n;
}

} // namespace
} // namespace vorlo
