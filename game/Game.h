#pragma once

// The play logic: one board, one play state, every operation behind the
// windows' handlers, and the figures of the map of all puzzles. It reaches
// the data files only through the model's file operations and the windows
// only through GameView; file failures propagate as EInOutError to the
// caller.

#include "game/GameView.h"
#include "game/PuzzleMap.h"
#include "game/RandomSource.h"
#include "model/Board.h"

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace vorlo {

inline constexpr std::uint16_t StepLimit = 1000;

struct PlayState {
    std::array<bool, CellCount + 1> Cells{}; // indexed 1 to 25, true = lit
    // Qualified: an unqualified type would change meaning once the member is declared.
    vorlo::BoardBits BoardBits = 0; // start position of the current puzzle
    std::int16_t CurrentNumber = 0; // numbered puzzle, kept during random play
    std::uint16_t Steps = 0;
    std::uint16_t BestSteps = 0; // numbered: stored best; random: the level
    std::string BestText;
    bool RandomMode = false;
    // The fewest presses that clear the puzzle from its start; nothing when
    // no presses do.
    std::optional<std::uint8_t> Fewest;
    // The cell marked as the hint, until the next press.
    std::optional<CellNumber> Hint;
    // A hint was shown since the puzzle was loaded or restarted: its win
    // stores no record.
    bool Hinted = false;

    bool operator==(const PlayState&) const = default;
};

// Where the game takes the folders of its files and its seed; tests replace
// them. Each folder ends with its separator; finding one may fail with
// EInOutError, and is then tried again when the folder is next needed.
struct StartUpSources {
    std::function<std::string()> libraryDir;  // vorlo.dat and the help
    std::function<std::string()> progressDir; // the player's vorlo.usr
    std::function<std::uint32_t()> seed;
};
// The folders of game/DataPlaces.h for the running program.
StartUpSources SystemStartUpSources();

class Game {
public:
    explicit Game(GameView& view, StartUpSources sources = SystemStartUpSources());

    const PlayState& State() const { return state_; }
    // The folders of the library and of the progress file, found when first
    // needed and kept once found. Where one cannot be found, this and every
    // file operation on its file throw the EInOutError that says why: no file
    // is ever looked for anywhere else.
    const std::string& LibraryDir();
    const std::string& ProgressDir();

    // Seeds the random source, finds both folders, resumes the saved puzzle
    // and then loads the map's figures. A failed load of the figures is no
    // failure of the start: they are loaded again when next needed.
    void FormCreate();

    // The figures of every puzzle for the map of all puzzles, loaded from the
    // whole library, the progress file and the wins file when first needed
    // (at the start, else at the first win or call), then kept and followed
    // through every win and load. Throws EInOutError where the library or
    // the progress file cannot be read whole; a missing or damaged wins file
    // is rebuilt from the progress file, never a failure.
    const PuzzleMap& Map();
    // The line for standard error that loading the figures left, once: a
    // damaged wins file found and rebuilt. Empty where there is none.
    std::string TakeNotice();

    // The player's commands, one per handler of the main window.
    void PressCell(CellNumber n);
    void RestartPuzzle();
    // level 0 to 50; a larger one throws std::invalid_argument and changes nothing.
    void MakeRandomPuzzle(std::uint8_t level);
    void FileRestart();
    void FileNext();
    void FilePrevious();
    // number 1 to PuzzleCount, loaded as Next and Previous load theirs; any
    // other throws std::invalid_argument and changes nothing. The map goes
    // to a puzzle this way too.
    void FileGoTo(std::int16_t number);
    // Undo presses again the last cell pressed since the puzzle was loaded or
    // restarted, and so walks back through those presses; Redo presses again
    // the cells Undo went back over, until a press of the player's own. Both
    // count as presses. Either does nothing where there is nothing to do.
    void Undo();
    void Redo();
    // Marks the first cell of the shortest solution of the board as it stands,
    // until the next press; nothing where no presses clear the board.
    void ShowHint();
    void ShowRule();

    // Menu items' enabled states, read when their menu opens.
    bool NextEnabled() const;
    bool PreviousEnabled() const;
    bool RandomRestartEnabled() const;
    bool UndoEnabled() const;
    bool RedoEnabled() const;
    // The cell that Undo or Redo would press now; nothing where it has none.
    std::optional<CellNumber> UndoCell() const;
    std::optional<CellNumber> RedoCell() const;
    bool HintEnabled() const;

    // The presses kept for Undo; older ones are forgotten.
    static constexpr int HistoryLimit = StepLimit;

private:
    void ToggleCell(CellNumber n);
    void SetUpBoard();
    void ShowSteps();
    void ShowStepsTip();
    void Press(CellNumber n);
    void TakeHintAway();
    BoardBits Position() const;
    // Makes puzzle number current. Both file steps come before any change, so
    // a failed load leaves the play state as it was: board, labels and the
    // number a record is written for always belong to one puzzle.
    void LoadNumberedPuzzle(std::int16_t number);
    void AfterPress();
    // Records the win of the numbered puzzle on the board in the figures and
    // the wins file. A failure comes back rather than up, so that the win
    // goes on; where only the write failed, the figures keep the win and the
    // next write takes it along.
    std::exception_ptr RecordWin();
    PuzzleMap& LoadedMap();
    bool AnyCellLit() const;

    GameView& view_;
    StartUpSources sources_;
    RandomSource random_;
    std::string libraryDir_;  // empty while unknown
    std::string progressDir_; // empty while unknown
    PlayState state_;
    // A numbered puzzle has been loaded: until then the board is no puzzle's,
    // and a win on it is nobody's.
    bool puzzleLoaded_ = false;
    std::optional<PuzzleMap> map_;
    // The figures hold a state that the wins file may not: its last write failed.
    bool winsUnsaved_ = false;
    std::string notice_;
    // Reused for every steps label, so that a press allocates nothing here
    // (the window makes its own copy of the text).
    std::string stepsText_;
    std::string stepsTip_;
    // The presses since the load or restart, a ring of the last HistoryLimit
    // from historyStart_: done_ of them stand, the rest up to kept_ are undone.
    std::array<CellNumber, HistoryLimit> history_{};
    int historyStart_ = 0;
    int done_ = 0;
    int kept_ = 0;
};

} // namespace vorlo
