#include "game/tests/GameTestSupport.h"
#include "model/InOutError.h"
#include "model/PuzzleFiles.h"
#include "tests/support/RowName.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace vorlo::test {
namespace {

// Five draws of 0 from here: the level-5 walk presses cells 2, 3, 4, 5, 6.
constexpr std::uint32_t FiveZeroDrawsSeed = 2764856;

TEST(StartUpTest, ResumesTheSavedPuzzleAndChangesNoByte) {
    DataFiles files(1);
    RecordingView view;
    Game game(view, SourcesFor(files));
    game.FormCreate();
    EXPECT_EQ(view.Take(), ShownLog("No.0001", "Step 000/010", OnePressPuzzle(1)));
    EXPECT_EQ(game.LibraryDir(), files.Dir());
    EXPECT_EQ(game.ProgressDir(), files.Dir());
    EXPECT_EQ(game.State().CurrentNumber, 1);
    EXPECT_EQ(game.State().BestText, "010");
    EXPECT_FALSE(game.State().RandomMode);
    EXPECT_EQ(files.Read(ProgressFileName), FreshProgress(1));
    EXPECT_EQ(files.Read(PuzzleLibraryName), LibraryOf(OnePressPuzzle));
}

void WriteNumber(const DataFiles& files, std::uint8_t low, std::uint8_t high) {
    Bytes progress = files.Read(ProgressFileName);
    progress[0] = low;
    progress[1] = high;
    files.Write(ProgressFileName, progress);
}

struct StartFailure {
    const char* name;
    void (*fault)(const DataFiles&);
    int code;
    std::int16_t number; // CurrentNumber afterwards
};

class StartFailureTest : public testing::TestWithParam<StartFailure> {};

// A failed start shows nothing, keeps the number that was read, changes no
// other play state and leaves both files byte for byte as they were.
TEST_P(StartFailureTest, ReportsTheFailedStepAndKeepsTheNumberRead) {
    DataFiles files(5);
    GetParam().fault(files);
    const Bytes library = files.Read(PuzzleLibraryName);
    const Bytes progress = files.Read(ProgressFileName);
    RecordingView view;
    Game game(view, SourcesFor(files));

    EXPECT_EQ(ErrorCodeOf([&] { game.FormCreate(); }), GetParam().code);
    PlayState expected;
    expected.CurrentNumber = GetParam().number;
    EXPECT_EQ(game.State(), expected);
    EXPECT_EQ(view.Take(), Log{});
    EXPECT_EQ(files.Read(PuzzleLibraryName), library);
    EXPECT_EQ(files.Read(ProgressFileName), progress);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartFailureTest,
    testing::Values(
        StartFailure{"ProgressMissing", [](const DataFiles& f) { f.Remove(ProgressFileName); },
                     InOutCode::FileNotFound, 0},
        StartFailure{"ProgressIsADirectory",
                     [](const DataFiles& f) {
                         f.Remove(ProgressFileName);
                         std::filesystem::create_directory(f.Path(ProgressFileName));
                     },
                     InOutCode::AccessDenied, 0},
        StartFailure{"ProgressEmpty", [](const DataFiles& f) { f.Write(ProgressFileName, {}); },
                     InOutCode::ReadBeyondEnd, 0},
        StartFailure{"ProgressOneByte", [](const DataFiles& f) { f.Write(ProgressFileName, {7}); },
                     InOutCode::ReadBeyondEnd, 7},
        StartFailure{"ProgressTooShortForTheBest",
                     [](const DataFiles& f) { f.Truncate(ProgressFileName, 6); },
                     InOutCode::ReadBeyondEnd, 5},
        StartFailure{"LibraryMissing", [](const DataFiles& f) { f.Remove(PuzzleLibraryName); },
                     InOutCode::FileNotFound, 5},
        StartFailure{"LibraryTooShort",
                     [](const DataFiles& f) { f.Truncate(PuzzleLibraryName, 16); },
                     InOutCode::ReadBeyondEnd, 5},
        StartFailure{"LibraryEndsInsideTheRecord",
                     [](const DataFiles& f) { f.Truncate(PuzzleLibraryName, 18); },
                     InOutCode::ReadBeyondEnd, 5},
        StartFailure{"SavedNumberZero", [](const DataFiles& f) { WriteNumber(f, 0, 0); },
                     InOutCode::NegativeSeek, 0},
        StartFailure{"SavedNumber2001", [](const DataFiles& f) { WriteNumber(f, 0xD1, 0x07); },
                     InOutCode::ReadBeyondEnd, 2001},
        StartFailure{"SavedNumberNegative", [](const DataFiles& f) { WriteNumber(f, 0x05, 0x80); },
                     InOutCode::NegativeSeek, -32763}),
    RowName);

TEST(StartUpTest, AfterAFailedStartPressesWorkAndAWinLoadsTheNextPuzzle) {
    DataFiles files(5);
    files.Remove(PuzzleLibraryName);
    RecordingView view;
    Game game(view, SourcesFor(files));
    EXPECT_EQ(ErrorCodeOf([&] { game.FormCreate(); }), InOutCode::FileNotFound);
    files.Write(PuzzleLibraryName, LibraryOf(OnePressPuzzle));

    game.PressCell(1);
    EXPECT_EQ(view.Take(), (Log{GlyphEntry(1, true), GlyphEntry(2, true), GlyphEntry(6, true),
                                StepsEntry("Step 001/")}));
    game.PressCell(1);
    const Log won = view.Take();
    EXPECT_EQ(Log(won.begin() + 3, won.begin() + 5),
              (Log{StepsEntry("Step 002/"), BoxEntry("Congratulations.")}));
    EXPECT_EQ(Log(won.begin() + 5, won.end()),
              ShownLog("No.0006", "Step 000/015", OnePressPuzzle(6)));
    EXPECT_EQ(files.Read(ProgressFileName), FreshProgress(6));
}

TEST(StartUpTest, WithoutProgressFileRandomPlayWorksAndNextTriesPuzzle1Again) {
    DataFiles files(5);
    files.Remove(ProgressFileName);
    RecordingView view;
    Game game(view, SourcesFor(files, FiveZeroDrawsSeed));
    EXPECT_EQ(ErrorCodeOf([&] { game.FormCreate(); }), InOutCode::FileNotFound);

    EXPECT_EQ(ErrorCodeOf([&] { game.FileNext(); }), InOutCode::FileNotFound);
    EXPECT_EQ(game.State().CurrentNumber, 0);
    EXPECT_FALSE(files.Exists(ProgressFileName));

    game.MakeRandomPuzzle(5);
    const BoardBits walk =
        CellBit(3) | CellBit(4) | CellBit(6) | CellBit(8) | CellBit(9) | CellBit(10) | CellBit(11);
    EXPECT_EQ(view.Take(), ShownLog("Random5", "Step 000/005", walk));

    files.Write(ProgressFileName, FreshProgress(5));
    game.FileNext();
    EXPECT_EQ(game.State().CurrentNumber, 1);
    EXPECT_EQ(view.Take().front(), "problem No.0001");
}

} // namespace
} // namespace vorlo::test
