/*
 * Keeps a state, a best and a fewest-presses figure for the puzzles, and two running counts beside
 * them. The constructor, SetBest and RecordWin all change states through Raise, so the counts and
 * the revision stay in step with the figures. Lookups by number go through Index, which throws
 * before anything is changed.
 */
#include "game/PuzzleMap.h"

#include "model/Solver.h"

#include <stdexcept>

namespace vorlo {

PuzzleMap::PuzzleMap(const LibraryBoards& boards, const AllBestSteps& bests,
                     const PuzzleStates& won) {
    for (std::int16_t k = 1; k <= PuzzleCount; ++k) {
        PuzzleFigures& figures = figures_[k];
        if (const std::optional<int> fewest = FewestPresses(boards[k]))
            figures.Fewest = static_cast<std::uint8_t>(*fewest);
        figures.Best = bests[k];
        // Comes after Fewest is set, since DerivedState reads it; the state from the wins file
        // goes in as the one to raise.
        Raise(k, DerivedState(bests[k], FreshBestSteps(k), figures.Fewest, won[k]));
    }
}

namespace {

// Slot 0 exists in the array but stands for no puzzle, so 0 is refused too.
std::size_t Index(std::int16_t k) {
    if (k < 1 || k > PuzzleCount)
        throw std::out_of_range("no such puzzle");
    return static_cast<std::size_t>(k);
}

} // namespace

const PuzzleFigures& PuzzleMap::At(std::int16_t k) const {
    return figures_[Index(k)];
}

PuzzleFigures& PuzzleMap::Figures(std::int16_t k) {
    return figures_[Index(k)];
}

std::optional<std::int16_t> PuzzleMap::FirstUnsolvedAfter(std::int16_t k) const {
    const int from = k >= 1 && k <= PuzzleCount ? k : 0;
    for (int step = 1; step <= PuzzleCount; ++step) {
        // With k = PuzzleCount, step 1 gives PuzzleCount % PuzzleCount + 1 = 1; the last step
        // comes back to k. From 0 the steps run 1, 2, 3 and so on.
        const auto next = static_cast<std::int16_t>((from + step - 1) % PuzzleCount + 1);
        if (figures_[next].State == PuzzleState::NotSolved)
            return next;
    }
    return std::nullopt;
}

PuzzleStates PuzzleMap::States() const {
    PuzzleStates states{};
    for (int k = 1; k <= PuzzleCount; ++k)
        states[k] = figures_[k].State;
    return states;
}

// A worse best replaces the stored one, but Raise ignores a lower state, so the puzzle keeps what
// it had.
void PuzzleMap::SetBest(std::int16_t k, std::uint8_t best) {
    PuzzleFigures& figures = Figures(k);
    if (figures.Best != best) {
        figures.Best = best;
        ++revision_;
    }
    Raise(k, DerivedState(best, FreshBestSteps(k), figures.Fewest, figures.State));
}

bool PuzzleMap::RecordWin(std::int16_t k, PuzzleState won) {
    const PuzzleState was = At(k).State;
    Raise(k, won);
    return At(k).State != was;
}

// States only ever rise, so each count goes up once per puzzle.
void PuzzleMap::Raise(std::int16_t k, PuzzleState state) {
    PuzzleFigures& figures = Figures(k);
    if (state <= figures.State)
        return;
    // Must read the old state before it is overwritten. Going from NotSolved straight to Perfect
    // raises both counts, from solved to Perfect only perfect_.
    solved_ += figures.State == PuzzleState::NotSolved ? 1 : 0;
    perfect_ += state == PuzzleState::Perfect ? 1 : 0;
    figures.State = state;
    ++revision_;
}

} // namespace vorlo
