// What solved and perfect mean: the state a win gives, and the state a
// puzzle shows from its wins and its best-steps byte.

#include "model/PuzzleState.h"

#include "tests/support/RowName.h"

#include <gtest/gtest.h>

namespace vorlo {
namespace {

using enum PuzzleState;

struct WinCase {
    const char* name;
    std::uint16_t steps;
    std::optional<std::uint8_t> fewest;
    bool hinted;
    PuzzleState state;
};

class WonStateTest : public testing::TestWithParam<WinCase> {};

TEST_P(WonStateTest, PerfectOnlyInTheFewestPressesWithoutAHint) {
    const WinCase& c = GetParam();
    EXPECT_EQ(WonState(c.steps, c.fewest, c.hinted), c.state);
}

INSTANTIATE_TEST_SUITE_P(Wins, WonStateTest,
                         testing::Values(WinCase{"InTheFewest", 7, 7, false, Perfect},
                                         WinCase{"OneAboveTheFewest", 8, 7, false, Solved},
                                         WinCase{"InTheFewestAfterAHint", 7, 7, true, Solved},
                                         WinCase{"AtTheStepLimit", 1000, 7, false, Solved},
                                         // A start that is already clear: two presses at least.
                                         WinCase{"OnAClearStart", 2, 0, false, Solved}),
                         test::RowName);

struct StateCase {
    const char* name;
    std::uint8_t best;
    std::uint8_t fresh;
    std::optional<std::uint8_t> fewest;
    PuzzleState won; // what the wins file holds
    PuzzleState state;
};

class DerivedStateTest : public testing::TestWithParam<StateCase> {};

TEST_P(DerivedStateTest, FromTheWinsAndTheBestStepsByte) {
    const StateCase& c = GetParam();
    EXPECT_EQ(DerivedState(c.best, c.fresh, c.fewest, c.won), c.state);
}

INSTANTIATE_TEST_SUITE_P(
    Puzzles, DerivedStateTest,
    testing::Values(
        StateCase{"FreshByte", 15, 15, 7, NotSolved, NotSolved},
        // Records, of this version or of one before the wins file (no wins
        // recorded then).
        StateCase{"RecordAboveTheFewest", 9, 15, 7, NotSolved, Solved},
        StateCase{"RecordAtTheFewest", 7, 15, 7, NotSolved, Perfect},
        StateCase{"RecordAtTheFewestOfAnAlreadySolvedPuzzle", 7, 15, 7, Solved, Perfect},
        // Wins that store no record: as many presses as the best or more,
        // or after a hint.
        StateCase{"WinOverTheBest", 15, 15, 7, Solved, Solved},
        StateCase{"HintedWin", 15, 15, 7, WonState(7, 7, true), Solved},
        StateCase{"HintedWinBelowAnEarlierRecord", 9, 15, 7, WonState(7, 7, true), Solved},
        StateCase{"PerfectWinOverTheBest", 15, 15, 7, Perfect, Perfect},
        StateCase{"PerfectWinBeforeAWorseRecord", 9, 15, 7, Perfect, Perfect},
        // Bytes that no win leaves tell nothing.
        StateCase{"DamagedBestBelowTheFewest", 6, 15, 7, NotSolved, NotSolved},
        StateCase{"DamagedBestBelowTheFewestOfAWonPuzzle", 6, 15, 7, Solved, Solved},
        StateCase{"ZeroBestOnAClearStart", 0, 15, 0, NotSolved, NotSolved},
        StateCase{"BestAboveTheFresh", 90, 15, 7, NotSolved, NotSolved},
        StateCase{"PuzzleNoPressesClear", 9, 15, std::nullopt, NotSolved, NotSolved}),
    test::RowName);

} // namespace
} // namespace vorlo
