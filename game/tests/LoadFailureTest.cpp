#include "game/tests/GameTestSupport.h"
#include "model/InOutError.h"
#include "model/PuzzleFiles.h"
#include "tests/support/RowName.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vorlo::test {
namespace {

constexpr std::uint8_t NoNumber = 0xFF; // the progress file keeps its bytes 0 and 1

// A numbered load that fails leaves the play state as it was before the
// command, so that board, labels and the number a record is written for
// stay one puzzle, and the command can be given again.
struct FailedLoad {
    const char* name;
    bool fromRandom;
    void (Game::*command)();
    std::size_t progressSize; // 0: the library is missing instead
    int code;
    std::uint8_t writtenNumber; // bytes 0 and 1 as the failed load left them
    std::int16_t retriedNumber;
};

class FailedLoadTest : public GameFixture, public testing::WithParamInterface<FailedLoad> {};

TEST_P(FailedLoadTest, LeavesThePlayStateAsItWasAndCanBeRetried) {
    const FailedLoad& f = GetParam();
    if (f.fromRandom)
        game->MakeRandomPuzzle(10);
    game->PressCell(1);
    const PlayState before = game->State();
    if (f.progressSize == 0)
        files.Remove(PuzzleLibraryName);
    else
        files.Truncate(ProgressFileName, f.progressSize);
    Bytes progress = files.Read(ProgressFileName);
    if (f.writtenNumber != NoNumber)
        progress[0] = f.writtenNumber;
    view.Take();

    EXPECT_EQ(ErrorCodeOf([&] { ((*game).*f.command)(); }), f.code);
    EXPECT_EQ(game->State(), before);
    EXPECT_EQ(view.Take(), Log{});
    EXPECT_EQ(files.Read(ProgressFileName), progress);

    game->RestartPuzzle();
    Log shown = BoardLog(before.BoardBits);
    shown.insert(shown.begin(), StepsEntry("Step 000/" + before.BestText));
    EXPECT_EQ(view.Take(), shown);

    files.Write(PuzzleLibraryName, LibraryOf(OnePressPuzzle));
    files.Write(ProgressFileName, FreshProgress(5));
    ((*game).*f.command)();
    EXPECT_EQ(game->State().CurrentNumber, f.retriedNumber);
    EXPECT_FALSE(game->State().RandomMode);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FailedLoadTest,
    testing::Values(
        FailedLoad{"NextWithoutLibrary", false, &Game::FileNext, 0, 2, NoNumber, 6},
        FailedLoad{"PreviousWithoutLibrary", false, &Game::FilePrevious, 0, 2, NoNumber, 4},
        FailedLoad{"NextWithoutItsBest", false, &Game::FileNext, 7, 100, 6, 6},
        FailedLoad{"PreviousWithoutItsBest", false, &Game::FilePrevious, 5, 100, 4, 4},
        FailedLoad{"FileRestartFromRandomWithoutLibrary", true, &Game::FileRestart, 0, 2, NoNumber,
                   5},
        FailedLoad{"FileRestartFromRandomWithoutItsBest", true, &Game::FileRestart, 6, 100, 5, 5}),
    RowName);

// A saved number outside 1 ... 2000 fails the load at start-up and stays
// current. Next and Previous then go to the nearest puzzle and a win to the
// first, so no command tries the same failing load again and again; the
// menus still enable Next below 2000 and Previous above 1.
struct DamagedNumber {
    const char* name;
    std::int16_t saved;
    int startCode;
    bool nextEnabled, previousEnabled;
    std::int16_t afterNext, afterPrevious;
};

class DamagedNumberTest : public testing::TestWithParam<DamagedNumber> {
protected:
    void SetUp() override {
        files.Write(ProgressFileName, FreshProgress(GetParam().saved));
        EXPECT_EQ(ErrorCodeOf([&] { game.FormCreate(); }), GetParam().startCode);
        EXPECT_EQ(game.State().CurrentNumber, GetParam().saved);
        EXPECT_EQ(game.NextEnabled(), GetParam().nextEnabled);
        EXPECT_EQ(game.PreviousEnabled(), GetParam().previousEnabled);
        view.Take();
    }

    void ExpectLoaded(std::int16_t number) {
        EXPECT_EQ(game.State().CurrentNumber, number);
        EXPECT_EQ(game.State().BoardBits, OnePressPuzzle(number));
        EXPECT_EQ(files.Read(ProgressFileName), FreshProgress(number));
    }

