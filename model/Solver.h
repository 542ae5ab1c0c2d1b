#pragma once

// The shortest way to clear a board, from any position.
//
// A set of presses is a word in the board's own layout: bit 25 - n set means
// "press cell n". Pressing a cell twice undoes it and the order of presses
// does not matter, so a set is all a solution is. A board that presses can
// clear has exactly four solutions; the shortest is the one of fewest presses,
// and of two as short the one that presses the earlier cell in reading order
// at the first cell where they differ (as words: the greater).
//
// A call is one table look-up per lit cell and a few bit counts (timed in play_bench):
// cheap enough after every press, and it allocates nothing. Bits 25 to 31 of
// a board are ignored, as everywhere.

#include "model/Board.h"

#include <array>
#include <optional>

namespace vorlo {

// The shortest set of presses that clears b; nothing when no presses do.
std::optional<BoardBits> ShortestSolution(BoardBits b);

// The number of presses in ShortestSolution(b).
std::optional<int> FewestPresses(BoardBits b);

// The lowest-numbered cell of ShortestSolution(b): the one a player reading
// the board from the top-left meets first. Nothing when b is already clear or
// cannot be cleared. Pressing it leaves a board whose shortest solution is the
// rest of this one, so following hints clears b in FewestPresses(b) presses.
std::optional<CellNumber> HintCell(BoardBits b);

// The two nonzero press sets, besides their sum, that change no board. Any two
// solutions of a board differ by one of them or their sum.
std::array<BoardBits, 2> QuietPresses();

} // namespace vorlo
