#pragma once

// The figures of the map of all puzzles: for every numbered puzzle its
// state, the player's best (its best-steps byte) and the fewest presses that
// clear its start, with the counts of solved and perfect puzzles. Built once
// from the whole library, the progress file and the wins file; the game then
// keeps it up to date as the player wins and loads puzzles.

#include "model/PuzzleFiles.h"
#include "model/PuzzleState.h"

#include <array>
#include <cstdint>
#include <optional>

namespace vorlo {

struct PuzzleFigures {
    PuzzleState State = PuzzleState::NotSolved;
    std::uint8_t Best = 0; // the best-steps byte of the progress file
    // The fewest presses that clear the puzzle's start; nothing where no
    // presses do.
    std::optional<std::uint8_t> Fewest;

    bool operator==(const PuzzleFigures&) const = default;
};

class PuzzleMap {
public:
    // From the library's boards, the progress file's bests and the states the
    // wins file keeps (all NotSolved where there is none to read), each
    // raised by what its best tells (DerivedState).
    PuzzleMap(const LibraryBoards& boards, const AllBestSteps& bests, const PuzzleStates& won);

    // Puzzle k, 1 to PuzzleCount; any other throws std::out_of_range.
    const PuzzleFigures& At(std::int16_t k) const;
    // The puzzles solved, the perfect ones among them.
    int SolvedCount() const { return solved_; }
    // The puzzles solved in the fewest presses.
    int PerfectCount() const { return perfect_; }
    // The first puzzle not solved after k, going on at 1 after PuzzleCount
    // and ending with k itself; from a k outside 1 ... PuzzleCount, the first
    // not solved. Nothing where every puzzle is solved.
    std::optional<std::int16_t> FirstUnsolvedAfter(std::int16_t k) const;
    // Goes up with every change of a figure, so that a view can tell whether
    // it has anything to show anew.
    unsigned Revision() const { return revision_; }

    // Every puzzle's state, as the wins file keeps them.
    PuzzleStates States() const;

    // The game's changes. SetBest follows a best-steps byte read or stored
    // for puzzle k, and raises its state where the byte tells of a win;
    // RecordWin raises puzzle k's state to won, and tells whether it rose.
    void SetBest(std::int16_t k, std::uint8_t best);
    bool RecordWin(std::int16_t k, PuzzleState won);

private:
    PuzzleFigures& Figures(std::int16_t k);
    void Raise(std::int16_t k, PuzzleState state);

    std::array<PuzzleFigures, PuzzleCount + 1> figures_{}; // indexed 1 to PuzzleCount
    int solved_ = 0;
    int perfect_ = 0;
    unsigned revision_ = 0;
};

} // namespace vorlo
