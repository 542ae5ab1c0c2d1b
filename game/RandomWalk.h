#pragma once

// The random puzzles: a walk of presses from the all-dark board in which
// every press must reach a position not yet recorded in the same walk.

#include "model/Board.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

namespace vorlo {

// The most presses a walk may have: the size of its history. Up to here a
// walk can always go on, so it needs no bound on its tries.
inline constexpr std::uint8_t MaxRandomLevel = 50;

// The start position after level accepted presses. draw() yields 0 to 23 and
// moves the walk on from the cell last tried to one of the 24 others, so no
// two consecutive tries press the same cell and the first is never cell 1.
// The all-dark start is never recorded: a walk may pass through it.
template <typename Draw>
BoardBits RandomWalk(std::uint8_t level, Draw&& draw) {
    if (level > MaxRandomLevel)
        throw std::invalid_argument("random level above 50");
    std::array<BoardBits, MaxRandomLevel> history{};
    int walkPosition = 1;
    BoardBits board = 0;
    int accepted = 0;
    while (accepted < level) {
        walkPosition = (walkPosition + draw()) % CellCount + 1;
        const BoardBits tried = board ^ PressMask(static_cast<CellNumber>(walkPosition));
        const auto recordedEnd = history.begin() + accepted;
        if (std::find(history.begin(), recordedEnd, tried) == recordedEnd) {
            board = tried;
            history[accepted++] = board;
        }
    }
    return board;
}

} // namespace vorlo
