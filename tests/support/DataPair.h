#pragma once

// The data pair as the tests write it: library records and progress bytes
// in the files' own layout, the fresh progress file of a vorlomake run, and
// a scratch directory that holds a pair.

#include "game/Game.h"
#include "model/Board.h"
#include "tests/support/ScratchDir.h"

#include <cstdint>
#include <functional>

namespace vorlo::test {

// The best-steps byte of puzzle k in a fresh progress file: the walk that
// made puzzle k has (k - 1) mod 200 + 5 presses, and the steps to beat are
// the next multiple of 5 above that.
std::uint8_t FreshBest(int k);

// A fresh progress file, but at puzzle number.
Bytes FreshProgress(std::int16_t number = 1);

// Bytes 0 and 1 of a progress file: the number's 16-bit pattern, low byte first.
void SetNumber(Bytes& progress, std::int16_t number);

// A library of count records, record k - 1 holding puzzle(k) low byte first.
Bytes LibraryOf(const std::function<BoardBits(int k)>& puzzle, int count = 2000);

// Puzzle k of the one-press library: a press on cell (k - 1) mod 25 + 1 clears it.
BoardBits OnePressPuzzle(int k);

// A scratch directory holding the library of puzzle(k) and a fresh progress
// file at puzzle number.
class DataFiles : public ScratchDir {
public:
    explicit DataFiles(std::int16_t number = 1,
                       const std::function<BoardBits(int k)>& puzzle = OnePressPuzzle);
};

// Start-up sources that give the game dir for both files, and seed.
StartUpSources SourcesFor(const ScratchDir& dir, std::uint32_t seed = 0);

} // namespace vorlo::test
