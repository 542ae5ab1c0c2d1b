// The solver against a brute force over all 2^25 press sets for a sample of
// boards, and hints followed to the end on many more.

#include "model/Solver.h"

#include "tests/support/RowName.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace vorlo {
namespace {

// The presses of a set made one by one, as a player makes them.
BoardBits Press(BoardBits b, BoardBits presses) {
    for (int n = 1; n <= CellCount; ++n)
        if (CellLit(presses, static_cast<CellNumber>(n)))
            b ^= PressMask(static_cast<CellNumber>(n));
    return b;
}

std::vector<int> CellsOf(BoardBits presses) {
    std::vector<int> cells;
    for (int n = 1; n <= CellCount; ++n)
        if (CellLit(presses, static_cast<CellNumber>(n)))
            cells.push_back(n);
    return cells;
}

// Every press set that clears b. The sets are tried in Gray-code order:
// step i adds or removes the press of bit countr_zero(i), so each step is one
// XOR on the board and all 2^25 sets are seen once.
std::vector<BoardBits> EveryClearingSet(BoardBits b) {
    std::vector<BoardBits> clearing;
    BoardBits presses = 0;
    BoardBits board = b & AllLit;
    for (std::uint32_t step = 1;; ++step) {
        if (board == 0)
            clearing.push_back(presses);
        if (step == std::uint32_t{1} << CellCount)
            return clearing;
        const int bit = std::countr_zero(step);
        presses ^= BoardBits{1} << bit;
        board ^= PressMask(static_cast<CellNumber>(CellCount - bit));
    }
}

// The rule as a player reads it: fewest presses, then the list of pressed
// cells in reading order that comes first.
BoardBits PreferredOf(const std::vector<BoardBits>& sets) {
    return *std::min_element(sets.begin(), sets.end(), [](BoardBits a, BoardBits b) {
        const std::vector<int> cellsA = CellsOf(a);
        const std::vector<int> cellsB = CellsOf(b);
        if (cellsA.size() != cellsB.size())
            return cellsA.size() < cellsB.size();
        return cellsA < cellsB;
    });
}

struct BoardRow {
    std::string name;
    BoardBits board;
    bool solvable;
};

void PrintTo(const BoardRow& row, std::ostream* out) {
    *out << row.name;
}

// Random press sets make boards that presses clear; with cell 1 lit as well,
// boards they cannot clear (cell 1 alone cannot be cleared).
std::vector<BoardRow> SampleBoards() {
    std::vector<BoardRow> rows{
        {"Empty", 0, true},
        {"AllLit", AllLit, true},
        {"OnlyCentre", CellBit(13), true},
        {"OnlyCell1", CellBit(1), false},
        {"OnlyCell2", CellBit(2), false},
        {"OnlyCell25", CellBit(25), false},
    };
    std::mt19937 random(18);
    std::uniform_int_distribution<BoardBits> word(0, AllLit);
    for (int i = 1; i <= 4; ++i) {
        const BoardBits pressed = Press(0, word(random));
        rows.push_back({"Pressed" + std::to_string(i), pressed, true});
        rows.push_back({"PressedAndCell1" + std::to_string(i), pressed ^ CellBit(1), false});
    }
    return rows;
}

std::vector<BoardRow> SolvableSampleBoards() {
    std::vector<BoardRow> rows = SampleBoards();
    std::erase_if(rows, [](const BoardRow& row) { return !row.solvable; });
    return rows;
}

class SolverAgainstBruteForce : public ::testing::TestWithParam<BoardRow> {};

TEST_P(SolverAgainstBruteForce, FindsThePreferredOfEverySetThatClearsTheBoard) {
    const BoardBits b = GetParam().board;
    const std::vector<BoardBits> clearing = EveryClearingSet(b);
    const std::optional<BoardBits> shortest = ShortestSolution(b);
    if (!GetParam().solvable) {
        ASSERT_TRUE(clearing.empty());
        EXPECT_FALSE(shortest);
        EXPECT_FALSE(FewestPresses(b));
        EXPECT_FALSE(HintCell(b));
        return;
    }
    ASSERT_EQ(clearing.size(), 4u);
    ASSERT_TRUE(shortest);
    EXPECT_TRUE(IsSolved(Press(b, *shortest)));
    const BoardBits preferred = PreferredOf(clearing);
    EXPECT_EQ(*shortest, preferred);
    EXPECT_EQ(FewestPresses(b), std::popcount(preferred));
    const std::vector<int> cells = CellsOf(preferred);
    if (cells.empty())
        EXPECT_FALSE(HintCell(b));
    else
        EXPECT_EQ(HintCell(b), cells.front());
}

INSTANTIATE_TEST_SUITE_P(Solver, SolverAgainstBruteForce, ::testing::ValuesIn(SampleBoards()),
                         test::RowName);

class SolvableAgainstBruteForce : public ::testing::TestWithParam<BoardRow> {};

TEST_P(SolvableAgainstBruteForce, SolutionsDifferByTheQuietPresses) {
    const std::vector<BoardBits> clearing = EveryClearingSet(GetParam().board);
    ASSERT_FALSE(clearing.empty());
    const auto [q1, q2] = QuietPresses();
    std::vector<BoardBits> differences;
    for (BoardBits presses : clearing)
        differences.push_back(presses ^ clearing.front());
    std::sort(differences.begin(), differences.end());
    std::vector<BoardBits> expected{0, q1, q2, q1 ^ q2};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(differences, expected);
}

INSTANTIATE_TEST_SUITE_P(Solver, SolvableAgainstBruteForce,
                         ::testing::ValuesIn(SolvableSampleBoards()), test::RowName);

TEST(Solver, QuietPressesAreTwoDifferentSetsThatChangeNoBoard) {
    const auto [q1, q2] = QuietPresses();
    EXPECT_NE(q1, 0u);
    EXPECT_NE(q2, 0u);
    EXPECT_NE(q1, q2);
    for (BoardBits q : {q1, q2, q1 ^ q2}) {
        EXPECT_EQ(Press(0, q), 0u) << q;
        EXPECT_EQ(Press(AllLit, q), AllLit) << q;
    }
}

TEST(Solver, FollowingTheHintsClearsTheBoardInTheFewestPresses) {
    std::mt19937 random(1800);
    std::uniform_int_distribution<BoardBits> word(0, AllLit);
    for (int i = 0; i < 5000; ++i) {
        const BoardBits start = Press(0, word(random));
        const std::optional<int> fewest = FewestPresses(start);
        ASSERT_TRUE(fewest) << start;
        BoardBits board = start;
        int presses = 0;
        while (const std::optional<CellNumber> hint = HintCell(board)) {
            board ^= PressMask(*hint);
            ASSERT_LE(++presses, *fewest) << start;
        }
        EXPECT_TRUE(IsSolved(board)) << start;
        EXPECT_EQ(presses, *fewest) << start;
    }
}

TEST(Solver, IgnoresTheBitsAboveTheCells) {
    for (BoardBits b : {BoardBits{0}, AllLit, CellBit(1), CellBit(13)}) {
        EXPECT_EQ(ShortestSolution(b | ~AllLit), ShortestSolution(b)) << b;
        EXPECT_EQ(HintCell(b | ~AllLit), HintCell(b)) << b;
    }
}

} // namespace
} // namespace vorlo
