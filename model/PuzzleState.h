#pragma once

// What the player has made of a numbered puzzle: not solved, solved (won in
// any number of presses, with a hint or without), or perfect (won in the
// fewest presses possible, without a hint).
//
// The wins file keeps the states of the wins from this version on. Wins made
// before it left only their records in the progress file, and a record is
// the one trace a win leaves there: a best-steps byte below the fresh one
// tells of a win in that many presses, a perfect one where it equals the
// fewest. No hinted win ever stores a record, so such a byte is never one.

#include "model/PuzzleFiles.h"

#include <array>
#include <cstdint>
#include <optional>

namespace vorlo {

// Ordered: each state is more than the one before.
enum class PuzzleState : std::uint8_t { NotSolved = 0, Solved = 1, Perfect = 2 };

// Indexed by puzzle number, 1 to PuzzleCount; entry 0 is unused.
using PuzzleStates = std::array<PuzzleState, PuzzleCount + 1>;

// The state that a win in steps presses gives a puzzle of fewest presses
// (nothing where none clear it), after a hint or not.
PuzzleState WonState(std::uint16_t steps, std::optional<std::uint8_t> fewest, bool hinted);

// The state of a puzzle: won, the state its wins recorded, raised to what its
// best-steps byte best tells of earlier wins, given the byte fresh that a
// fresh progress file holds for it. A byte that no win can have left (not
// below fresh, below the fewest, 0, or on a puzzle no presses clear) is a
// fresh or a damaged one and tells nothing.
PuzzleState DerivedState(std::uint8_t best, std::uint8_t fresh, std::optional<std::uint8_t> fewest,
                         PuzzleState won);

} // namespace vorlo
