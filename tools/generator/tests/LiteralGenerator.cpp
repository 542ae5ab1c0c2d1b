#include "LiteralGenerator.h"

#include "tools/generator/RandomSource.h"

#include <array>
#include <cstdio>
#include <vector>

namespace vorlo::test {

namespace {

struct Cell {
    int row;
    int column;
};

Cell ImageOf(int s, Cell cell) {
    const int r = cell.row;
    const int c = cell.column;
    switch (s) {
    case 0:
        return {r, c};
    case 1:
        return {4 - r, 4 - c};
    case 2:
        return {c, r};
    case 3:
        return {4 - r, c};
    case 4:
        return {4 - c, r};
    case 5:
        return {4 - c, 4 - r};
    case 6:
        return {r, 4 - c};
    default:
        return {c, 4 - r};
    }
}

class LiteralGenerator {
public:
    LiteralGenerator(std::uint32_t seed, int rejectedPressLimit)
        : RandomSeed(seed), rejectedPressLimit_(rejectedPressLimit) {}

    LiteralRun Run() {
        for (int k = 1; k <= PuzzleCount; ++k) {
            while (!Attempt(k)) {
            }
            // An accepted puzzle never changes, so keeping its images gives
            // the same comparisons as building them again in every attempt.
            earlierImages_.push_back(LiteralSymmetryImages(set_.PuzzleTable[k]));
            char line[32];
            std::snprintf(line, sizeof line, "%5d%12d\r\n", k,
                          static_cast<int>(set_.PuzzleTable[k]));
            report_ += line;
        }
        return {report_, set_};
    }

private:
    bool Attempt(int k) {
        set_.PuzzleTable[k] = 0;
        set_.WalkLength[k] = static_cast<std::uint8_t>((k - 1) % 200 + 5);
        for (int j = 1; j <= set_.WalkLength[k]; ++j)
            if (!Press(k, j))
                return false;
        bool failed = false;
        for (int e = 1; e <= k - 1; ++e)
            for (int s = 0; s < 8; ++s)
                if (earlierImages_[e - 1][s] == set_.PuzzleTable[k]) {
                    failed = true;
                    report_ += static_cast<char>('0' + s);
                }
        return !failed;
    }

    bool Press(int k, int j) {
        for (int rejected = 0; rejected < rejectedPressLimit_; ++rejected) {
            const BoardBits saved = set_.PuzzleTable[k];
            const int r = RandomBelow(RandomSeed, 24);
            WalkPosition = static_cast<std::int16_t>((WalkPosition + r) % 25 + 1);
            set_.PuzzleTable[k] ^= PressMask(static_cast<CellNumber>(WalkPosition));
            bool failed = false;
            for (int h = 1; h <= j - 1; ++h)
                if (WalkHistory[h] == set_.PuzzleTable[k]) {
                    failed = true;
                    set_.PuzzleTable[k] = saved;
                    report_ += '!';
                }
            if (!failed) {
                WalkHistory[j] = set_.PuzzleTable[k];
                return true;
            }
        }
        return false;
    }

    std::uint32_t RandomSeed;
    std::int16_t WalkPosition = 1;
    std::array<BoardBits, 256> WalkHistory{};
    int rejectedPressLimit_;
    PuzzleSet set_;
    std::vector<BoardImages> earlierImages_;
    std::string report_;
};

} // namespace

BoardImages LiteralSymmetryImages(BoardBits b) {
    BoardImages images{};
    for (int s = 0; s < 8; ++s)
        for (int n = 1; n <= 25; ++n)
            if (b & (BoardBits{1} << (25 - n))) {
                const Cell m = ImageOf(s, Cell{(n - 1) / 5, (n - 1) % 5});
                images[s] |= BoardBits{1} << (25 - (5 * m.row + m.column + 1));
            }
    return images;
}

LiteralRun RunLiteralGenerator(std::uint32_t seed, int rejectedPressLimit) {
    return LiteralGenerator(seed, rejectedPressLimit).Run();
}

} // namespace vorlo::test