    DataFiles files;
    RecordingView view;
    Game game{view, SourcesFor(files)};
};

TEST_P(DamagedNumberTest, NextGoesToTheNearestPuzzle) {
    game.FileNext();
    ExpectLoaded(GetParam().afterNext);
}

TEST_P(DamagedNumberTest, PreviousGoesToTheNearestPuzzle) {
    game.FilePrevious();
    ExpectLoaded(GetParam().afterPrevious);
}

TEST_P(DamagedNumberTest, AWinGoesOnWithTheFirstPuzzle) {
    PressAll(game, {1, 1});
    const Log won = view.Take();
    EXPECT_NE(std::find(won.begin(), won.end(), BoxEntry("Congratulations.")), won.end());
    ExpectLoaded(1);
}

INSTANTIATE_TEST_SUITE_P(
    SavedNumbers, DamagedNumberTest,
    testing::Values(
        DamagedNumber{"Smallest", -32768, InOutCode::NegativeSeek, true, false, 1, 1},
        DamagedNumber{"MinusOne", -1, InOutCode::NegativeSeek, true, false, 1, 1},
        DamagedNumber{"Zero", 0, InOutCode::NegativeSeek, true, false, 1, 1},
        DamagedNumber{"OnePastTheLast", 2001, InOutCode::PastTheEnd, false, true, 2000, 2000},
        DamagedNumber{"TwoPastTheLast", 2002, InOutCode::PastTheEnd, false, true, 2000, 2000},
        DamagedNumber{"Largest", 32767, InOutCode::PastTheEnd, false, true, 2000, 2000}),
    RowName);

// After a win whose next puzzle fails to load, the solved puzzle stays: a
// later record is its own, never the next puzzle's.
TEST_F(GameFixture, FailedLoadAfterWinKeepsRecordsOnThePuzzleOnTheBoard) {
    StartAt(5, 3);
    files.Truncate(PuzzleLibraryName, 5 * 4);
    EXPECT_EQ(ErrorCodeOf([&] { Win(*game, 1); }), 100);
    EXPECT_EQ(game->State().CurrentNumber, 5);
    const Log won = view.Take();
    EXPECT_EQ(won.back(), BoxEntry("Congratulations."));

    game->RestartPuzzle();
    EXPECT_EQ(view.Take().front(), StepsEntry("Step 000/003"));
    EXPECT_EQ(ErrorCodeOf([&] { Win(*game); }), 100);
    const Log record = view.Take();
    EXPECT_EQ(Log(record.end() - 2, record.end()),
              (Log{BoxEntry("It's a new Record !", PerfectNote), StepsEntry("Step 001/001")}));

    Bytes progress = FreshProgress(5);
    progress[6] = 1;
    EXPECT_EQ(files.Read(ProgressFileName), progress);
}

TEST_F(GameFixture, RecordStaysTheBestToBeatWhenTheNextPuzzleFailsToLoad) {
    files.Truncate(PuzzleLibraryName, 5 * 4);
    EXPECT_EQ(ErrorCodeOf([&] { Win(*game); }), 100);
    const Log won = view.Take();
    EXPECT_EQ(Log(won.end() - 3, won.end()),
              (Log{StepsEntry("Step 001/010"), BoxEntry("It's a new Record !", PerfectNote),
                   StepsEntry("Step 001/001")}))
        << "the label shows the new best as soon as the box is closed";
    game->RestartPuzzle();
    EXPECT_EQ(view.Take().front(), StepsEntry("Step 000/001"));
    EXPECT_EQ(ErrorCodeOf([&] { Win(*game, 1); }), 100);
    EXPECT_EQ(view.Take().back(), BoxEntry("Congratulations."));
    EXPECT_EQ(files.Read(ProgressFileName).at(6), 1);
}

TEST_F(GameFixture, FailedRecordWriteLeavesTheSolvedBoardToPlayOn) {
    files.Remove(ProgressFileName);
    EXPECT_EQ(ErrorCodeOf([&] { Win(*game); }), InOutCode::FileNotFound);
    EXPECT_EQ(view.Take(), (Log{GlyphEntry(4, false), GlyphEntry(5, false), GlyphEntry(10, false),
                                StepsEntry("Step 001/010")}));
    EXPECT_EQ(game->State().CurrentNumber, 5);
    EXPECT_EQ(Position(game->State()), 0u);
    game->PressCell(1);
    EXPECT_EQ(view.Take().back(), StepsEntry("Step 002/010"));
}

} // namespace
} // namespace vorlo::test
