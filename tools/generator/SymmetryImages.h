#pragma once

// The eight rotations and reflections of a board, used to keep a puzzle out
// of the library when it is only a turned or mirrored copy of an earlier one.

#include "model/Board.h"

#include <array>

namespace vorlo {

inline constexpr int SymmetryCount = 8;

using BoardImages = std::array<BoardBits, SymmetryCount>;

// The cell that cell n goes to in image s, for the row r and column c of n:
// 0 itself, 1 half turn (4 - r, 4 - c), 2 reflected in the diagonal through
// cells 1 and 25 (c, r), 3 upside down (4 - r, c), 4 quarter turn
// anticlockwise (4 - c, r), 5 reflected in the diagonal through cells 5 and
// 21 (4 - c, 4 - r), 6 mirrored left to right (r, 4 - c), 7 quarter turn
// clockwise (c, 4 - r). The digit written on a match is this s.
constexpr CellNumber SymmetryCell(int s, CellNumber n) {
    const int r = CellRow(n);
    const int c = CellColumn(n);
    constexpr int last = BoardSide - 1;
    const std::array<int, SymmetryCount> row{r, last - r, c, last - r, last - c, last - c, r, c};
    const std::array<int, SymmetryCount> column{c, last - c, r, c, r, last - r, last - c, last - r};
    return static_cast<CellNumber>(BoardSide * row[s] + column[s] + 1);
}

// Images 0 to 7 of b in the order of SymmetryCell; only bits 24 to 0 of b count.
BoardImages SymmetryImages(BoardBits b);

} // namespace vorlo
