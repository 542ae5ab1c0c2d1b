#include "tools/generator/SymmetryImages.h"

#include "LiteralGenerator.h"

#include <gtest/gtest.h>
#include <random>

namespace vorlo {
namespace {

BoardImages OnlyCellsLit(std::array<int, SymmetryCount> cells) {
    BoardImages images{};
    for (int s = 0; s < SymmetryCount; ++s)
        images[s] = CellBit(static_cast<CellNumber>(cells[s]));
    return images;
}

TEST(SymmetryImagesTest, SingleCellsGoWhereTheTableSays) {
    struct Case {
        const char* name;
        int cell;
        std::array<int, SymmetryCount> images;
    };
    const Case cases[] = {
        {"cell 2 next to a corner", 2, {2, 24, 6, 22, 16, 20, 4, 10}},
        {"cell 1, top-left corner", 1, {1, 25, 1, 21, 21, 25, 5, 5}},
        {"cell 5, top-right corner", 5, {5, 21, 21, 25, 1, 5, 1, 25}},
        {"cell 8 off the centre", 8, {8, 18, 12, 18, 12, 14, 8, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SymmetryImages(CellBit(static_cast<CellNumber>(c.cell))), OnlyCellsLit(c.images));
    }
}

TEST(SymmetryImagesTest, TheCentreCellIsItsOwnImageEightTimes) {
    const BoardImages images = SymmetryImages(CellBit(13));
    for (BoardBits image : images)
        EXPECT_EQ(image, CellBit(13));
}

TEST(SymmetryImagesTest, AgreeWithTheRowsAndColumnsOfTheImageTable) {
    std::mt19937 random(2024);
    for (int i = 0; i < 20000; ++i) {
        const BoardBits b = random() & AllLit;
        ASSERT_EQ(SymmetryImages(b), test::LiteralSymmetryImages(b)) << b;
    }
    for (int n = 1; n <= CellCount; ++n)
        EXPECT_EQ(SymmetryImages(CellBit(static_cast<CellNumber>(n))),
                  test::LiteralSymmetryImages(CellBit(static_cast<CellNumber>(n))));
}

TEST(SymmetryImagesTest, EachImageIsAPermutationOfTheCells) {
    for (int s = 0; s < SymmetryCount; ++s) {
        BoardBits covered = 0;
        for (int n = 1; n <= CellCount; ++n)
            covered |= SymmetryImages(CellBit(static_cast<CellNumber>(n)))[s];
        EXPECT_EQ(covered, AllLit) << "image " << s;
    }
    BoardImages allLit;
    allLit.fill(AllLit);
    EXPECT_EQ(SymmetryImages(AllLit), allLit);
}

TEST(SymmetryImagesTest, UpperBitsOfTheWordAreIgnored) {
    const BoardBits b = 0x1234567 & AllLit;
    EXPECT_EQ(SymmetryImages(b | 0xFE000000), SymmetryImages(b));
}

} // namespace
} // namespace vorlo
