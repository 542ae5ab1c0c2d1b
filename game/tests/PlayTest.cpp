#include "game/tests/GameTestSupport.h"
#include "model/PuzzleFiles.h"
#include "tests/support/PressRows.h"
#include "tests/support/RowName.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vorlo::test {
namespace {

Log Tail(const Log& log, std::size_t count) {
    return Log(log.end() - static_cast<std::ptrdiff_t>(std::min(count, log.size())), log.end());
}

Log Concat(std::initializer_list<Log> parts) {
    Log all;
    for (const Log& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class PressTest : public GameFixture, public testing::WithParamInterface<PressRow> {};

// Puzzle 4 is lit at 3, 4, 5 and 9; none of the presses below clears it.
TEST_P(PressTest, FlipsThePatternInOrderAndCountsOneStep) {
    StartAt(4);
    game->PressCell(GetParam().cell);
    BoardBits board = OnePressPuzzle(4);
    Log expected;
    for (CellNumber m : GetParam().flipped) {
        board ^= CellBit(m);
        expected.push_back(GlyphEntry(m, CellLit(board, m)));
    }
    expected.push_back(StepsEntry("Step 001/010"));
    EXPECT_EQ(view.Take(), expected);
    EXPECT_EQ(Position(game->State()), board);
}

INSTANTIATE_TEST_SUITE_P(Cells, PressTest, testing::ValuesIn(PressRows), RowName);

struct OneLitCell {
    const char* name;
    CellNumber cell;
};

class OneCellLeftTest : public GameFixture, public testing::WithParamInterface<OneLitCell> {};

// The win check looks at every cell, the first and the last included.
TEST_P(OneCellLeftTest, ABoardDarkButForOneCornerIsNoWin) {
    const CellNumber corner = GetParam().cell;
    files.Write(PuzzleLibraryName, LibraryOf([corner](int k) {
                    return k == 5 ? PressMask(13) ^ CellBit(corner) : OnePressPuzzle(k);
                }));
    StartAt(5);
    game->PressCell(13);
    EXPECT_EQ(view.Take(),
              (Log{GlyphEntry(8, false), GlyphEntry(12, false), GlyphEntry(13, false),
                   GlyphEntry(14, false), GlyphEntry(18, false), StepsEntry("Step 001/010")}));
    EXPECT_EQ(Position(game->State()), CellBit(corner));
    EXPECT_EQ(files.Read(ProgressFileName), FreshProgress(5));
}

INSTANTIATE_TEST_SUITE_P(Corners, OneCellLeftTest,
                         testing::Values(OneLitCell{"OnlyCell1Lit", 1},
                                         OneLitCell{"OnlyCell25Lit", 25}),
                         RowName);

TEST_F(GameFixture, TwoPressesOnOneCellGiveBackThePositionAndCountTwo) {
    game->PressCell(1);
    game->PressCell(1);
    EXPECT_EQ(Position(game->State()), OnePressPuzzle(5));
    EXPECT_EQ(game->State().Steps, 2);
    EXPECT_EQ(view.Take().back(), StepsEntry("Step 002/010"));
}

TEST_F(GameFixture, PressOnUnsolvedBoardTouchesNoFile) {
    files.Remove(PuzzleLibraryName);
    files.Remove(ProgressFileName);
    for (int i = 0; i < 101; ++i)
        game->PressCell(1);
    EXPECT_EQ(game->State().Steps, 101);
}

TEST_F(GameFixture, StepCountStopsAtTheLimitButPressesStillFlipAndWin) {
    StartAt(13, 25);
    for (int i = 0; i < StepLimit; ++i)
        game->PressCell(1);
    EXPECT_EQ(view.Take().back(), StepsEntry("Step 1000/025"));
    game->PressCell(1);
    EXPECT_EQ(Position(game->State()), OnePressPuzzle(13) ^ PressMask(1));
    EXPECT_EQ(view.Take().back(), StepsEntry("Step 1000/025"));
    game->PressCell(1);
    view.Take();

    const Bytes progress = files.Read(ProgressFileName);
    game->PressCell(13);
    const Log log = view.Take();
    EXPECT_EQ(Log(log.begin() + 5, log.begin() + 7),
              (Log{StepsEntry("Step 1000/025"), BoxEntry("Congratulations.")}));
    EXPECT_EQ(log.at(7), "problem No.0014");
    EXPECT_EQ(files.Read(ProgressFileName), [&] {
        Bytes expected = progress;
        expected[0] = 14;
        return expected;
    }());
}

struct WinCase {
    const char* name;
    std::uint8_t best;
    int pairs;         // of idle presses before the winning one
    const char* steps; // the label as the box opens
    const char* box;
    const char* note; // beneath the message
    std::uint8_t storedBest;
    const char* stepsAfterBox; // nullptr: the label is not rewritten
};

class WinTest : public GameFixture, public testing::WithParamInterface<WinCase> {};

// Puzzle 5 is cleared by one press on cell 5; the next puzzle, 6, has best 15.
TEST_P(WinTest, StoresOnlyAFewerStepsRecordThenShowsTheNextPuzzle) {
    const WinCase& c = GetParam();
    StartAt(5, c.best);
    int bestWhileBoxOpen = -1;
    view.whileBoxOpen = [&] { bestWhileBoxOpen = files.Read(ProgressFileName).at(6); };
    Win(*game, c.pairs);

    Log won{GlyphEntry(4, false), GlyphEntry(5, false), GlyphEntry(10, false), StepsEntry(c.steps),
            BoxEntry(c.box, c.note)};
    if (c.stepsAfterBox)
        won.push_back(StepsEntry(c.stepsAfterBox));
    const Log expected = Concat({won, ShownLog("No.0006", "Step 000/015", OnePressPuzzle(6))});
    EXPECT_EQ(Tail(view.Take(), expected.size()), expected);
    EXPECT_EQ(bestWhileBoxOpen, c.storedBest) << "the record is written before the box";

    Bytes progress = FreshProgress(6);
    progress[6] = c.storedBest;
    EXPECT_EQ(files.Read(ProgressFileName), progress);
    EXPECT_EQ(files.Read(PuzzleLibraryName), LibraryOf(OnePressPuzzle));
}

INSTANTIATE_TEST_SUITE_P(Steps, WinTest,
                         testing::Values(WinCase{"FewerThanBest", 3, 0, "Step 001/003",
                                                 "It's a new Record !", PerfectNote, 1,
                                                 "Step 001/001"},
                                         WinCase{"EqualToBest", 3, 1, "Step 003/003",
                                                 "Congratulations.", "", 3, nullptr},
                                         WinCase{"MoreThanBest", 3, 2, "Step 005/003",
                                                 "Congratulations.", "", 3, nullptr},
                                         WinCase{"EqualToBestAndFewest", 1, 0, "Step 001/001",
                                                 "Congratulations.", PerfectNote, 1, nullptr},
                                         WinCase{"StoredBestZero", 0, 0, "Step 001/000",
                                                 "Congratulations.", PerfectNote, 0, nullptr}),
                         RowName);

// Two copies on one progress file (as where no lock could be taken): the
// first stores 3 for puzzle 5, the second, which read the old best 10 at its
// load, then wins in 5. Its win is no record, the better best stays on disk,
// and the label shows it.
TEST_F(GameFixture, ABetterBestStoredByAnotherCopyIsKeptAndShown) {
    RecordingView otherView;
    Game other(otherView, SourcesFor(files));
    other.FormCreate();
    Win(other, 1);
    ASSERT_EQ(files.Read(ProgressFileName).at(6), 3);

    view.Take();
    Win(*game, 2);
    const Log won{StepsEntry("Step 005/010"), BoxEntry("Congratulations."),
                  StepsEntry("Step 005/003")};
    const Log next = ShownLog("No.0006", "Step 000/015", OnePressPuzzle(6));
    EXPECT_EQ(Tail(view.Take(), won.size() + next.size()), Concat({won, next}))
        << "the best in memory follows the disk";
    EXPECT_EQ(files.Read(ProgressFileName).at(6), 3);
}

TEST_F(GameFixture, WinOnPuzzle2000GoesOnWithPuzzle1) {
    StartAt(2000);
    Win(*game);
    EXPECT_EQ(game->State().CurrentNumber, 1);
    EXPECT_EQ(Tail(view.Take(), 27), ShownLog("No.0001", "Step 000/010", OnePressPuzzle(1)));
    Bytes progress = FreshProgress(1);
    progress[2001] = 1;
    EXPECT_EQ(files.Read(ProgressFileName), progress);
}

TEST_F(GameFixture, AllDarkStartIsNotAnnouncedUntilAPressClearsIt) {
    Bytes library = LibraryOf(OnePressPuzzle);
    std::fill_n(library.begin() + 16, 4, 0);
    files.Write(PuzzleLibraryName, library);
    StartAt(5);
    game->PressCell(7);
    EXPECT_EQ(view.Take().back(), StepsEntry("Step 001/010"));
    game->PressCell(7);
    EXPECT_EQ(view.Take().at(6), BoxEntry("It's a new Record !"));
}

TEST_F(GameFixture, RuleIsShownInTheBoxAndChangesNothing) {
    const PlayState before = game->State();
    game->ShowRule();
    EXPECT_EQ(view.Take(), Log{BoxEntry("Rule : Turn all the buttons off.")});
    EXPECT_EQ(game->State(), before);
}

struct MenuCase {
    std::int16_t number;
    bool next;
    bool previous;
};

class MenuTest : public GameFixture, public testing::WithParamInterface<MenuCase> {};

TEST_P(MenuTest, NextAndPreviousFollowTheNumberInBothModes) {
    StartAt(GetParam().number);
    EXPECT_EQ(game->NextEnabled(), GetParam().next);
    EXPECT_EQ(game->PreviousEnabled(), GetParam().previous);
    EXPECT_FALSE(game->RandomRestartEnabled());
    game->MakeRandomPuzzle(5);
    EXPECT_EQ(game->NextEnabled(), GetParam().next);
    EXPECT_EQ(game->PreviousEnabled(), GetParam().previous);
    EXPECT_TRUE(game->RandomRestartEnabled());
}

INSTANTIATE_TEST_SUITE_P(Numbers, MenuTest,
                         testing::Values(MenuCase{1, true, false}, MenuCase{2, true, true},
                                         MenuCase{1999, true, true}, MenuCase{2000, false, true}),
                         [](const auto& info) { return "No" + std::to_string(info.param.number); });

} // namespace
} // namespace vorlo::test
