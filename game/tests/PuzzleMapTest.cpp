// The map's figures on their own: what they are built from, how they follow
// the game's changes, their counts and the way to the next unsolved puzzle.

#include "game/PuzzleMap.h"

#include "model/Solver.h"
#include "tests/support/StatesText.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace vorlo {
namespace {

using enum PuzzleState;
using test::StatesText;

// Puzzle k needs (k - 1) mod 5 presses on cells 1, 7, 13, 19, 25, which no
// press of another clears; every 100th can be cleared by no presses at all.
BoardBits Board(int k) {
    if (k % 100 == 0)
        return CellBit(1);
    BoardBits board = 0;
    for (int i = 0; i < (k - 1) % 5; ++i)
        board ^= PressMask(static_cast<CellNumber>(1 + 6 * i));
    return board;
}

LibraryBoards Boards() {
    LibraryBoards boards{};
    for (int k = 1; k <= PuzzleCount; ++k)
        boards[k] = Board(k);
    return boards;
}

AllBestSteps FreshBests() {
    AllBestSteps bests{};
    for (int k = 1; k <= PuzzleCount; ++k)
        bests[k] = FreshBestSteps(k);
    return bests;
}

TEST(PuzzleMapTest, HoldsEachPuzzlesFewestAndBestAndDerivesItsState) {
    ASSERT_FALSE(FewestPresses(Board(100)).has_value());
    AllBestSteps bests = FreshBests();
    bests[3] = 2; // a record at the fewest
    bests[4] = 5; // a record above it
    bests[5] = 3; // below the fewest: damaged
    PuzzleStates won{};
    won[9] = Solved;
    won[10] = Perfect;
    const PuzzleMap map(Boards(), bests, won);
    for (std::int16_t k = 1; k <= PuzzleCount; ++k) {
        const std::optional<int> fewest = FewestPresses(Board(k));
        ASSERT_EQ(map.At(k).Fewest,
                  fewest ? std::optional(static_cast<std::uint8_t>(*fewest)) : std::nullopt)
            << k;
        ASSERT_EQ(map.At(k).Best, bests[k]) << k;
    }
    EXPECT_EQ(StatesText(map.States()), "3 perfect, 4 solved, 9 solved, 10 perfect");
    EXPECT_EQ(map.SolvedCount(), 4);
    EXPECT_EQ(map.PerfectCount(), 2);
    EXPECT_THROW(map.At(0), std::out_of_range);
    EXPECT_THROW(map.At(PuzzleCount + 1), std::out_of_range);
}

// A win only ever raises a state, and says whether it did; a best read or
// stored raises it where it tells of a win.
TEST(PuzzleMapTest, FollowsWinsAndBestsUpward) {
    PuzzleMap map(Boards(), FreshBests(), PuzzleStates{});
    const unsigned revision = map.Revision();
    EXPECT_TRUE(map.RecordWin(4, Solved));
    EXPECT_FALSE(map.RecordWin(4, Solved));
    EXPECT_TRUE(map.RecordWin(4, Perfect));
    EXPECT_FALSE(map.RecordWin(4, Solved));
    EXPECT_EQ(map.At(4).State, Perfect);
    map.SetBest(2, 1);
    EXPECT_EQ(map.At(2), (PuzzleFigures{Perfect, 1, 1}));
    map.SetBest(3, 9);
    EXPECT_EQ(map.At(3), (PuzzleFigures{Solved, 9, 2}));
    EXPECT_EQ(StatesText(map.States()), "2 perfect, 3 solved, 4 perfect");
    EXPECT_EQ(map.SolvedCount(), 3);
    EXPECT_EQ(map.PerfectCount(), 2);
    EXPECT_GT(map.Revision(), revision);

    const unsigned now = map.Revision();
    map.SetBest(3, 9);
    EXPECT_FALSE(map.RecordWin(2, Solved));
    EXPECT_EQ(map.Revision(), now) << "nothing changed";
    map.SetBest(5, 13);
    EXPECT_EQ(map.Revision(), now + 1) << "a best changed";
}

TEST(PuzzleMapTest, FindsTheFirstUnsolvedPuzzleAfterOneWrappingAfterTheLast) {
    PuzzleStates won{};
    won.fill(Solved);
    won[0] = NotSolved;
    won[7] = won[1500] = NotSolved;
    PuzzleMap map(Boards(), FreshBests(), won);
    struct Case {
        std::int16_t after, first;
    };
    for (const Case c : {Case{1, 7}, Case{6, 7}, Case{7, 1500}, Case{1499, 1500}, Case{1500, 7},
                         Case{2000, 7}, Case{0, 7}, Case{-3, 7}, Case{2001, 7}})
        EXPECT_EQ(map.FirstUnsolvedAfter(c.after), c.first) << "after " << c.after;
    map.RecordWin(1500, Solved);
    EXPECT_EQ(map.FirstUnsolvedAfter(7), 7) << "the only one left is the one given";
    map.RecordWin(7, Perfect);
    EXPECT_EQ(map.FirstUnsolvedAfter(7), std::nullopt);
    EXPECT_EQ(map.SolvedCount(), PuzzleCount);
}

} // namespace
} // namespace vorlo
