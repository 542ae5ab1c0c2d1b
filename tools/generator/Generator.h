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
#include "tools/generator/WalkDraws.h"
#include "tools/generator/WalkHistory.h"

#include <array>
#include <cstdint>

namespace vorlo {

// Rejected draws of one press after which its attempt is abandoned and a new
// walk begins. Normal runs never come near it (a press rarely needs more than
// a few draws); it only stops a walk whose every next board is in its history.
inline constexpr int RejectedPressLimit = 1000;

inline constexpr int WalkLengthPeriod = 200;
inline constexpr int ShortestWalk = 5;

// The number of presses that make puzzle k: 5 to 204, again every 200 puzzles.
constexpr std::uint8_t WalkLengthOf(int k) {
    return static_cast<std::uint8_t>((k - 1) % WalkLengthPeriod + ShortestWalk);
}

// Both tables are indexed 1 to PuzzleCount like the puzzle numbers; entry 0
// is unused.
struct PuzzleSet {
    std::array<BoardBits, PuzzleCount + 1> PuzzleTable{};
    std::array<std::uint8_t, PuzzleCount + 1> WalkLength{};
};

enum class PressResult { Pressed, Abandoned };

// Makes the next presses of a walk on board, which is the latest entry of
// history (or the empty board while history is empty). For each it takes
// draws until the pressed board is new to history and appends it, writing
// "!!" for each rejected draw. After rejectedPressLimit rejected draws of one
// press it gives up: the presses made so far stay, that one is not made.
PressResult MakePresses(WalkDraws& draws, BoardBits& board, WalkHistory& history, ReportSink& sink,
                        int presses, int rejectedPressLimit = RejectedPressLimit);

// Builds all PuzzleCount puzzles from RandomSeed = seed and WalkPosition = 1,
// writing every mark and line to sink; the banner is not part of it.
PuzzleSet GeneratePuzzleSet(std::uint32_t seed, ReportSink& sink,
                            int rejectedPressLimit = RejectedPressLimit);

} // namespace vorlo
