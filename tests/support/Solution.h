#pragma once

#include "game/Game.h"
#include "model/Board.h"

#include <optional>
#include <vector>

namespace vorlo::test {

// The fewest presses that clear the cells of b; nothing when no presses do.
std::optional<std::vector<CellNumber>> Solution(BoardBits b);
// The position on the board, as a word.
BoardBits Position(const PlayState& state);

} // namespace vorlo::test
