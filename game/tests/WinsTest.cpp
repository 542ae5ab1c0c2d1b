// Numbered wins in the map's figures and the wins file: what each kind of
// win makes of its puzzle and when it reaches the disk, the wins of a player
// from before the wins file, and a wins file missing, damaged, in the way or
// failing, none of which ever stops the start or a win.

#include "game/tests/GameTestSupport.h"
#include "model/PuzzleFiles.h"
#include "model/WinsFile.h"
#include "tests/support/RowName.h"
#include "tests/support/StatesText.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace vorlo::test {
namespace {

namespace fs = std::filesystem;

class WinsTest : public GameFixture {
protected:
    std::string Figures() { return StatesText(game->Map().States()); }
    std::string OnDisk() const { return StatesText(ReadWinsFile(files.Dir()).states); }
    std::string WinsPath() const { return files.Path(WinsFileName); }
};

struct WinCase {
    const char* name;
    int pairs; // idle presses twice before the solution
    bool hint;
    const char* state;
    std::uint8_t best; // stored afterwards for puzzle 5, fresh 10
};

class WinKindTest : public WinsTest, public testing::WithParamInterface<WinCase> {};

// Puzzle 5 of the one-press library takes one press at the fewest. The wins
// file holds the win while the box is open, so that a kill then keeps it.
TEST_P(WinKindTest, MakesItsPuzzleSolvedOrPerfectOnDiskBeforeTheBox) {
    const WinCase& c = GetParam();
    std::string whileOpen;
    view.whileBoxOpen = [&] { whileOpen = OnDisk(); };
    if (c.hint)
        game->ShowHint();
    Win(*game, c.pairs);
    EXPECT_EQ(whileOpen, c.state);
    EXPECT_EQ(Figures(), c.state);
    EXPECT_EQ(OnDisk(), c.state);
    EXPECT_EQ(game->Map().SolvedCount(), 1);
    EXPECT_EQ(game->Map().PerfectCount(), std::string(c.state).ends_with("perfect") ? 1 : 0);
    EXPECT_EQ(game->Map().At(5).Best, c.best);
    EXPECT_EQ(files.Read(ProgressFileName).at(6), c.best);
    EXPECT_EQ(game->State().CurrentNumber, 6);
}

INSTANTIATE_TEST_SUITE_P(
    Wins, WinKindTest,
    testing::Values(WinCase{"InTheFewestPresses", 0, false, "5 perfect", 1},
                    WinCase{"AboveTheFewestWithARecord", 1, false, "5 solved", 3},
                    WinCase{"OverTheBestWithoutARecord", 5, false, "5 solved", 10},
                    WinCase{"InTheFewestAfterAHint", 0, true, "5 solved", 10}),
    RowName);

// Only a win that raises the state writes: the state rises at most twice.
TEST_F(WinsTest, ABetterWinRaisesTheStateAndAWorseOneWritesNothing) {
    Win(*game, 1);
    game->FileGoTo(5);
    Win(*game);
    EXPECT_EQ(OnDisk(), "5 perfect");
    files.Remove(WinsFileName);
    game->FileGoTo(5);
    Win(*game, 1);
    EXPECT_EQ(Figures(), "5 perfect");
    EXPECT_FALSE(files.Exists(WinsFileName)) << "a win that raised nothing wrote";
}

// The progress file starts afresh here: only the wins file keeps the wins.
TEST_F(WinsTest, WinsOutliveTheGameThatMadeThem) {
    Win(*game, 5);
    Win(*game);
    StartAt(9);
    EXPECT_EQ(Figures(), "5 solved, 6 perfect");
    EXPECT_EQ(game->TakeNotice(), "");
}

// A player's records from before the wins file: a best below the fresh one
// is a win, at the fewest a perfect one; a byte no win leaves is none. The
// start writes no wins file for them: the progress file keeps them already.
TEST_F(WinsTest, RecordsFromBeforeTheWinsFileCount) {
    Bytes progress = FreshProgress(5);
    progress[7 + 1] = 1;
    progress[8 + 1] = 4;
    progress[9 + 1] = 0;
    progress[2000 + 1] = 204;
    files.Write(ProgressFileName, progress);
    game.emplace(view, SourcesFor(files));
    game->FormCreate();
    EXPECT_EQ(Figures(), "7 perfect, 8 solved, 2000 solved");
    EXPECT_EQ(game->Map().At(7), (PuzzleFigures{PuzzleState::Perfect, 1, 1}));
    EXPECT_EQ(game->Map().At(9), (PuzzleFigures{PuzzleState::NotSolved, 0, 1}));
    EXPECT_FALSE(files.Exists(WinsFileName));
    EXPECT_EQ(game->TakeNotice(), "");
}

struct Damage {
    const char* name;
    void (*place)(const DataFiles&); // in place of the wins file, which holds "3 solved"
    const char* notice;              // after the file's path
    bool rewritten;
};

void BreakTheChecksum(const DataFiles& files) {
    Bytes bytes = files.Read(WinsFileName);
    bytes.back() ^= 1;
    files.Write(WinsFileName, bytes);
}

void LinkElsewhere(const DataFiles& files) {
    fs::rename(files.Path(WinsFileName), files.Path("elsewhere"));
    fs::create_symlink("elsewhere", files.Path(WinsFileName));
}

class DamagedWinsTest : public WinsTest, public testing::WithParamInterface<Damage> {};

// Rebuilt from the progress file, said once in a line for standard error and
// written back at once; the start goes on as ever. What a damaged file held
// is not trusted: the records are all that is left of it.
TEST_P(DamagedWinsTest, IsRebuiltFromTheProgressFileAndSaidOnce) {
    PuzzleStates states{};
    states[3] = PuzzleState::Solved;
    WriteWinsFile(files.Dir(), states);
    GetParam().place(files);
    const Bytes elsewhere = files.Read("elsewhere");
    StartAt(5, 4);
    EXPECT_EQ(game->TakeNotice(), "vorlo: " + WinsPath() + ' ' + GetParam().notice);
    EXPECT_EQ(game->TakeNotice(), "");
    EXPECT_EQ(Figures(), "5 solved");
    EXPECT_EQ(game->State().CurrentNumber, 5);
    if (GetParam().rewritten) {
        EXPECT_EQ(ReadWinsFile(files.Dir()).kind, WinsFound::Kind::Whole);
        EXPECT_EQ(OnDisk(), "5 solved");
    }
    EXPECT_EQ(files.Read("elsewhere"), elsewhere) << "the target of a link was written";
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedWinsTest,
    testing::Values(Damage{"FailingItsChecksum", BreakTheChecksum,
                           "fails its checksum; rebuilt from vorlo.usr", true},
                    Damage{"ASymbolicLink", LinkElsewhere,
                           "is a symbolic link, which is not followed; rebuilt from vorlo.usr",
                           true}),
    RowName);

TEST_F(WinsTest, AMissingWinsFileIsNoFailureAndNoNotice) {
    EXPECT_FALSE(files.Exists(WinsFileName));
    EXPECT_EQ(game->TakeNotice(), "");
    EXPECT_EQ(Figures(), "none");
    Win(*game);
    EXPECT_EQ(OnDisk(), "5 perfect");
}

// A wins file that cannot be written never keeps the player from going on:
// the box and the next puzzle come, then the failure; the figures keep the
// win, and the next write that can go through keeps every win since.
TEST_F(WinsTest, AFailedWriteComesAfterTheBoxAndTheNextPuzzle) {
    fs::create_directory(WinsPath());
    files.Write("vorlo.wins/keep", {1});
    StartAt(5);
    EXPECT_EQ(game->TakeNotice(), "vorlo: " + WinsPath() +
                                      " is not a regular file; rebuilt from vorlo.usr, but not "
                                      "written back (I/O error 5)");
    EXPECT_EQ(ErrorCodeOf([&] { Win(*game); }), InOutCode::AccessDenied);
    const Log log = view.Take();
    const auto box =
        std::find(log.begin(), log.end(), BoxEntry("It's a new Record !", PerfectNote));
    ASSERT_NE(box, log.end());
    EXPECT_NE(std::find(box, log.end(), "problem No.0006"), log.end());
    EXPECT_EQ(game->State().CurrentNumber, 6);
    EXPECT_EQ(Figures(), "5 perfect");

    fs::remove_all(WinsPath());
    Win(*game, 5);
    EXPECT_EQ(OnDisk(), "5 perfect, 6 solved");
}

// The figures need the whole library; where it is cut short, the start and
// the win go on as ever, and the win says so after the next puzzle.
TEST_F(WinsTest, FiguresThatCannotBeReadNeverStopTheStartOrAWin) {
    files.Truncate(PuzzleLibraryName, 4 * 10);
    StartAt(5);
    EXPECT_EQ(game->State().CurrentNumber, 5);
    EXPECT_EQ(ErrorCodeOf([&] { game->Map(); }), InOutCode::PastTheEnd);
    EXPECT_EQ(ErrorCodeOf([&] { Win(*game); }), InOutCode::PastTheEnd);
    EXPECT_EQ(game->State().CurrentNumber, 6);
    EXPECT_FALSE(files.Exists(WinsFileName));
}

// Before any puzzle is loaded the board is no puzzle's: its win counts for
// none, not for the number that failed to load nor for the next.
TEST_F(WinsTest, AWinBeforeAnyPuzzleIsLoadedIsNobodys) {
    files.Write(ProgressFileName, FreshProgress(0));
    game.emplace(view, SourcesFor(files));
    EXPECT_NE(ErrorCodeOf([&] { game->FormCreate(); }), NoError);
    PressAll(*game, {1, 1});
    EXPECT_EQ(game->State().CurrentNumber, 1);
    EXPECT_EQ(Figures(), "none");
    EXPECT_FALSE(files.Exists(WinsFileName));
}

} // namespace
} // namespace vorlo::test
