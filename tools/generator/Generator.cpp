#include "tools/generator/Generator.h"

#include "tools/generator/ImageIndex.h"
#include "tools/generator/RandomSource.h"

#include <string>

namespace vorlo {

namespace {

// The state of a walk while it presses. The cell is counted from 0 here, in
// which (WalkPosition + r) mod 25 + 1 needs no division. Two states are
// kept, the next draw's and the one after: each is worked out from the state
// two draws before, so consecutive draws need not wait for each other.
struct Walker {
    static constexpr RandomJump OneDraw = RandomJump{}.Next();
    static constexpr RandomJump TwoDraws = OneDraw.Next();

    Walker(const WalkState& walk, BoardBits board)
        : seed(walk.RandomSeed), next(OneDraw.From(seed)), afterNext(TwoDraws.From(seed)),
          cell(walk.WalkPosition - 1), current(board) {}

    // Moving on by 1 to 24 reaches every cell but the current one.
    int Draw() {
        seed = next;
        next = afterNext;
        afterNext = TwoDraws.From(seed);
        const int moved = cell + DrawnBelow(seed, CellCount - 1) + 1;
        cell = moved >= CellCount ? moved - CellCount : moved;
        return cell;
    }

    WalkState State() const { return {seed, static_cast<std::int16_t>(cell + 1)}; }

    std::uint32_t seed;
    std::uint32_t next;
    std::uint32_t afterNext;
    int cell;
    BoardBits current;
};

// Presses until history holds `end` entries or a draw is rejected, and says
// whether a draw was. This loop is the hot path of a whole run, so it makes
// no call: what it carries stays in registers.
bool PressUntilRejected(Walker& walker, int& entries, WalkHistory& history, int end) {
    while (entries < end) {
        const BoardBits pressed =
            walker.current ^ PressMask(static_cast<CellNumber>(walker.Draw() + 1));
        if (history.Contains(pressed))
            return true;
        history.Store(++entries, pressed);
        walker.current = pressed;
    }
    return false;
}

class PuzzleBuilder {
public:
    PuzzleBuilder(std::uint32_t seed, PuzzleSet& set, ReportSink& sink, int rejectedPressLimit)
        : walk_{seed, 1}, set_(set), sink_(sink), index_(PuzzleCount),
          rejectedPressLimit_(rejectedPressLimit) {}

    void Build(int k) {
        while (!TryAttempt(k)) {
        }
        index_.Add(set_.PuzzleTable[k]);
        sink_.Write(PuzzleLine(k, set_.PuzzleTable[k]).Text());
    }

private:
    bool TryAttempt(int k) {
        BoardBits& board = set_.PuzzleTable[k];
        board = 0;
        history_.Clear();
        set_.WalkLength[k] = WalkLengthOf(k);
        if (MakePresses(walk_, board, history_, sink_, set_.WalkLength[k], rejectedPressLimit_) ==
            PressResult::Abandoned)
            return false;
        const std::string digits = index_.MatchDigits(board);
        if (digits.empty())
            return true;
        sink_.Write(digits);
        return false;
    }

    WalkState walk_;
    PuzzleSet& set_;
    ReportSink& sink_;
    WalkHistory history_;
    ImageIndex index_;
    int rejectedPressLimit_;
};

} // namespace

PressResult MakePresses(WalkState& walk, BoardBits& board, WalkHistory& history, ReportSink& sink,
                        int presses, int rejectedPressLimit) {
    Walker walker(walk, board);
    int entries = history.Size();
    const int end = entries + presses;
    int rejectedAt = entries;
    int rejected = 0;
    PressResult result = PressResult::Pressed;
    while (PressUntilRejected(walker, entries, history, end)) {
        // The walk test compares the new board with every entry and does not
        // stop at the match: it writes "!" there, puts the board back, and
        // meets the board as put back once more as the latest entry. The
        // entries all differ, so every rejected draw writes exactly two.
        sink.Write("!!");
        if (entries != rejectedAt) {
            rejectedAt = entries;
            rejected = 0;
        }
        if (++rejected >= rejectedPressLimit) {
            result = PressResult::Abandoned;
            break;
        }
    }
    walk = walker.State();
    board = walker.current;
    return result;
}

PuzzleSet GeneratePuzzleSet(std::uint32_t seed, ReportSink& sink, int rejectedPressLimit) {
    PuzzleSet set;
    PuzzleBuilder builder(seed, set, sink, rejectedPressLimit);
    for (int k = 1; k <= PuzzleCount; ++k)
        builder.Build(k);
    return set;
}

} // namespace vorlo
