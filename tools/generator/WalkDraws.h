#pragma once

// The draws of a run, worked out ahead of its presses. Every draw moves
// WalkPosition whether its press is then accepted or undone, so the cells a
// run visits follow from the seed alone. They are made a block at a time:
// first the moves of the block, each from a random state worked out straight
// from the block's first state and so all side by side, then the cells in
// one short pass.

#include "model/Board.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vorlo {

// What carries over from every press to the next, across rejected presses,
// rejected attempts and puzzles.
struct WalkState {
    std::uint32_t RandomSeed = 0;
    std::int16_t WalkPosition = 1;
};

class WalkDraws {
public:
    static constexpr std::size_t BlockSize = 64;

    explicit WalkDraws(WalkState walk);

    // The cells that the coming draws move WalkPosition to, at least one.
    std::span<const CellNumber> Coming() {
        if (taken_ == BlockSize)
            Refill();
        return std::span(cells_).subspan(taken_);
    }

    // Takes the first n of the coming draws.
    void Take(std::size_t n) { taken_ += n; }

    // RandomSeed and WalkPosition after the draws taken so far.
    WalkState State() const;

private:
    void Fill();
    void Refill();

    // RandomSeed and WalkPosition before the first draw of the block.
    WalkState start_;
    std::array<CellNumber, BlockSize> cells_{};
    std::size_t taken_ = 0;
};

} // namespace vorlo
