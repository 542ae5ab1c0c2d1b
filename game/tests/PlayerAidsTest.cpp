// What helps the player along: the hint and what it costs, the fewest
// presses, going to any puzzle, and Undo and Redo, all on real files.

#include "game/tests/GameTestSupport.h"
#include "model/PuzzleFiles.h"
#include "tests/support/RowName.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <stdexcept>

namespace vorlo::test {
namespace {

constexpr char Fewest1[] = "Your/Best Steps \u2014 fewest possible: 1";
constexpr char HintedLine[] = "\nA hint was shown: this puzzle stores no record.";

// Puzzle 5 of the fixture's library is start, every other one as ever.
void PuzzleFiveIs(DataFiles& files, BoardBits start) {
    files.Write(PuzzleLibraryName,
                LibraryOf([start](int k) { return k == 5 ? start : OnePressPuzzle(k); }));
}

// The message boxes in log.
Log Boxes(const Log& log) {
    Log boxes;
    std::copy_if(log.begin(), log.end(), std::back_inserter(boxes),
                 [](const std::string& entry) { return entry.rfind("box ", 0) == 0; });
    return boxes;
}

// A corner alone: no presses clear it.
constexpr BoardBits Unsolvable = CellBit(1);

struct HintCase {
    const char* name;
    BoardBits start;
    std::vector<CellNumber> played; // before the hint
    CellNumber hint;                // 0: none
};

class HintTest : public GameFixture, public testing::WithParamInterface<HintCase> {};

// The hint is a cell of a shortest solution of the board as it stands, marked
// without a press; following the hints clears the board in the fewest presses.
TEST_P(HintTest, MarksTheFirstCellOfAShortestSolutionOfTheBoardAsItStands) {
    const HintCase& c = GetParam();
    PuzzleFiveIs(files, c.start);
    StartAt(5);
    PressAll(*game, c.played);
    view.Take();
    view.TakeHints();
    const PlayState before = game->State();
    game->ShowHint();
    EXPECT_EQ(view.Take(), Log{}) << "the hint pressed nothing";
    EXPECT_EQ(game->State().Steps, before.Steps);
    EXPECT_EQ(Position(game->State()), Position(before));
    if (c.hint == 0) {
        EXPECT_EQ(view.TakeHints(), Log{});
        EXPECT_FALSE(game->State().Hinted);
        return;
    }
    EXPECT_EQ(view.TakeHints(), Log{"hint " + std::to_string(c.hint)});
    EXPECT_TRUE(game->State().Hinted);

    const std::size_t fewest = Solution(Position(before)).value().size();
    std::size_t presses = 0;
    while (game->State().CurrentNumber == 5 && presses <= CellCount) {
        game->ShowHint();
        ASSERT_TRUE(game->State().Hint);
        game->PressCell(*game->State().Hint);
        ++presses;
    }
    EXPECT_EQ(presses, fewest);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, HintTest,
    testing::Values(HintCase{"OnePress", PressMask(13), {}, 13},
                    HintCase{"TwoPressesTheEarlierFirst", PressMask(21) ^ PressMask(5), {}, 5},
                    HintCase{"FromThePlayersPosition", PressMask(13), {25}, 13},
                    HintCase{"AfterThePlayersWrongPress", PressMask(13), {1, 2}, 1},
                    HintCase{"AllLit", AllLit, {}, 1},
                    HintCase{"NoPressesClearIt", Unsolvable, {}, 0}),
    RowName);

struct PressAfterHint {
    const char* name;
    std::function<void(Game&)> press;
};

class HintGoneTest : public GameFixture, public testing::WithParamInterface<PressAfterHint> {};

TEST_P(HintGoneTest, TheNextPressTakesTheMarkAway) {
    PressAll(*game, {1});
    game->ShowHint();
    ASSERT_EQ(view.TakeHints(), Log{"hint 1"});
    GetParam().press(*game);
    EXPECT_EQ(view.TakeHints(), Log{"no hint"});
    EXPECT_FALSE(game->State().Hint);
    EXPECT_TRUE(game->State().Hinted) << "the puzzle still does not count";
}

INSTANTIATE_TEST_SUITE_P(
    Presses, HintGoneTest,
    testing::Values(PressAfterHint{"OfTheMarkedCell", [](Game& g) { g.PressCell(1); }},
                    PressAfterHint{"OfAnotherCell", [](Game& g) { g.PressCell(2); }},
                    PressAfterHint{"ByUndo", [](Game& g) { g.Undo(); }}),
    RowName);

TEST_F(GameFixture, AHintedWinStoresNoRecordAndSaysSoBeforehand) {
    EXPECT_EQ(view.tip, Fewest1);
    game->ShowHint();
    EXPECT_EQ(view.tip, std::string(Fewest1) + HintedLine);
    view.Take();
    game->PressCell(5);
    EXPECT_EQ(Boxes(view.Take()), Log{BoxEntry("Congratulations.")})
        << "no record, and no perfect note";
    EXPECT_EQ(files.Read(ProgressFileName), FreshProgress(6));
    EXPECT_EQ(view.tip, Fewest1) << "the next puzzle counts again";
}

TEST_F(GameFixture, AHintedRandomWinHasNoPerfectNote) {
    game->MakeRandomPuzzle(5);
    view.Take();
    Log boxes;
    for (int presses = 0; boxes.empty() && presses < CellCount; ++presses) {
        game->ShowHint();
        game->PressCell(game->State().Hint.value());
        boxes = Boxes(view.Take());
    }
    EXPECT_EQ(boxes, Log{BoxEntry("Congratulations.")});
    EXPECT_EQ(files.Read(ProgressFileName), FreshProgress(5));
}

struct Reset {
    const char* name;
    std::function<void(Game&)> command;
};

class HintResetTest : public GameFixture, public testing::WithParamInterface<Reset> {};

// After a restart or another puzzle, a win counts again.
TEST_P(HintResetTest, RestartOrAnotherPuzzleMakesTheWinCountAgain) {
    game->ShowHint();
    GetParam().command(*game);
    EXPECT_EQ(view.TakeHints(), (Log{"hint 5", "no hint"}));
    EXPECT_FALSE(game->State().Hinted);
    EXPECT_FALSE(game->State().Hint);
    EXPECT_EQ(view.tip.find(HintedLine), std::string::npos) << view.tip;
    const std::int16_t k = game->State().CurrentNumber;
    view.Take();
    Win(*game);
    EXPECT_EQ(Boxes(view.Take()), Log{BoxEntry("It's a new Record !", PerfectNote)});
    EXPECT_EQ(files.Read(ProgressFileName).at(static_cast<std::size_t>(k) + 1), 1);
}

INSTANTIATE_TEST_SUITE_P(Commands, HintResetTest,
                         testing::Values(Reset{"FileRestart", [](Game& g) { g.FileRestart(); }},
                                         Reset{"RestartPuzzle", [](Game& g) { g.RestartPuzzle(); }},
                                         Reset{"FileNext", [](Game& g) { g.FileNext(); }},
                                         Reset{"FilePrevious", [](Game& g) { g.FilePrevious(); }},
                                         Reset{"GoToTheSamePuzzle", [](Game& g) { g.FileGoTo(5); }},
                                         Reset{"RandomThenBack",
                                               [](Game& g) {
                                                   g.MakeRandomPuzzle(5);
                                                   g.FileRestart();
                                               }}),
                         RowName);

struct FewestCase {
    const char* name;
    BoardBits start;
    std::uint8_t best;
    const char* tip;
};

class FewestTest : public GameFixture, public testing::WithParamInterface<FewestCase> {};

TEST_P(FewestTest, TheStepsTipTellsTheFewestPressesOfThePuzzle) {
    const FewestCase& c = GetParam();
    PuzzleFiveIs(files, c.start);
    StartAt(5, c.best);
    EXPECT_EQ(view.tip, c.tip);
    PressAll(*game, {1, 2});
    game->FileRestart();
    EXPECT_EQ(view.tip, c.tip) << "the puzzle as loaded, not the board as it stands";
}

INSTANTIATE_TEST_SUITE_P(
    Puzzles, FewestTest,
    testing::Values(FewestCase{"OnePress", PressMask(5), 10, Fewest1},
                    FewestCase{"SevenPresses",
                               PressMask(1) ^ PressMask(3) ^ PressMask(9) ^ PressMask(13) ^
                                   PressMask(17) ^ PressMask(21) ^ PressMask(25),
                               10, "Your/Best Steps \u2014 fewest possible: 7"},
                    FewestCase{"BestEqualToTheFewest", PressMask(5), 1, Fewest1},
                    FewestCase{"BestBelowTheFewest", PressMask(5) ^ PressMask(13), 1,
                               "Your/Best Steps \u2014 fewest possible: 2\nThe best stored is "
                               "below that: the progress file is damaged."},
                    FewestCase{"NoPressesClearIt", Unsolvable, 10,
                               "Your/Best Steps \u2014 no presses solve this puzzle"}),
    RowName);

// The random puzzle's walk may undo itself; the tip counts what is left.
TEST_F(GameFixture, RandomPuzzlesTellTheirOwnFewestPresses) {
    for (std::uint8_t level : {5, 10, 20, 50}) {
        game->MakeRandomPuzzle(level);
        const std::size_t fewest = Solution(game->State().BoardBits).value().size();
        EXPECT_LE(fewest, level);
        EXPECT_EQ(view.tip, "Your/Best Steps \u2014 fewest possible: " + std::to_string(fewest));
    }
}

struct GoToCase {
    const char* name;
    std::int16_t number;
};

class GoToTest : public GameFixture, public testing::WithParamInterface<GoToCase> {};

TEST_P(GoToTest, LoadsThePuzzleAsNextDoesWritingItsNumberAndReadingItsBest) {
    const std::int16_t k = GetParam().number;
    Bytes progress = FreshProgress(5);
    progress.at(static_cast<std::size_t>(k) + 1) = 77;
    files.Write(ProgressFileName, progress);
    game->FileGoTo(k);
    std::string problem = "No." + std::string(k < 1000 ? k < 10 ? "000" : "0" : "");
    problem += std::to_string(k);
    EXPECT_EQ(view.Take(), ShownLog(problem, "Step 000/077", OnePressPuzzle(k)));
    EXPECT_EQ(game->State().CurrentNumber, k);
    SetNumber(progress, k);
    EXPECT_EQ(files.Read(ProgressFileName), progress);
}

INSTANTIATE_TEST_SUITE_P(Numbers, GoToTest,
                         testing::Values(GoToCase{"First", 1}, GoToCase{"Middle", 1500},
                                         GoToCase{"Last", 2000}, GoToCase{"FromRandom", 7}),
                         RowName);

TEST_F(GameFixture, GoToFromRandomPlayLoadsTheNumberedPuzzle) {
    game->MakeRandomPuzzle(10);
    game->FileGoTo(1500);
    EXPECT_FALSE(game->State().RandomMode);
    EXPECT_EQ(game->State().CurrentNumber, 1500);
    EXPECT_EQ(files.Read(ProgressFileName), FreshProgress(1500));
}

TEST_F(GameFixture, GoToANumberOutsideTheLibraryChangesNothing) {
    PressAll(*game, {1});
    view.Take();
    const PlayState before = game->State();
    for (std::int16_t k : {0, -1, 2001, 32767})
        EXPECT_THROW(game->FileGoTo(k), std::invalid_argument) << k;
    EXPECT_EQ(view.Take(), Log{});
    EXPECT_EQ(game->State(), before);
    EXPECT_EQ(files.Read(ProgressFileName), FreshProgress(5));
}

// Undo: 'u', Redo: 'r', a press of the player's own: its cell.
struct UndoCase {
    const char* name;
    std::vector<int> commands;
    std::vector<CellNumber> standing; // the presses the board shows, from the start
    std::uint16_t steps;
    bool undo, redo; // enabled after
};

class UndoTest : public GameFixture, public testing::WithParamInterface<UndoCase> {};

TEST_P(UndoTest, UndoAndRedoPressAgainAndCountAsPresses) {
    const UndoCase& c = GetParam();
    for (int command : c.commands) {
        if (command == 'u')
            game->Undo();
        else if (command == 'r')
            game->Redo();
        else
            game->PressCell(static_cast<CellNumber>(command));
    }
    BoardBits board = OnePressPuzzle(5);
    for (CellNumber n : c.standing)
        board ^= PressMask(n);
    EXPECT_EQ(Position(game->State()), board);
    EXPECT_EQ(game->State().Steps, c.steps);
    EXPECT_EQ(game->UndoEnabled(), c.undo);
    EXPECT_EQ(game->RedoEnabled(), c.redo);
    EXPECT_EQ(files.Read(ProgressFileName), FreshProgress(5));
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, UndoTest,
    testing::Values(
        UndoCase{"NothingToUndoOrRedo", {'u', 'r'}, {}, 0, false, false},
        UndoCase{"OnePressUndone", {1, 'u'}, {}, 2, false, true},
        UndoCase{"WalksBackToTheStart", {1, 2, 3, 'u', 'u', 'u', 'u'}, {}, 6, false, true},
        UndoCase{"WalksBackInOrder", {1, 2, 3, 'u', 'u'}, {1}, 5, true, true},
        UndoCase{"RedoWalksForwardAgain",
                 {1, 2, 3, 'u', 'u', 'u', 'r', 'r', 'r', 'r'},
                 {1, 2, 3},
                 9,
                 true,
                 false},
        UndoCase{"ANewPressEndsRedo", {1, 2, 'u', 3, 'r'}, {1, 3}, 4, true, false},
        UndoCase{"UndoAfterANewPressTakesItBack", {1, 2, 'u', 3, 'u', 'u'}, {}, 6, false, true},
        UndoCase{"ARepeatedPressIsTwoToUndo", {1, 1, 'u'}, {1}, 3, true, true}),
    RowName);

struct UndoReset {
    const char* name;
    std::function<void(Game&)> command;
};

class UndoResetTest : public GameFixture, public testing::WithParamInterface<UndoReset> {};

TEST_P(UndoResetTest, UndoReachesNoFurtherBackThanTheLoadOrRestart) {
    PressAll(*game, {1, 2});
    game->Undo();
    GetParam().command(*game);
    const PlayState loaded = game->State();
    EXPECT_FALSE(game->UndoEnabled());
    EXPECT_FALSE(game->RedoEnabled());
    game->Undo();
    game->Redo();
    EXPECT_EQ(game->State(), loaded);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, UndoResetTest,
    testing::Values(UndoReset{"FileRestart", [](Game& g) { g.FileRestart(); }},
                    UndoReset{"RestartPuzzle", [](Game& g) { g.RestartPuzzle(); }},
                    UndoReset{"FileNext", [](Game& g) { g.FileNext(); }},
                    UndoReset{"GoTo", [](Game& g) { g.FileGoTo(1500); }},
                    UndoReset{"RandomPuzzle", [](Game& g) { g.MakeRandomPuzzle(10); }}),
    RowName);

// On a puzzle that starts dark, undoing the first press clears the board: a
// win like any other, with its record.
TEST_F(GameFixture, AWinByUndoIsAWin) {
    PuzzleFiveIs(files, 0);
    StartAt(5);
    game->PressCell(7);
    view.Take();
    game->Undo();
    const Log log = view.Take();
    EXPECT_EQ(log.at(5), StepsEntry("Step 002/010"));
    EXPECT_EQ(log.at(6), BoxEntry("It's a new Record !"));
    Bytes progress = FreshProgress(6);
    progress[6] = 2;
    EXPECT_EQ(files.Read(ProgressFileName), progress);
}

// The oldest presses make room: after 1001, 1000 can be undone.
TEST_F(GameFixture, UndoKeepsTheLastThousandPresses) {
    game->PressCell(1);
    for (int i = 0; i < Game::HistoryLimit; ++i)
        game->PressCell(2);
    int undone = 0;
    while (game->UndoEnabled()) {
        game->Undo();
        ++undone;
    }
    EXPECT_EQ(undone, Game::HistoryLimit);
    EXPECT_EQ(Position(game->State()), OnePressPuzzle(5) ^ PressMask(1));
}

TEST_F(GameFixture, UndoAndRedoOnAnUnsolvedBoardTouchNoFile) {
    PressAll(*game, {1, 2});
    files.Remove(PuzzleLibraryName);
    files.Remove(ProgressFileName);
    game->Undo();
    game->Undo();
    game->Redo();
    EXPECT_EQ(game->State().Steps, 5);
}

} // namespace
} // namespace vorlo::test
