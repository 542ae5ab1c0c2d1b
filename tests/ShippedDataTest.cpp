// The puzzle library and progress file that ship with the game, checked as
// committed: their layout, the fresh progress values, and that every puzzle
// can be cleared, in no more presses than made it, and none is a turned or
// mirrored copy of another.

#include "model/Board.h"
#include "model/PuzzleFiles.h"
#include "model/Solver.h"
#include "tests/support/DataPair.h"
#include "tests/support/Solution.h"
#include "tools/generator/SymmetryImages.h"

#include <algorithm>
#include <array>
#include <bit>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace vorlo {
namespace {

std::vector<unsigned char> ReadShipped(const char* name) {
    std::ifstream in(std::string(VORLO_DATA_DIR) + name, std::ios::binary);
    EXPECT_TRUE(in) << name << " is missing";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<BoardBits> ShippedPuzzles() {
    const std::vector<unsigned char> bytes = ReadShipped(PuzzleLibraryName);
    std::vector<BoardBits> puzzles;
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4)
        puzzles.push_back(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                          static_cast<BoardBits>(bytes[at + 3]) << 24);
    return puzzles;
}

// The boards that presses can reach from the empty board are the span of the
// 25 press masks over GF(2). The basis keeps one vector per leading bit.
class PressSpan {
public:
    PressSpan() {
        for (int n = 1; n <= CellCount; ++n)
            Insert(PressMask(static_cast<CellNumber>(n)));
    }

    int Rank() const {
        return static_cast<int>(
            std::count_if(basis_.begin(), basis_.end(), [](BoardBits v) { return v != 0; }));
    }

    bool Contains(BoardBits b) const { return Reduce(b) == 0; }

private:
    BoardBits Reduce(BoardBits b) const {
        for (int bit = CellCount - 1; bit >= 0; --bit)
            if ((b >> bit & 1) && basis_[bit] != 0)
                b ^= basis_[bit];
        return b;
    }

    void Insert(BoardBits v) {
        v = Reduce(v);
        if (v != 0)
            basis_[std::bit_width(v) - 1] = v;
    }

    std::array<BoardBits, CellCount> basis_{};
};

TEST(ShippedDataTest, FilesHaveTheirFixedSizes) {
    EXPECT_EQ(ReadShipped(PuzzleLibraryName).size(), static_cast<std::size_t>(PuzzleLibrarySize));
    EXPECT_EQ(ReadShipped(ProgressFileName).size(), static_cast<std::size_t>(ProgressFileSize));
}

TEST(ShippedDataTest, ProgressStartsAtPuzzle1WithTheFreshBestSteps) {
    EXPECT_EQ(ReadShipped(ProgressFileName), test::FreshProgress());
}

TEST(ShippedDataTest, EveryPuzzleUsesOnlyTheCellBits) {
    for (BoardBits puzzle : ShippedPuzzles())
        ASSERT_EQ(puzzle & ~AllLit, 0u) << puzzle;
}

// Only 2^23 of the 2^25 boards can be cleared at all.
TEST(ShippedDataTest, EveryPuzzleCanBeClearedByPresses) {
    const PressSpan span;
    ASSERT_EQ(span.Rank(), 23);
    const std::vector<BoardBits> puzzles = ShippedPuzzles();
    ASSERT_EQ(puzzles.size(), static_cast<std::size_t>(PuzzleCount));
    for (std::size_t i = 0; i < puzzles.size(); ++i)
        ASSERT_TRUE(span.Contains(puzzles[i])) << "puzzle " << i + 1;
}

// Puzzle k is a walk of (k - 1) mod 200 + 5 presses from the empty board, and
// those presses clear it again. The fewest is checked against the test
// support's own search as well, which tries every top row.
TEST(ShippedDataTest, EveryShortestSolutionClearsItsPuzzleInNoMorePressesThanItsWalk) {
    const std::vector<BoardBits> puzzles = ShippedPuzzles();
    ASSERT_EQ(puzzles.size(), static_cast<std::size_t>(PuzzleCount));
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        const std::optional<BoardBits> presses = ShortestSolution(puzzles[i]);
        const std::optional<int> fewest = FewestPresses(puzzles[i]);
        ASSERT_TRUE(presses && fewest) << "puzzle " << k;
        BoardBits board = puzzles[i];
        for (int n = 1; n <= CellCount; ++n)
            if (CellLit(*presses, static_cast<CellNumber>(n)))
                board ^= PressMask(static_cast<CellNumber>(n));
        EXPECT_TRUE(IsSolved(board)) << "puzzle " << k;
        EXPECT_LE(*fewest, (k - 1) % 200 + 5) << "puzzle " << k;
        EXPECT_EQ(static_cast<std::size_t>(*fewest), test::Solution(puzzles[i]).value().size())
            << "puzzle " << k;
    }
}

TEST(ShippedDataTest, NoPuzzleIsARotationOrReflectionOfAnother) {
    std::vector<std::pair<BoardBits, std::size_t>> canonical;
    const std::vector<BoardBits> puzzles = ShippedPuzzles();
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        const BoardImages images = SymmetryImages(puzzles[i]);
        canonical.emplace_back(*std::min_element(images.begin(), images.end()), i + 1);
    }
    std::sort(canonical.begin(), canonical.end());
    for (std::size_t i = 1; i < canonical.size(); ++i)
        ASSERT_NE(canonical[i].first, canonical[i - 1].first)
            << "puzzles " << canonical[i - 1].second << " and " << canonical[i].second;
}

} // namespace
} // namespace vorlo
