#include "model/Solver.h"

#include <bit>

namespace vorlo {

// Over GF(2) a press set x turns the board b into b ^ A x, where column n of
// the 25 x 25 matrix A is PressMask(n); clearing b is solving A x = b. A has
// rank 23: the presses of a clearing below the top row are forced (each clears
// the lit cell above it), and of the 32 top rows exactly 4 chase the empty
// board back to empty, so the press sets that change nothing form a space of
// dimension 2. The elimination below finds it again, at compile time.
//
// A is symmetric (n flips m exactly when m flips n), so the boards presses
// reach are those orthogonal to that null space: boards with an even number of
// lit cells in each quiet press set. Such a board has one solution from the
// elimination, and its four solutions are that one plus each quiet sum.
namespace {

// A board the presses of Presses make from the empty board.
struct Reachable {
    BoardBits Board = 0;
    BoardBits Presses = 0;
};

// Reduced row echelon form of the press masks: Basis[bit] leads with bit (or
// is empty), and no other entry has that bit lit. A reachable board is then
// the sum of the entries whose leading bits it has lit.
struct Elimination {
    std::array<Reachable, CellCount> Basis{};
    std::array<BoardBits, 2> Quiet{};
    int QuietCount = 0;
};

constexpr Elimination Eliminate() {
    Elimination e;
    for (int n = 1; n <= CellCount; ++n) {
        const auto cell = static_cast<CellNumber>(n);
        Reachable v{PressMask(cell), CellBit(cell)};
        for (int bit = 0; bit < CellCount; ++bit)
            if ((v.Board >> bit & 1) != 0 && e.Basis[bit].Board != 0) {
                v.Board ^= e.Basis[bit].Board;
                v.Presses ^= e.Basis[bit].Presses;
            }
        if (v.Board == 0) {
            if (e.QuietCount < 2)
                e.Quiet[e.QuietCount] = v.Presses;
            ++e.QuietCount;
            continue;
        }
        const int lead = std::bit_width(v.Board) - 1;
        for (Reachable& entry : e.Basis)
            if ((entry.Board >> lead & 1) != 0) {
                entry.Board ^= v.Board;
                entry.Presses ^= v.Presses;
            }
        e.Basis[lead] = v;
    }
    return e;
}

constexpr Elimination Reduced = Eliminate();
static_assert(Reduced.QuietCount == 2, "the press masks have rank 23");

// The presses of Basis[bit], or none where no entry leads with bit.
constexpr std::array<BoardBits, CellCount> MakeLeadPresses() {
    std::array<BoardBits, CellCount> presses{};
    for (int bit = 0; bit < CellCount; ++bit)
        if (Reduced.Basis[bit].Board != 0)
            presses[bit] = Reduced.Basis[bit].Presses;
    return presses;
}
constexpr std::array<BoardBits, CellCount> LeadPresses = MakeLeadPresses();

constexpr std::array<BoardBits, 3> QuietSums{Reduced.Quiet[0], Reduced.Quiet[1],
                                             Reduced.Quiet[0] ^ Reduced.Quiet[1]};

bool Solvable(BoardBits b) {
    return std::popcount(b & Reduced.Quiet[0]) % 2 == 0 &&
           std::popcount(b & Reduced.Quiet[1]) % 2 == 0;
}

bool Shorter(BoardBits a, BoardBits b) {
    const int pa = std::popcount(a);
    const int pb = std::popcount(b);
    return pa < pb || (pa == pb && a > b);
}

} // namespace

std::optional<BoardBits> ShortestSolution(BoardBits b) {
    b &= AllLit;
    if (!Solvable(b))
        return std::nullopt;
    BoardBits presses = 0;
    for (BoardBits rest = b; rest != 0; rest &= rest - 1)
        presses ^= LeadPresses[std::countr_zero(rest)];
    BoardBits best = presses;
    for (BoardBits quiet : QuietSums)
        if (Shorter(presses ^ quiet, best))
            best = presses ^ quiet;
    return best;
}

std::optional<int> FewestPresses(BoardBits b) {
    const std::optional<BoardBits> presses = ShortestSolution(b);
    if (!presses)
        return std::nullopt;
    return std::popcount(*presses);
}

std::optional<CellNumber> HintCell(BoardBits b) {
    const std::optional<BoardBits> presses = ShortestSolution(b);
    if (!presses || *presses == 0)
        return std::nullopt;
    return static_cast<CellNumber>(CellCount + 1 - std::bit_width(*presses));
}

std::array<BoardBits, 2> QuietPresses() {
    return Reduced.Quiet;
}

} // namespace vorlo
