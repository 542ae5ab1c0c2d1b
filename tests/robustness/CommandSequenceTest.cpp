// Random command sequences through the game (numbered and random play, wins,
// restarts, navigation, from a saved number in range or damaged), with the
// data files faulted and healed between commands. After every command the board is the start
// position with the presses since the last load or restart applied, Steps is at most 1000, and the
// progress file has only taken the number being loaded and new records of the puzzle on the board.

#include "model/PuzzleFiles.h"
#include "tests/support/DataImage.h"
#include "tests/support/DataPair.h"
#include "tests/support/PlayOracle.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace vorlo::test {
namespace {

constexpr int SequencesPerSeed = 25;
constexpr int CommandsPerSequence = 150;

class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}

    // The engine's own numbers, so that a seed gives the same sequence everywhere.
    int Below(std::size_t n) { return static_cast<int>(engine_() % n); }
    bool OneIn(int n) { return Below(static_cast<std::size_t>(n)) == 0; }
    CellNumber Cell() { return static_cast<CellNumber>(Below(CellCount) + 1); }

private:
    std::mt19937 engine_;
};

// Every puzzle a few presses from the all-dark board, so that each can be won.
Bytes Library(Dice& dice) {
    return LibraryOf([&dice](int) {
        BoardBits board = 0;
        for (int presses = 1 + dice.Below(6); presses > 0; --presses)
            board ^= PressMask(dice.Cell());
        return board;
    });
}

// Bests low enough that some wins beat them and others do not.
Bytes Progress(Dice& dice, std::int16_t number) {
    Bytes bytes(ProgressFileSize);
    SetNumber(bytes, number);
    for (int k = 1; k <= PuzzleCount; ++k)
        bytes[k + 1] = static_cast<std::uint8_t>(dice.Below(21));
    return bytes;
}

// The data files of one sequence. What the game writes into the progress
// file is followed, so that a healed file holds what the game last stored.
class FaultyFiles {
public:
    FaultyFiles(Dice& dice, std::int16_t number)
        : library_(Library(dice)), progress_(Progress(dice, number)) {
        Heal();
    }

    const ScratchDir& Scratch() const { return scratch_; }
    const std::string& Dir() const { return scratch_.Dir(); }
    DirectoryWatch& Watch() { return watch_; }

    void Fault(Dice& dice) {
        Follow();
        const bool library = dice.OneIn(2);
        const std::string path = scratch_.Path(library ? PuzzleLibraryName : ProgressFileName);
        const Bytes& whole = library ? library_ : progress_;
        switch (dice.Below(4)) {
        case 0:
            PlaceImage(path, {});
            break;
        case 1:
            PlaceImage(path, {FileKind::Other, {}});
            break;
        case 2:
            PlaceImage(path,
                       RegularFile(Bytes(whole.begin(), whole.begin() + dice.Below(whole.size()))));
            break;
        default: {
            Bytes longer = whole;
            longer.resize(whole.size() + 1 + dice.Below(8), 0xEE);
            PlaceImage(path, RegularFile(longer));
        }
        }
    }

    void Heal() {
        Follow();
        PlaceImage(scratch_.Path(PuzzleLibraryName), RegularFile(library_));
        PlaceImage(scratch_.Path(ProgressFileName), RegularFile(progress_));
    }

private:
    void Follow() {
        const FileImage now = ReadImage(scratch_.Path(ProgressFileName));
        for (std::size_t i = 0; i < now.bytes.size() && i < progress_.size(); ++i)
            progress_[i] = now.bytes[i];
    }

    ScratchDir scratch_{"vorlo-sequence"};
    DirectoryWatch watch_{scratch_.Dir()};
    Bytes library_;
    Bytes progress_;
};

// Presses an idle cell twice pairs times, then clears the board.
std::string Solve(Game& game, PlayOracle& oracle, Dice& dice, int pairs) {
    const CellNumber idle = dice.Cell();
    std::string fault;
    for (int i = 0; i < 2 * pairs && fault.empty(); ++i)
        fault = oracle.Run(Command::Press, idle);
    if (fault.empty() && IsSolved(Position(game.State())))
        fault = oracle.Run(Command::Press, idle);
    const auto solution = Solution(Position(game.State()));
    if (!solution)
        return "a board that cannot be cleared";
    for (std::size_t i = 0; i < solution->size() && fault.empty(); ++i)
        fault = oracle.Run(Command::Press, (*solution)[i]);
    return fault;
}

std::string Play(Game& game, PlayOracle& oracle, Dice& dice) {
    // Now and then one of the player's aids, a Go to among them.
    if (dice.OneIn(8)) {
        const Command aids[] = {Command::Undo, Command::Redo, Command::Hint, Command::GoTo};
        const Command aid = aids[dice.Below(4)];
        return oracle.Run(aid, aid == Command::GoTo ? 1 + dice.Below(PuzzleCount) : 0);
    }
    const int roll = dice.Below(100);
    if (roll < 35)
        return oracle.Run(Command::Press, dice.Cell());
    if (roll < 60)
        return Solve(game, oracle, dice, 0);
    if (roll < 66)
        // Now and then past the step limit.
        return Solve(game, oracle, dice, dice.OneIn(25) ? 501 : 1 + dice.Below(10));
    const Command levels[] = {Command::Level5, Command::Level10, Command::Level20,
                              Command::Level50};
    if (roll < 74)
        return oracle.Run(Command::FileNext);
    if (roll < 82)
        return oracle.Run(Command::FilePrevious);
    if (roll < 86)
        return oracle.Run(Command::FileRestart);
    if (roll < 89)
        return oracle.Run(Command::RandomRestart);
    if (roll < 92)
        return oracle.Run(Command::ProblemDoubleClick);
    if (roll < 98)
        return oracle.Run(levels[dice.Below(4)]);
    return oracle.Run(Command::About);
}

