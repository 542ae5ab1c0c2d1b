#pragma once

// A player that gives the game its commands the way the main window does and
// checks after each one everything the game may and may not have done: to the
// board, the step count, the play state, the two data files, the figures of
// the map of all puzzles and the wins file. The command-sequence test and the
// fuzz target both play through it.

#include "game/Game.h"
#include "game/GameView.h"
#include "model/Board.h"
#include "model/PuzzleState.h"
#include "tests/support/DataImage.h"
#include "tests/support/Solution.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlo::test {

// Keeps the message boxes only, and notes a glyph for a cell that does not exist.
class QuietView : public GameView {
public:
    void ShowCellGlyph(CellNumber n, bool lit) override;
    void SetProblemCaption(const std::string&) override {}
    void SetStepsCaption(const std::string&) override {}
    void SetStepsTip(const std::string&) override {}
    void ShowHint(std::optional<CellNumber>) override {}
    void ShowMessageBox(const std::string& text, const std::string&) override {
        boxes.push_back(text);
    }

    std::vector<std::string> boxes;
    bool badCell = false;
};

// The handlers of the main window, one each.
enum class Command {
    Press,
    FileRestart,
    FileNext,
    FilePrevious,
    RandomRestart,
    ProblemDoubleClick,
    Level5,
    Level10,
    Level20,
    Level50,
    About,
    Undo,
    Redo,
    Hint,
    GoTo,
};

// How often the things worth reaching were reached.
struct PlayCounts {
    long commands = 0;
    long wins = 0;
    long records = 0;
    long failures = 0;      // commands ended by an EInOutError
    long cappedPresses = 0; // presses made with the step count at its limit
};

class PlayOracle {
public:
    // watch must watch dataDir; it outlives the oracle because setting one
    // up and tearing it down costs milliseconds.
    PlayOracle(Game& game, QuietView& view, const std::string& dataDir, DirectoryWatch& watch);

    // FormCreate under the window's catch-all. Returns what the game did
    // wrong; empty when nothing.
    std::string Start();
    // Runs command as its handler does, under the catch-all, if its menu item
    // is enabled now (a greyed item cannot be chosen); argument is the cell
    // of a press, the number of a Go to. Undo, Redo and Hint are always run,
    // as their keys reach the game whatever their menu showed. Returns as
    // Start does.
    std::string Run(Command command, int argument = 0);
    // The data files were changed from outside since the last command.
    void FilesChanged();

    bool Enabled(Command command) const;
    const PlayCounts& Counts() const { return counts_; }

private:
    std::optional<int> Perform(Command command, int argument);
    // The cell that command presses, if any; moves the history along.
    std::optional<CellNumber> Pressed(Command command, int argument);
    void CheckHint(const PlayState& was);
    void Check(bool ok, const char* fault);
    void Fail(const std::string& fault);
    void CheckError(std::optional<int> error, bool mayFail);
    void CheckFiles(const DataImage& before, const PlayState& was, Command command, bool won);
    void CheckPress(const PlayState& was, const DataImage& before, bool failed);
    void CheckLoad(const PlayState& was, std::optional<std::int16_t> target, bool failed);
    void CheckLoaded(std::int16_t k);
    void CheckCommand(Command command, const PlayState& was, const DataImage& before, bool failed);
    void CheckBoard();
    void CheckWin(const PlayState& was, const DataImage& before);
    void CheckFigures(bool touched);
    void Restarted();

    Game& game_;
    QuietView& view_;
    std::string dataDir_;
    std::string libraryPath_;
    std::string progressPath_;
    DirectoryWatch& watch_;
    // The files after the last command, and before it; two, so that their
    // buffers are reused.
    DataImage files_;
    DataImage before_;
    // The presses since the last load or restart: their masks XORed, and their count.
    BoardBits pressed_ = 0;
    long presses_ = 0;
    // The cells Undo would press, the last on top, and those Redo would;
    // whether a hint was shown.
    std::vector<CellNumber> undoable_;
    std::vector<CellNumber> redoable_;
    bool hinted_ = false;
    std::int16_t goTo_ = 0; // the number of the Go to being run
    // A numbered puzzle was loaded: a win before is no puzzle's.
    bool numberedLoaded_ = false;
    // The figures' states when they were last looked at, and their revision then.
    PuzzleStates states_{};
    std::optional<unsigned> revision_;
    PlayCounts counts_;
    std::string faults_;
};

} // namespace vorlo::test
