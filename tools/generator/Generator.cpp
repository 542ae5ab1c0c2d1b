#include "tools/generator/Generator.h"

#include "tools/generator/RandomSource.h"
#include "tools/generator/SymmetryImages.h"

#include <algorithm>
#include <unordered_map>

namespace vorlo {

namespace {

// The least of the eight images. A board and each of its images share it,
// and two boards share it only when one is an image of the other.
BoardBits CanonicalForm(BoardBits b) {
    const BoardImages images = SymmetryImages(b);
    return *std::min_element(images.begin(), images.end());
}

// The walk test: whether board equals an entry of history. Like the rule it
// implements, the scan does not stop at a match, which lets the compiler
// compare several entries at once.
bool InHistory(const WalkHistory& history, BoardBits board) {
    unsigned matches = 0;
    for (BoardBits entry : history)
        matches += entry == board;
    return matches != 0;
}

class PuzzleSetBuilder {
public:
    PuzzleSetBuilder(std::uint32_t seed, Report& report, int rejectedPressLimit)
        : walk_{seed, 1}, report_(report), rejectedPressLimit_(rejectedPressLimit) {}

    PuzzleSet Build() {
        for (int k = 1; k <= PuzzleCount; ++k) {
            while (!Attempt(k)) {
            }
            report_.Write(PuzzleLine(k, set_.PuzzleTable[k]));
        }
        return set_;
    }

private:
    // A whole walk for puzzle k, then the uniqueness test; false when
    // either rejects the attempt.
    bool Attempt(int k) {
        BoardBits& board = set_.PuzzleTable[k];
        board = 0;
        history_.clear();
        set_.WalkLength[k] = WalkLengthOf(k);
        for (int j = 1; j <= set_.WalkLength[k]; ++j)
            if (!MakePress(walk_, board, history_, report_, rejectedPressLimit_))
                return false;
        return KeepIfUnique(board);
    }

    // The uniqueness test: writes s for every image s of an earlier puzzle
    // that equals board and returns false; else records board as the latest
    // puzzle and returns true. Only an earlier puzzle of the same canonical
    // form has such an image, and there is at most one: a second would have
    // matched the first.
    bool KeepIfUnique(BoardBits board) {
        const BoardBits form = CanonicalForm(board);
        const auto earlier = puzzleOfForm_.find(form);
        if (earlier == puzzleOfForm_.end()) {
            puzzleOfForm_.emplace(form, board);
            return true;
        }
        const BoardImages images = SymmetryImages(earlier->second);
        for (int s = 0; s < SymmetryCount; ++s)
            if (images[s] == board) {
                const char digit = static_cast<char>('0' + s);
                report_.Write({&digit, 1});
            }
        return false;
    }

    WalkState walk_;
    Report& report_;
    int rejectedPressLimit_;
    PuzzleSet set_;
    WalkHistory history_;
    std::unordered_map<BoardBits, BoardBits> puzzleOfForm_;
};

} // namespace

CellNumber WalkState::Move() {
    const int r = RandomBelow(RandomSeed, 24);
    WalkPosition = static_cast<std::int16_t>((WalkPosition + r) % CellCount + 1);
    return static_cast<CellNumber>(WalkPosition);
}

bool MakePress(WalkState& walk, BoardBits& board, WalkHistory& history, Report& report,
               int rejectedPressLimit) {
    for (int rejected = 0; rejected < rejectedPressLimit; ++rejected) {
        const BoardBits saved = board;
        board ^= PressMask(walk.Move());
        if (!InHistory(history, board)) {
            history.push_back(board);
            return true;
        }
        // The walk test writes "!" at the match, puts the board back and
        // goes on, to meet the board as put back once more as the latest
        // entry. The entries all differ, so every rejected draw writes
        // exactly two.
        board = saved;
        report.Write("!!");
    }
    return false;
}

PuzzleSet GeneratePuzzleSet(std::uint32_t seed, Report& report, int rejectedPressLimit) {
    return PuzzleSetBuilder(seed, report, rejectedPressLimit).Build();
}

} // namespace vorlo
