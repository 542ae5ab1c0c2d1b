#pragma once

// The puzzle set generator. Every puzzle is a random walk of presses from the
// empty board, so pressing the cells of its walk again clears it. A press
// that brings the walk back to a board it has had is undone and drawn again
// (writing "!!"); a finished walk that equals a rotation or reflection of an
// earlier puzzle is thrown away and walked anew (writing the digit of every
// matching image). Everything written follows from the seed alone.

#include "model/Board.h"
#include "model/PuzzleFiles.h"
#include "tools/generator/Report.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vorlo {

// Rejected draws in a row after which a press gives up and its attempt is
// abandoned for a new walk. Normal runs never come near it (a press rarely
// needs more than a few draws); it only stops a walk whose every next board
// is in its history, which would otherwise draw for ever.
inline constexpr int RejectedPressLimit = 1000;

// Both tables are indexed 1 to PuzzleCount like the puzzle numbers; entry 0
// is unused.
struct PuzzleSet {
    std::array<BoardBits, PuzzleCount + 1> PuzzleTable{};
    std::array<std::uint8_t, PuzzleCount + 1> WalkLength{};
};

// What carries over from every draw to the next, across rejected presses,
// rejected attempts and puzzles.
struct WalkState {
    std::uint32_t RandomSeed = 0;
    std::int16_t WalkPosition = 1;

    // Draws r = RandomBelow(24) and moves WalkPosition on by r + 1 cells,
    // from cell 25 on to cell 1: never onto the cell it stands on.
    CellNumber Move();
};

// The boards after each accepted press of the walk being built, the first
// press first. The empty board that every walk starts from is not among them.
using WalkHistory = std::vector<BoardBits>;

// Makes one press of a walk on board: draws a cell and presses it until the
// board is new to history, which then takes it as its latest entry; each
// rejected draw puts the board back and writes "!!". Returns false, the board
// as before, when rejectedPressLimit draws in a row were rejected.
bool MakePress(WalkState& walk, BoardBits& board, WalkHistory& history, Report& report,
               int rejectedPressLimit = RejectedPressLimit);

// Builds all PuzzleCount puzzles from RandomSeed = seed and WalkPosition = 1,
// writing every mark and line to report; the banner is not part of it.
PuzzleSet GeneratePuzzleSet(std::uint32_t seed, Report& report,
                            int rejectedPressLimit = RejectedPressLimit);

} // namespace vorlo
