#include "tools/generator/WalkDraws.h"

#include "tools/generator/RandomSource.h"

namespace vorlo {

namespace {

// Jumps[i] takes a state i draws on.
constexpr std::array<RandomJump, WalkDraws::BlockSize + 1> MakeJumps() {
    std::array<RandomJump, WalkDraws::BlockSize + 1> jumps{};
    for (std::size_t i = 1; i < jumps.size(); ++i)
        jumps[i] = jumps[i - 1].Next();
    return jumps;
}

constexpr auto Jumps = MakeJumps();

} // namespace

WalkDraws::WalkDraws(WalkState walk) : start_(walk) {
    Fill();
}

WalkState WalkDraws::State() const {
    const std::int16_t position = taken_ == 0 ? start_.WalkPosition : cells_[taken_ - 1];
    return {Jumps[taken_].From(start_.RandomSeed), position};
}

// WalkPosition = (WalkPosition + r) mod 25 + 1 moves on by r + 1 cells,
// counting on from cell 25 to cell 1. So, counted from 0, the position after
// a draw is the sum of the moves so far modulo 25. The sums are the only step
// that waits for the one before; unrolled, their loop does little else.
void WalkDraws::Fill() {
    std::array<std::uint16_t, BlockSize> moved;
    for (std::size_t i = 0; i < BlockSize; ++i)
        moved[i] = static_cast<std::uint16_t>(
            DrawnBelow(Jumps[i + 1].From(start_.RandomSeed), CellCount - 1) + 1);
    auto sum = static_cast<std::uint16_t>(start_.WalkPosition - 1);
#pragma GCC unroll 16
    for (std::size_t i = 0; i < BlockSize; ++i)
        moved[i] = sum = static_cast<std::uint16_t>(sum + moved[i]);
    for (std::size_t i = 0; i < BlockSize; ++i)
        cells_[i] = static_cast<CellNumber>(moved[i] % CellCount + 1);
    taken_ = 0;
}

void WalkDraws::Refill() {
    start_ = {Jumps[BlockSize].From(start_.RandomSeed), cells_[BlockSize - 1]};
    Fill();
}

} // namespace vorlo