// Saved numbers outside 1 ... 2000, which fail the load at start-up.
constexpr std::int16_t DamagedNumbers[] = {-32768, -1, 0, 2001, 2002, 32767};

// One sequence from start-up, most of them on an intact pair, some starting
// near the last puzzle so that 2000 wraps to 1, some from a damaged number.
std::string RunSequence(std::uint32_t seed, PlayCounts& total) {
    Dice dice(seed);
    const auto number =
        dice.OneIn(8) ? DamagedNumbers[dice.Below(std::size(DamagedNumbers))]
                      : static_cast<std::int16_t>(dice.OneIn(4) ? PuzzleCount - dice.Below(6)
                                                                : 1 + dice.Below(PuzzleCount));
    FaultyFiles files(dice, number);
    if (dice.OneIn(5))
        files.Fault(dice);
    QuietView view;
    Game game(view, SourcesFor(files.Scratch(), seed));
    PlayOracle oracle(game, view, files.Dir(), files.Watch());
    std::string fault = oracle.Start();
    for (int i = 0; i < CommandsPerSequence && fault.empty(); ++i) {
        if (dice.OneIn(10)) {
            files.Fault(dice);
            oracle.FilesChanged();
        } else if (dice.OneIn(5)) {
            files.Heal();
            oracle.FilesChanged();
        }
        fault = Play(game, oracle, dice);
        if (!fault.empty())
            fault = "step " + std::to_string(i) + ", " + fault;
    }
    const PlayCounts& counts = oracle.Counts();
    total.commands += counts.commands;
    total.wins += counts.wins;
    total.records += counts.records;
    total.failures += counts.failures;
    total.cappedPresses += counts.cappedPresses;
    return fault;
}

class CommandSequenceTest : public testing::TestWithParam<std::uint32_t> {};

TEST_P(CommandSequenceTest, BoardStepsAndProgressStayTrueThroughFileFaults) {
    PlayCounts total;
    for (int s = 0; s < SequencesPerSeed; ++s) {
        const std::uint32_t seed = GetParam() * 1000 + static_cast<std::uint32_t>(s);
        ASSERT_EQ(RunSequence(seed, total), "") << "sequence seed " << seed;
    }
    // The sequences reach what the checks are about.
    EXPECT_GT(total.wins, 0);
    EXPECT_GT(total.records, 0);
    EXPECT_GT(total.failures, 0);
    EXPECT_GT(total.cappedPresses, 0);
    RecordProperty("commands", std::to_string(total.commands));
    RecordProperty("wins", std::to_string(total.wins));
    RecordProperty("records", std::to_string(total.records));
    RecordProperty("failures", std::to_string(total.failures));
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, CommandSequenceTest, testing::Range<std::uint32_t>(1, 9),
                         [](const auto& info) {
                             const std::uint32_t first = info.param * 1000;
                             return "Seeds" + std::to_string(first) + "To" +
                                    std::to_string(first + SequencesPerSeed - 1);
                         });

// The checks bite: a change the game did not make is caught.
TEST(PlayOracleTest, NoticesFileChangesTheGameCannotHaveMade) {
    Dice dice(7);
    FaultyFiles files(dice, 12);
    QuietView view;
    Game game(view, SourcesFor(files.Scratch(), 1));
    PlayOracle oracle(game, view, files.Dir(), files.Watch());
    ASSERT_EQ(oracle.Start(), "");

    Bytes progress = ReadImage(files.Dir() + ProgressFileName).bytes;
    progress[13] = 0;
    PlaceImage(files.Dir() + ProgressFileName, RegularFile(progress));
    EXPECT_NE(oracle.Run(Command::ProblemDoubleClick), "");

    progress.pop_back();
    PlaceImage(files.Dir() + ProgressFileName, RegularFile(progress));
    EXPECT_NE(oracle.Run(Command::About), "");

    PlaceImage(files.Dir() + PuzzleLibraryName, {});
    EXPECT_NE(oracle.Run(Command::Press, 1), "");
}

// Files longer than their layout must not lead the game to play a puzzle
// past the last one and store its "record" past the best-steps bytes.
TEST(OversizedFilesTest, ANumberPastTheLastPuzzleWritesNothingPastTheBestSteps) {
    const ScratchDir dir("vorlo-oversized");
    DirectoryWatch watch(dir.Dir());
    dir.Write(PuzzleLibraryName, LibraryOf([](int) { return PressMask(13); }, PuzzleCount + 1));
    Bytes progress(ProgressFileSize + 1, 200);
    SetNumber(progress, PuzzleCount + 1);
    dir.Write(ProgressFileName, progress);
    QuietView view;
    Game game(view, SourcesFor(dir, 1));
    PlayOracle oracle(game, view, dir.Dir(), watch);
    ASSERT_EQ(oracle.Start(), "");
    EXPECT_EQ(oracle.Run(Command::Press, 13), "");
}

} // namespace
} // namespace vorlo::test
