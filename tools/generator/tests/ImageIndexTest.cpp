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
    ImageIndex index(2);
    EXPECT_EQ(index.Admit(CellBit(13)), "");
    EXPECT_EQ(index.Admit(CellBit(13)), "01234567");
    EXPECT_EQ(index.Admit(CellBit(12)), "");
}

TEST(ImageIndexTest, AnUpsideDownCopyWritesThree) {
    ImageIndex index(1);
    const BoardBits puzzle = CellBit(1) | CellBit(2) | CellBit(7);
    EXPECT_EQ(index.Admit(puzzle), "");
    EXPECT_EQ(index.Admit(CellBit(21) | CellBit(22) | CellBit(17)), "3");
    EXPECT_EQ(index.Admit(puzzle), "0");
}

// Boards with symmetries of their own match with several digits, and most
// probes are images of earlier puzzles; the digits and the acceptance must
// be the scan's all the same.
TEST(ImageIndexTest, AdmitsAndWritesDigitsLikeTheScan) {
    std::mt19937 random(7);
    std::vector<BoardBits> pool;
    for (int i = 0; i < 40; ++i)
        pool.push_back(random() & AllLit);
    pool.push_back(CellBit(13));
    pool.push_back(CellBit(1) | CellBit(25));
    pool.push_back(CellBit(3) | CellBit(23));
    pool.push_back(0);

    std::vector<BoardBits> puzzles;
    ImageIndex index(static_cast<int>(pool.size()));
    for (int i = 0; i < 400; ++i) {
        const BoardBits base = pool[random() % pool.size()];
        const BoardBits probe = testing::LiteralSymmetryImages(base)[random() % SymmetryCount];
        const std::string digits = ScanDigits(puzzles, probe);
        ASSERT_EQ(index.Admit(probe), digits) << i;
        if (digits.empty())
            puzzles.push_back(probe);
    }
    EXPECT_GT(puzzles.size(), 10u);
}

} // namespace
} // namespace vorlo
