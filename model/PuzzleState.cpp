#include "model/PuzzleState.h"

#include <algorithm>

namespace vorlo {

PuzzleState WonState(std::uint16_t steps, std::optional<std::uint8_t> fewest, bool hinted) {
    return !hinted && fewest && steps == *fewest ? PuzzleState::Perfect : PuzzleState::Solved;
}

// Every win takes a press, so no record is 0, and none is below the fewest.
PuzzleState DerivedState(std::uint8_t best, std::uint8_t fresh, std::optional<std::uint8_t> fewest,
                         PuzzleState won) {
    if (!fewest || best >= fresh || best == 0 || best < *fewest)
        return won;
    return std::max(won, best == *fewest ? PuzzleState::Perfect : PuzzleState::Solved);
}

} // namespace vorlo
