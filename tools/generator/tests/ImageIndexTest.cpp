#include "tools/generator/ImageIndex.h"

#include "LiteralGenerator.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace vorlo {
namespace {

// The digits of the scan over every image of every puzzle in order.
std::string ScanDigits(const std::vector<BoardBits>& puzzles, BoardBits b) {
    std::string digits;
    for (BoardBits puzzle : puzzles) {
        const BoardImages images = testing::LiteralSymmetryImages(puzzle);
        for (int s = 0; s < SymmetryCount; ++s)
            if (images[s] == b)
                digits += static_cast<char>('0' + s);
    }
    return digits;
}

TEST(ImageIndexTest, TheCentreCellMatchesWithAllEightDigits) {
    ImageIndex index(1);
    index.Add(CellBit(13));
    EXPECT_EQ(index.MatchDigits(CellBit(13)), "01234567");
    EXPECT_EQ(index.MatchDigits(CellBit(12)), "");
}

TEST(ImageIndexTest, AnUpsideDownCopyWritesThree) {
    ImageIndex index(1);
    const BoardBits puzzle = CellBit(1) | CellBit(2) | CellBit(7);
    index.Add(puzzle);
    EXPECT_EQ(index.MatchDigits(CellBit(21) | CellBit(22) | CellBit(17)), "3");
    EXPECT_EQ(index.MatchDigits(puzzle), "0");
}

// Repeated and symmetric puzzles make lists of several pairs from several
// puzzles, which a set of accepted puzzles never has; the order must hold
// all the same.
TEST(ImageIndexTest, DigitsComeInTheOrderOfTheScan) {
    std::mt19937 random(7);
    std::vector<BoardBits> pool;
    for (int i = 0; i < 40; ++i)
        pool.push_back(random() & AllLit);
    pool.push_back(CellBit(13));
    pool.push_back(CellBit(1) | CellBit(25));
    pool.push_back(CellBit(3) | CellBit(23));
    pool.push_back(0);

    std::vector<BoardBits> puzzles;
    ImageIndex index(400);
    for (int i = 0; i < 400; ++i) {
        const BoardBits base = pool[random() % pool.size()];
        const BoardBits probe = testing::LiteralSymmetryImages(base)[random() % SymmetryCount];
        ASSERT_EQ(index.MatchDigits(probe), ScanDigits(puzzles, probe)) << i;
        index.Add(probe);
        puzzles.push_back(probe);
    }
}

} // namespace
} // namespace vorlo
