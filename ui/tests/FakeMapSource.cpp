#include "FakeMapSource.h"

#include "model/InOutError.h"
#include "tests/support/DataPair.h"

#include <algorithm>

namespace vorlo::test {

namespace {

// A lit corner alone: no presses clear it.
constexpr BoardBits Unsolvable = CellBit(1);

LibraryBoards Boards(const QList<int>& unsolvable) {
    LibraryBoards boards{};
    for (int k = 1; k <= PuzzleCount; ++k)
        boards[k] = unsolvable.contains(k) ? Unsolvable : PressMask(13);
    return boards;
}

AllBestSteps FreshBests() {
    const Bytes progress = FreshProgress();
    AllBestSteps bests{};
    std::copy(progress.begin() + 2, progress.end(), bests.begin() + 1);
    return bests;
}

} // namespace

FakeMapSource::FakeMapSource(const QList<int>& unsolvable)
    : map(Boards(unsolvable), FreshBests(), PuzzleStates{}) {}

const PuzzleMap& FakeMapSource::Map() {
    if (failing)
        throw EInOutError(InOutCode::FileNotFound);
    return map;
}

void FakeMapSource::GoTo(std::int16_t number) {
    if (failing)
        throw EInOutError(InOutCode::FileNotFound);
    wentTo << number;
    current = number;
}

} // namespace vorlo::test
