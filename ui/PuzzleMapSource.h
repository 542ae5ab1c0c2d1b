#pragma once

// What the map of all puzzles asks of the game: each puzzle's figures, which
// puzzle is current, and the going there. The main window answers from the
// play logic; tests answer with figures of their own.

#include <optional>
#include <vector>

namespace vorlo {

enum class Standing { NotSolved, Solved, Perfect };

struct MapFigures {
    Standing standing = Standing::NotSolved;
    // The stored best-steps byte: the number to beat, shown after the steps
    // label's slash.
    int best = 0;
    // Whether best is a count of the player's own, a record below the value
    // a fresh progress file holds.
    bool ownBest = false;
    // Nothing where no presses clear the puzzle.
    std::optional<int> fewest;

    bool operator==(const MapFigures&) const = default;
};

class PuzzleMapSource {
public:
    virtual ~PuzzleMapSource() = default;

    // Puzzle k's at k - 1, for all PuzzleCount puzzles. Reading them may
    // fail with EInOutError.
    virtual std::vector<MapFigures> AllFigures() const = 0;
    virtual int CurrentNumber() const = 0;
    // As Go to does: the puzzle loaded and its number stored.
    virtual void GoTo(int number) = 0;
};

} // namespace vorlo
