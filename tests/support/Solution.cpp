#include "tests/support/Solution.h"

#include <utility>

namespace vorlo::test {

std::optional<std::vector<CellNumber>> Solution(BoardBits b) {
    std::optional<std::vector<CellNumber>> best;
    // A clearing is fixed by its presses in the top row: after them, a lit
    // cell can only be cleared by pressing the cell below it.
    for (unsigned topRow = 0; topRow < 1u << BoardSide; ++topRow) {
        BoardBits board = b & AllLit;
        std::vector<CellNumber> presses;
        auto press = [&](int n) {
            presses.push_back(static_cast<CellNumber>(n));
            board ^= PressMask(static_cast<CellNumber>(n));
        };
        for (int column = 0; column < BoardSide; ++column)
            if ((topRow >> column & 1) != 0)
                press(column + 1);
        for (int n = 1; n <= CellCount - BoardSide; ++n)
            if (CellLit(board, static_cast<CellNumber>(n)))
                press(n + BoardSide);
        if (IsSolved(board) && (!best || presses.size() < best->size()))
            best = std::move(presses);
    }
    return best;
}

BoardBits Position(const PlayState& state) {
    BoardBits b = 0;
    for (int n = 1; n <= CellCount; ++n)
        if (state.Cells[n])
            b |= CellBit(static_cast<CellNumber>(n));
    return b;
}

} // namespace vorlo::test
