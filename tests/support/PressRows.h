#pragma once

// The press rule on the cells that tell its edges apart: the corners, the
// borders (where consecutive numbers are no neighbours) and the inside, each
// with the cells a press flips in the order above, left, itself, right, below.

#include "model/Board.h"

#include <vector>

namespace vorlo::test {

struct PressRow {
    const char* name;
    CellNumber cell;
    std::vector<CellNumber> flipped;
};

inline const std::vector<PressRow> PressRows{
    {"TopLeftCorner", 1, {1, 2, 6}},
    {"TopBorder", 3, {2, 3, 4, 8}},
    {"TopRightCornerNotTheNextRow", 5, {4, 5, 10}},
    {"LeftBorderNotThePreviousRow", 6, {1, 6, 7, 11}},
    {"Inside", 7, {2, 6, 7, 8, 12}},
    {"RightBorderNotTheNextRow", 10, {5, 9, 10, 15}},
    {"Centre", 13, {8, 12, 13, 14, 18}},
    {"BottomLeftCorner", 21, {16, 21, 22}},
    {"BottomBorder", 23, {18, 22, 23, 24}},
    {"BottomRightCorner", 25, {20, 24, 25}},
};

} // namespace vorlo::test
