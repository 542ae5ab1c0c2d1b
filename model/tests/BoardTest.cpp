#include "model/Board.h"

#include "tests/support/PressRows.h"
#include "tests/support/RowName.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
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

// A board written out cell by cell in reading order, '#' lit and '.' dark:
// as the word's base-2 digits from bit 24 down, the layout the word has.
BoardBits Board(const std::string& cells) {
    std::string digits = cells;
    std::replace(digits.begin(), digits.end(), '#', '1');
    std::replace(digits.begin(), digits.end(), '.', '0');
    return static_cast<BoardBits>(std::stoul(digits, nullptr, 2));
}

BoardBits OnlyLit(const std::vector<int>& lit) {
    std::string cells(25, '.');
    for (int m : lit)
        cells[m - 1] = '#';
    return Board(cells);
}

class PressPatternTest : public ::testing::TestWithParam<test::PressRow> {};

TEST_P(PressPatternTest, FlipsExactlyTheseCellsInThisOrder) {
    EXPECT_EQ(PatternOf(GetParam().cell),
              std::vector<int>(GetParam().flipped.begin(), GetParam().flipped.end()));
}

INSTANTIATE_TEST_SUITE_P(Board, PressPatternTest, ::testing::ValuesIn(test::PressRows),
                         test::RowName);

TEST(Board, PatternAndMaskMatchTheRowAndColumnNeighbourhoodOfEveryCell) {
    for (int n = 1; n <= CellCount; ++n) {
        EXPECT_EQ(PatternOf(n), ReferencePattern(n)) << "cell " << n;
        EXPECT_EQ(PressMask(static_cast<CellNumber>(n)), OnlyLit(ReferencePattern(n)))
            << "cell " << n;
    }
}

TEST(Board, PatternHasThreeCellsAtCornersFourAtEdgesFiveInside) {
    const int sizes[CellCount] = {3, 4, 4, 4, 3, 4, 5, 5, 5, 4, 4, 5, 5,
                                  5, 4, 4, 5, 5, 5, 4, 3, 4, 4, 4, 3};
    for (int n = 1; n <= CellCount; ++n)
        EXPECT_EQ(PatternOf(n).size(), static_cast<std::size_t>(sizes[n - 1])) << "cell " << n;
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

TEST(Board, EachCellHasItsOwnBitInReadingOrder) {
    EXPECT_EQ(CellBit(1), 0x1000000u);
    EXPECT_EQ(CellBit(25), 0x1u);
    for (int n = 1; n <= CellCount; ++n) {
        const BoardBits word = OnlyLit({n});
        EXPECT_EQ(CellBit(static_cast<CellNumber>(n)), word) << "cell " << n;
        for (int m = 1; m <= CellCount; ++m)
            EXPECT_EQ(CellLit(word, static_cast<CellNumber>(m)), m == n) << n << " " << m;
    }
}

// Every single lit cell, the corners first and last included, keeps a board
// unsolved; only the upper bits may be set on a solved one.
TEST(Board, OneLitCellAnywhereIsNotSolved) {
    EXPECT_TRUE(IsSolved(0));
    EXPECT_TRUE(IsSolved(0xFE000000));
    for (int n = 1; n <= CellCount; ++n)
        EXPECT_FALSE(IsSolved(OnlyLit({n}))) << "only cell " << n << " lit";
}

TEST(Board, AllLitLightsEveryCellAndNoOtherBit) {
    EXPECT_EQ(AllLit, Board("#########################"));
    EXPECT_FALSE(IsSolved(AllLit));
}

} // namespace
} // namespace vorlo
