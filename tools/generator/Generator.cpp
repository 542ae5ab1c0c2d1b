#include "tools/generator/Generator.h"

#include "tools/generator/ImageIndex.h"

#include <algorithm>
#include <string>

namespace vorlo {

namespace {

// Presses the cells of the coming draws until history holds `end` entries
// or a press is rejected, and says whether one was.
bool PressUntilRejected(WalkDraws& draws, BoardBits& board, WalkHistory& history, int end) {
    while (history.Size() < end) {
        const auto coming = draws.Coming();
        const auto cells =
            coming.first(std::min(coming.size(), static_cast<std::size_t>(end - history.Size())));
        const std::size_t made = history.Press(board, cells);
        if (made < cells.size()) {
            draws.Take(made + 1);
            return true;
        }
        draws.Take(made);
    }
    return false;
}

class PuzzleBuilder {
public:
    PuzzleBuilder(std::uint32_t seed, PuzzleSet& set, ReportSink& sink, int rejectedPressLimit)
        : draws_(WalkState{seed, 1}), set_(set), sink_(sink), index_(PuzzleCount),
          rejectedPressLimit_(rejectedPressLimit) {}

    void Build(int k) {
        while (!TryAttempt(k)) {
        }
        sink_.Write(PuzzleLine(k, set_.PuzzleTable[k]).Text());
    }

private:
    bool TryAttempt(int k) {
        BoardBits& board = set_.PuzzleTable[k];
        board = 0;
        history_.Clear();
        set_.WalkLength[k] = WalkLengthOf(k);
        if (MakePresses(draws_, board, history_, sink_, set_.WalkLength[k], rejectedPressLimit_) ==
            PressResult::Abandoned)
            return false;
        const std::string digits = index_.Admit(board);
        if (digits.empty())
            return true;
        sink_.Write(digits);
        return false;
    }

    WalkDraws draws_;
    PuzzleSet& set_;
    ReportSink& sink_;
    WalkHistory history_;
    ImageIndex index_;
    int rejectedPressLimit_;
};

} // namespace

PressResult MakePresses(WalkDraws& draws, BoardBits& board, WalkHistory& history, ReportSink& sink,
                        int presses, int rejectedPressLimit) {
    const int end = history.Size() + presses;
    int rejectedAt = history.Size();
    int rejected = 0;
    while (PressUntilRejected(draws, board, history, end)) {
        // The walk test compares the new board with every entry and does not
        // stop at the match: it writes "!" there, puts the board back, and
        // meets the board as put back once more as the latest entry. The
        // entries all differ, so every rejected draw writes exactly two.
        sink.Write("!!");
        if (history.Size() != rejectedAt) {
            rejectedAt = history.Size();
            rejected = 0;
        }
        if (++rejected >= rejectedPressLimit)
            return PressResult::Abandoned;
    }
    return PressResult::Pressed;
}

PuzzleSet GeneratePuzzleSet(std::uint32_t seed, ReportSink& sink, int rejectedPressLimit) {
    PuzzleSet set;
    PuzzleBuilder builder(seed, set, sink, rejectedPressLimit);
    for (int k = 1; k <= PuzzleCount; ++k)
        builder.Build(k);
    return set;
}

} // namespace vorlo
