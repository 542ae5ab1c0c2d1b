#pragma once

// The eight rotations and reflections of a board, used to keep a puzzle out
// of the library when it is only a turned or mirrored copy of an earlier one.

#include "model/Board.h"

#include <array>

namespace vorlo {

inline constexpr int SymmetryCount = 8;

using BoardImages = std::array<BoardBits, SymmetryCount>;

// The cell that cell n goes to in image s. For the row r and column c of n:
// 0 itself, 1 half turn (4 - r, 4 - c), 2 reflected in the diagonal through
// cells 1 and 25 (c, r), 3 upside down (4 - r, c), 4 quarter turn
// anticlockwise (4 - c, r), 5 reflected in the diagonal through cells 5 and
// 21 (4 - c, 4 - r), 6 mirrored left to right (r, 4 - c), 7 quarter turn
// clockwise (c, 4 - r). The digit written on a match is this s.
CellNumber SymmetryCell(int s, CellNumber n);

// Images 0 to 7 of b: image s has cell SymmetryCell(s, n) lit for every
// cell n lit in b. Only bits 24 to 0 of b count.
BoardImages SymmetryImages(BoardBits b);

} // namespace vorlo
