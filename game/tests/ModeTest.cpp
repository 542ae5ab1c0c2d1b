#include "game/tests/GameTestSupport.h"
#include "model/PuzzleFiles.h"
#include "tests/support/RowName.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>

namespace vorlo::test {
namespace {

// One row of the modes table: from a numbered puzzle (5) or from a level-10
// random puzzle played after it, one event, and where it leads. Events that
// must touch no file run with both files removed.
struct Transition {
    const char* name;
    bool fromRandom;
    void (*event)(Game&);
    bool touchesFiles;
    bool toRandom;
    std::int16_t toNumber;
    const char* problem; // nullptr: the problem label is not rewritten
    const char* steps;
    const char* box; // nullptr: no box
};

void Solve(Game& game) {
    Win(game);
}
void Next(Game& game) {
    game.FileNext();
}
void Previous(Game& game) {
    game.FilePrevious();
}
void FileRestart(Game& game) {
    game.FileRestart();
}
// Random > Restart and the problem label's double click.
void Restart(Game& game) {
    game.RestartPuzzle();
}
void Level20(Game& game) {
    game.MakeRandomPuzzle(20);
}
void Level5(Game& game) {
    game.MakeRandomPuzzle(5);
}

class ModeTest : public GameFixture, public testing::WithParamInterface<Transition> {};

TEST_P(ModeTest, EventLeadsToItsModeAndPuzzle) {
    const Transition& t = GetParam();
    if (t.fromRandom)
        game->MakeRandomPuzzle(10);
    game->PressCell(1);
    const PlayState before = game->State();
    if (!t.touchesFiles) {
        files.Remove(PuzzleLibraryName);
        files.Remove(ProgressFileName);
    }
    view.Take();
    t.event(*game);

    const PlayState& after = game->State();
    EXPECT_EQ(after.RandomMode, t.toRandom);
    EXPECT_EQ(game->RandomRestartEnabled(), t.toRandom);
    EXPECT_EQ(after.CurrentNumber, t.toNumber);
    EXPECT_EQ(after.Steps, 0);
    if (!t.toRandom) {
        EXPECT_EQ(after.BoardBits, OnePressPuzzle(t.toNumber));
    }
    if (t.problem == nullptr) {
        EXPECT_EQ(after.BoardBits, before.BoardBits);
    }

    const Log log = view.Take();
    Log shown =
        t.problem ? ShownLog(t.problem, t.steps, after.BoardBits) : BoardLog(after.BoardBits);
    if (!t.problem)
        shown.insert(shown.begin(), StepsEntry(t.steps));
    ASSERT_GE(log.size(), shown.size());
    EXPECT_EQ(Log(log.end() - static_cast<std::ptrdiff_t>(shown.size()), log.end()), shown);
    Log boxes;
    std::copy_if(log.begin(), log.end(), std::back_inserter(boxes),
                 [](const std::string& entry) { return entry.starts_with("box "); });
    EXPECT_EQ(boxes, t.box ? Log{BoxEntry(t.box)} : Log{});
    if (t.touchesFiles) {
        const Bytes progress = files.Read(ProgressFileName);
        EXPECT_EQ(Bytes(progress.begin(), progress.begin() + 2),
                  (Bytes{static_cast<std::uint8_t>(t.toNumber), 0}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Events, ModeTest,
    testing::Values(
        Transition{"NumberedWin", false, Solve, true, false, 6, "No.0006", "Step 000/015",
                   "It's a new Record !"},
        Transition{"NumberedNext", false, Next, true, false, 6, "No.0006", "Step 000/015", nullptr},
        Transition{"NumberedPrevious", false, Previous, true, false, 4, "No.0004", "Step 000/010",
                   nullptr},
        Transition{"NumberedFileRestart", false, FileRestart, false, false, 5, nullptr,
                   "Step 000/010", nullptr},
        Transition{"NumberedRestart", false, Restart, false, false, 5, nullptr, "Step 000/010",
                   nullptr},
        Transition{"NumberedLevel", false, Level20, false, true, 5, "Random20", "Step 000/020",
                   nullptr},
        Transition{"RandomWin", true, Solve, false, true, 5, "Random10", "Step 000/010",
                   "Congratulations."},
        Transition{"RandomRestart", true, Restart, false, true, 5, nullptr, "Step 000/010",
                   nullptr},
        Transition{"RandomFileRestart", true, FileRestart, true, false, 5, "No.0005",
                   "Step 000/010", nullptr},
        Transition{"RandomNext", true, Next, true, false, 6, "No.0006", "Step 000/015", nullptr},
        Transition{"RandomPrevious", true, Previous, true, false, 4, "No.0004", "Step 000/010",
                   nullptr},
        Transition{"RandomLevel", true, Level5, false, true, 5, "Random5", "Step 000/005",
                   nullptr}),
    RowName);

} // namespace
} // namespace vorlo::test
