#include "tests/support/PlayOracle.h"

#include "model/InOutError.h"
#include "model/PuzzleFiles.h"
#include "model/WinsFile.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace vorlo::test {

namespace {

const std::vector<std::string> RecordBox{"It's a new Record !"};
const std::vector<std::string> CongratulationsBox{"Congratulations."};
const std::vector<std::string> RuleBox{"Rule : Turn all the buttons off."};

std::string Padded(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%03u", value);
    return text;
}

std::optional<std::uint8_t> ByteAt(const FileImage& image, long index) {
    if (image.kind != FileKind::Regular || index < 0 ||
        index >= static_cast<long>(image.bytes.size()))
        return std::nullopt;
    return image.bytes[static_cast<std::size_t>(index)];
}

std::optional<BoardBits> LibraryRecord(const FileImage& library, std::int16_t k) {
    BoardBits word = 0;
    for (int i = 3; i >= 0; --i) {
        const auto byte = ByteAt(library, 4L * (k - 1) + i);
        if (!byte)
            return std::nullopt;
        word = word << 8 | *byte;
    }
    return word;
}

// The number a progress file holds in bytes 0 and 1, read as the game reads
// it; a one-byte file gives that byte, an empty or missing one 0.
std::int16_t SavedNumber(const FileImage& progress) {
    const auto low = ByteAt(progress, 0);
    const auto high = ByteAt(progress, 1);
    return static_cast<std::int16_t>(high.value_or(0) << 8 | low.value_or(0));
}

bool KnownCode(int code) {
    using namespace InOutCode;
    const int codes[] = {FileNotFound, PathNotFound, TooManyOpenFiles, AccessDenied,
                         PastTheEnd,   DiskFull,     NegativeSeek,     ProgramFileUnknown};
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes) || code >= 1000;
}

bool SamePuzzle(const PlayState& a, const PlayState& b) {
    return a.BoardBits == b.BoardBits && a.CurrentNumber == b.CurrentNumber &&
           a.RandomMode == b.RandomMode && a.BestSteps == b.BestSteps && a.BestText == b.BestText;
}

const char* const CommandNames[] = {"press",
                                    "File > Restart",
                                    "File > Next",
                                    "File > Previous",
                                    "Random > Restart",
                                    "double click",
                                    "Level5",
                                    "Level10",
                                    "Level20",
                                    "Level50",
                                    "About",
                                    "Undo",
                                    "Redo",
                                    "Hint",
                                    "Go to puzzle"};

int LevelOf(Command command) {
    switch (command) {
    case Command::Level5:
        return 5;
    case Command::Level10:
        return 10;
    case Command::Level20:
        return 20;
    default:
        return 50;
    }
}

bool InRange(std::int16_t k) {
    return k >= 1 && k <= PuzzleCount;
}

// The numbered puzzle that command loads from the state was; for a press,
// the one that follows a win. From a number outside 1 ... 2000 Next and
// Previous go to the nearest puzzle, and a win to the first. goTo is the
// number of a Go to.
std::optional<std::int16_t> LoadTarget(Command command, const PlayState& was, std::int16_t goTo) {
    const std::int16_t k = was.CurrentNumber;
    const auto nearest = [k] { return k < 1 ? std::int16_t{1} : std::int16_t{PuzzleCount}; };
    switch (command) {
    case Command::Press:
        if (was.RandomMode)
            return std::nullopt;
        return InRange(k) && k < PuzzleCount ? static_cast<std::int16_t>(k + 1) : std::int16_t{1};
    case Command::FileRestart:
        return was.RandomMode ? std::optional<std::int16_t>(k) : std::nullopt;
    case Command::FileNext:
        return InRange(k) ? static_cast<std::int16_t>(k + 1) : nearest();
    case Command::FilePrevious:
        return InRange(k) ? static_cast<std::int16_t>(k - 1) : nearest();
    case Command::GoTo:
        return goTo;
    default:
        return std::nullopt;
    }
}

// Files that hold every record the game can ask for.
bool Whole(const DataImage& files) {
    return files.library.kind == FileKind::Regular &&
           files.library.bytes.size() >= PuzzleLibrarySize &&
           files.progress.kind == FileKind::Regular &&
           files.progress.bytes.size() >= ProgressFileSize;
}

} // namespace

void QuietView::ShowCellGlyph(CellNumber n, bool) {
    if (n < 1 || n > CellCount)
        badCell = true;
}

PlayOracle::PlayOracle(Game& game, QuietView& view, const std::string& dataDir,
                       DirectoryWatch& watch)
    : game_(game), view_(view), dataDir_(dataDir), libraryPath_(dataDir + PuzzleLibraryName),
      progressPath_(dataDir + ProgressFileName), watch_(watch) {}

void PlayOracle::FilesChanged() {
    watch_.Changed();
    ReadImage(libraryPath_, files_.library);
    ReadImage(progressPath_, files_.progress);
}

bool PlayOracle::Enabled(Command command) const {
    switch (command) {
    case Command::FileNext:
        return game_.NextEnabled();
    case Command::FilePrevious:
        return game_.PreviousEnabled();
    case Command::RandomRestart:
        return game_.RandomRestartEnabled();
    default:
        return true;
    }
}

void PlayOracle::Check(bool ok, const char* fault) {
    if (!ok)
        Fail(fault);
}

void PlayOracle::Fail(const std::string& fault) {
    if (!faults_.empty())
        faults_ += "; ";
    faults_ += fault;
}

std::string PlayOracle::Start() {
    faults_.clear();
    view_.boxes.clear();
    FilesChanged();
    before_ = files_;
    std::optional<int> error;
    try {
        game_.FormCreate();
    } catch (const EInOutError& e) {
        error = e.ErrorCode();
        Check(e.what() == InOutMessage(*error), "the error text is not its code's message");
    }
    FilesChanged();
    CheckError(error, true);
    // Start-up writes back only the number it has just read.
    Check(files_.library == before_.library && files_.progress == before_.progress,
          "start-up changed a data file");
    Restarted();
    const PlayState& now = game_.State();
    Check(now.CurrentNumber == SavedNumber(before_.progress), "start-up lost the saved number");
    if (error)
        Check(!now.RandomMode && now.Steps == 0 && now.BoardBits == 0 && now.BestSteps == 0 &&
                  now.BestText.empty(),
              "a failed start-up left a puzzle half loaded");
    else
        CheckLoaded(now.CurrentNumber);
    Check(view_.boxes.empty(), "start-up showed a message box");
    CheckBoard();
    CheckFigures(true);
    return faults_.empty() ? std::string() : "start-up: " + faults_;
}

std::string PlayOracle::Run(Command command, int argument) {
    if (!Enabled(command))
        return {};
    faults_.clear();
    view_.boxes.clear();
    const PlayState was = game_.State();
    goTo_ = command == Command::GoTo ? static_cast<std::int16_t>(argument) : std::int16_t{0};
    Check(game_.UndoEnabled() == !undoable_.empty() && game_.RedoEnabled() == !redoable_.empty(),
          "Undo or Redo is offered where there is nothing to do, or greyed where there is");
    // Undo and Redo are presses of the cells they press again, and checked as
    // such; with nothing to do they must do nothing.
    const std::optional<CellNumber> cell = Pressed(command, argument);
    if (cell) {
        pressed_ ^= PressMask(*cell);
        ++presses_;
        counts_.cappedPresses += presses_ > StepLimit ? 1 : 0;
    }
    const Command as = cell ? Command::Press : command;
    const std::optional<int> error = Perform(command, argument);
    // Untouched files need no second look.
    const bool touched = watch_.Changed();
    if (touched) {
        std::swap(before_, files_);
        FilesChanged();
    }
    const DataImage& before = touched ? before_ : files_;
    ++counts_.commands;
    const auto target = LoadTarget(as, was, goTo_);
    CheckError(error, target.has_value());
    const bool won = cell && IsSolved(was.BoardBits ^ pressed_);
    // Whatever the number was, a load of a puzzle in range finds its records
    // in whole files; a command that failed there would fail again.
    if (error && target && InRange(*target) && (as != Command::Press || won) && Whole(before))
        Fail("the load of puzzle " + std::to_string(*target) + " failed on whole data files");
    CheckFiles(before, was, as, won);
    if (cell)
        Check(!game_.State().Hint, "the hint's mark outlived a press");
    if (command == Command::Hint)
        CheckHint(was);
    else if (!cell && (command == Command::Undo || command == Command::Redo))
        Check(game_.State() == was && view_.boxes.empty(), "nothing to undo or redo did something");
    else
        CheckCommand(as, was, before, error.has_value());
    CheckBoard();
    CheckFigures(touched);
    if (faults_.empty())
        return {};
    std::string what = CommandNames[static_cast<int>(command)];
    if (cell)
        what += " on cell " + std::to_string(*cell);
    if (command == Command::GoTo)
        what += ' ' + std::to_string(argument);
    return what + " during puzzle " + std::to_string(was.CurrentNumber) + ": " + faults_;
}

std::optional<CellNumber> PlayOracle::Pressed(Command command, int argument) {
    switch (command) {
    case Command::Press:
        // The game keeps the last HistoryLimit presses.
        if (undoable_.size() == Game::HistoryLimit)
            undoable_.erase(undoable_.begin());
        undoable_.push_back(static_cast<CellNumber>(argument));
        redoable_.clear();
        return undoable_.back();
    case Command::Undo:
    case Command::Redo: {
        auto& from = command == Command::Undo ? undoable_ : redoable_;
        auto& to = command == Command::Undo ? redoable_ : undoable_;
        if (from.empty())
            return std::nullopt;
        to.push_back(from.back());
        from.pop_back();
        return to.back();
    }
    default:
        return std::nullopt;
    }
}

std::optional<int> PlayOracle::Perform(Command command, int argument) {
    try {
        switch (command) {
        case Command::Press:
            game_.PressCell(static_cast<CellNumber>(argument));
            break;
        case Command::Undo:
            game_.Undo();
            break;
        case Command::Redo:
            game_.Redo();
            break;
        case Command::Hint:
            game_.ShowHint();
            break;
        case Command::GoTo:
            game_.FileGoTo(static_cast<std::int16_t>(argument));
            break;
        case Command::FileRestart:
            game_.FileRestart();
            break;
        case Command::FileNext:
            game_.FileNext();
            break;
        case Command::FilePrevious:
            game_.FilePrevious();
            break;
        case Command::RandomRestart:
        case Command::ProblemDoubleClick:
            game_.RestartPuzzle();
            break;
        case Command::About:
            game_.ShowRule();
            break;
        default:
            game_.MakeRandomPuzzle(static_cast<std::uint8_t>(LevelOf(command)));
            break;
        }
    } catch (const EInOutError& e) {
        Check(e.what() == InOutMessage(e.ErrorCode()), "the error text is not its code's message");
        return e.ErrorCode();
    }
    return std::nullopt;
}

void PlayOracle::CheckError(std::optional<int> error, bool mayFail) {
    if (!error)
        return;
    ++counts_.failures;
    Check(mayFail, "failed although it needs no file");
    if (!KnownCode(*error) || InOutMessage(*error).empty())
        Fail("failed with code " + std::to_string(*error) + ", which has no message");
}

// Neither file changes length; the library is never written; progress bytes
// 0 and 1 only take the number being loaded, both at once, and a best-steps
// byte only the winning count of the numbered puzzle on the board, below the
// byte it replaces.
void PlayOracle::CheckFiles(const DataImage& before, const PlayState& was, Command command,
                            bool won) {
    Check(files_.library == before.library, "the library changed");
    const Bytes& old = before.progress.bytes;
    const Bytes& now = files_.progress.bytes;
    if (files_.progress.kind != before.progress.kind || now.size() != old.size()) {
        Fail("the progress file changed its kind or length");
        return;
    }
    if (now == old)
        return;
    const auto target =
        command == Command::Press && !won ? std::nullopt : LoadTarget(command, was, goTo_);
    // The number is written whole, so the one on disk is the old one or the
    // one being loaded, and a file too short for both bytes keeps its bytes.
    const std::size_t numberBytes = std::min<std::size_t>(2, now.size());
    if (!std::equal(now.begin(), now.begin() + numberBytes, old.begin()) &&
        !(target && numberBytes == 2 && SavedNumber(files_.progress) == *target))
        Fail("the number on disk went from " + std::to_string(SavedNumber(before.progress)) +
             " to " + std::to_string(SavedNumber(files_.progress)) +
             ", which is no number the game loaded");
    const auto steps = static_cast<std::uint8_t>(std::min<long>(presses_, StepLimit));
    for (std::size_t i = numberBytes; i < now.size(); ++i) {
        if (now[i] == old[i])
            continue;
        if (!won || was.RandomMode || static_cast<long>(i) != was.CurrentNumber + 1L ||
            i >= ProgressFileSize || now[i] >= old[i] || now[i] != steps)
            Fail("progress byte " + std::to_string(i) + " went from " + std::to_string(old[i]) +
                 " to " + std::to_string(now[i]) +
                 ", which is no new record of the puzzle on the board");
    }
}

void PlayOracle::CheckCommand(Command command, const PlayState& was, const DataImage& before,
                              bool failed) {
    const PlayState& now = game_.State();
    switch (command) {
    case Command::Press:
        CheckPress(was, before, failed);
        return;
    case Command::FileRestart:
    case Command::FileNext:
    case Command::FilePrevious:
    case Command::GoTo:
        CheckLoad(was, LoadTarget(command, was, goTo_), failed);
        break;
    case Command::RandomRestart:
    case Command::ProblemDoubleClick:
        Restarted();
        Check(SamePuzzle(now, was), "a restart changed the puzzle");
        break;
    case Command::About:
        Check(now == was && view_.boxes == RuleBox, "the rule did more than show the rule");
        return;
    default: {
        Restarted();
        const int level = LevelOf(command);
        Check(now.RandomMode && now.BestSteps == level && now.BestText == Padded(level) &&
                  now.CurrentNumber == was.CurrentNumber,
              "a random puzzle is not of its level");
        const auto solution = Solution(now.BoardBits);
        Check(solution && static_cast<int>(solution->size()) <= level,
              "a random puzzle needs more presses than its level");
    }
    }
    Check(view_.boxes.empty(), "a message box came without a win");
}

void PlayOracle::CheckPress(const PlayState& was, const DataImage& before, bool failed) {
    const PlayState& now = game_.State();
    if (!IsSolved(was.BoardBits ^ pressed_)) {
        Check(!failed && view_.boxes.empty() && SamePuzzle(now, was),
              "a press that solves nothing did more than press");
        return;
    }
    ++counts_.wins;
    // Bytes 0 and 1 hold the number, whatever CurrentNumber was.
    const long bestByte = was.CurrentNumber + 1L;
    const bool stored =
        bestByte >= 2 && ByteAt(before.progress, bestByte) != ByteAt(files_.progress, bestByte);
    counts_.records += stored ? 1 : 0;
    // After a hint no win is a record.
    const bool record =
        !was.RandomMode && !hinted_ && std::min<long>(presses_, StepLimit) < was.BestSteps;
    // Only a failed record write leaves the box unshown; a failed load of the
    // next puzzle comes after it.
    Check(record ? view_.boxes == RecordBox || (failed && view_.boxes.empty())
                 : view_.boxes == CongratulationsBox,
          "a win showed the wrong message");
    Check(stored == (view_.boxes == RecordBox), "a record shown is not the record stored");
    if (!was.RandomMode && numberedLoaded_ && !view_.boxes.empty())
        CheckWin(was, before);
    // A win whose figures could not be read from the files goes on to the
    // next puzzle all the same, and only then fails.
    if (failed && !view_.boxes.empty() && !was.RandomMode && !Whole(before) &&
        now.CurrentNumber != was.CurrentNumber) {
        CheckLoad(was, LoadTarget(Command::Press, was, goTo_), false);
        return;
    }
    if (failed) {
        Check(now.BoardBits == was.BoardBits && now.CurrentNumber == was.CurrentNumber &&
                  now.RandomMode == was.RandomMode,
              "a win whose file step failed left its puzzle");
        return;
    }
    if (!was.RandomMode) {
        CheckLoad(was, LoadTarget(Command::Press, was, goTo_), false);
        return;
    }
    Restarted();
    Check(now.RandomMode && now.BestSteps == (was.BestSteps & 0xFF) &&
              now.CurrentNumber == was.CurrentNumber,
          "a random win is not followed by a random puzzle of its level");
}

void PlayOracle::CheckLoad(const PlayState& was, std::optional<std::int16_t> target, bool failed) {
    const PlayState& now = game_.State();
    if (!target) {
        Restarted();
        Check(SamePuzzle(now, was), "a restart changed the puzzle");
        return;
    }
    if (failed) {
        Check(now == was, "a failed load changed the play state");
        return;
    }
    Restarted();
    CheckLoaded(*target);
}

void PlayOracle::CheckLoaded(std::int16_t k) {
    numberedLoaded_ = true;
    const PlayState& now = game_.State();
    Check(!now.RandomMode && now.CurrentNumber == k, "the puzzle loaded is not the one asked for");
    Check(LibraryRecord(files_.library, k) == now.BoardBits,
          "the board is not the library's puzzle of that number");
    Check(ByteAt(files_.progress, k + 1L) == now.BestSteps && now.BestText == Padded(now.BestSteps),
          "the best steps are not those stored for the puzzle loaded");
    Check(SavedNumber(files_.progress) == k, "the number on disk is not the puzzle loaded");
}

void PlayOracle::CheckBoard() {
    const PlayState& now = game_.State();
    if (now.Steps != std::min<long>(presses_, StepLimit))
        Fail("Steps " + std::to_string(now.Steps) + " after " + std::to_string(presses_) +
             " presses");
    Check(Position(now) == ((now.BoardBits ^ pressed_) & AllLit),
          "the board is not the start position with the presses since applied");
    Check(!view_.badCell, "a glyph was shown for a cell that does not exist");
}

// A hint presses nothing, and marks a press of a shortest way to clear the
// board as it stands; where no presses clear it, there is none.
void PlayOracle::CheckHint(const PlayState& was) {
    const PlayState& now = game_.State();
    Check(SamePuzzle(now, was) && now.Steps == was.Steps && now.Cells == was.Cells &&
              view_.boxes.empty(),
          "a hint did more than mark a cell");
    const BoardBits board = Position(was);
    const auto solution = Solution(board);
    if (!solution || solution->empty()) {
        Check(now == was, "a hint on a board that no presses clear");
        return;
    }
    hinted_ = true;
    Check(now.Hinted, "a hint shown is not noted against the record");
    if (!now.Hint) {
        Fail("no hint on a board that presses clear");
        return;
    }
    const auto rest = Solution(board ^ PressMask(*now.Hint));
    Check(rest && rest->size() + 1 == solution->size(),
          "the hint is no press of a shortest solution");
}

// A numbered win makes its puzzle solved, or perfect in the fewest presses
// without a hint, in the figures and, before the box, on the disk: in the
// wins file or, for a win whose state a record tells already, in the
// progress file. Where the files are whole, nothing keeps either from it.
void PlayOracle::CheckWin(const PlayState& was, const DataImage& before) {
    if (!Whole(before))
        return;
    const auto solution = Solution(was.BoardBits);
    const std::optional<std::uint8_t> fewest =
        solution ? std::optional(static_cast<std::uint8_t>(solution->size())) : std::nullopt;
    const PuzzleState won =
        WonState(static_cast<std::uint16_t>(std::min<long>(presses_, StepLimit)), fewest, hinted_);
    const auto keeps = [won](PuzzleState state) {
        return won == PuzzleState::Perfect ? state == PuzzleState::Perfect : state >= won;
    };
    try {
        Check(keeps(game_.Map().At(was.CurrentNumber).State), "the figures do not keep a win");
    } catch (const EInOutError&) {
        Fail("the figures failed to load from whole files");
    }
    const std::int16_t k = was.CurrentNumber;
    const PuzzleState kept = DerivedState(files_.progress.bytes.at(k + 1), FreshBestSteps(k),
                                          fewest, ReadWinsFile(dataDir_).states[k]);
    Check(keeps(kept), "the files do not keep a win");
}

// Wherever the files can give them, the figures are there; the best of the
// puzzle on the board is its own, no state ever falls, the counts are those
// of the states, and the wins file is whole and holds no state the figures
// do not. The states are looked at again only where the figures tell of a
// change, and the wins file where the folder does: the checks of every
// command in a fuzzing run must stay cheap.
void PlayOracle::CheckFigures(bool touched) {
    if (!Whole(files_))
        return;
    const PuzzleMap* map = nullptr;
    try {
        map = &game_.Map();
    } catch (const EInOutError&) {
        Fail("the figures failed to load from whole files");
        return;
    }
    const PlayState& state = game_.State();
    if (!state.RandomMode && numberedLoaded_)
        Check(map->At(state.CurrentNumber).Best == state.BestSteps,
              "the figures' best is not that of the puzzle on the board");
    if (revision_ && *revision_ == map->Revision() && !touched)
        return;
    revision_ = map->Revision();
    const PuzzleStates now = map->States();
    int solved = 0;
    int perfect = 0;
    bool fell = false;
    for (int k = 1; k <= PuzzleCount; ++k) {
        fell = fell || now[k] < states_[k];
        solved += now[k] != PuzzleState::NotSolved ? 1 : 0;
        perfect += now[k] == PuzzleState::Perfect ? 1 : 0;
    }
    Check(!fell, "a puzzle's state fell");
    Check(solved == map->SolvedCount() && perfect == map->PerfectCount(),
          "the counts are not those of the states");
    states_ = now;
    const WinsFound wins = ReadWinsFile(dataDir_);
    Check(wins.kind != WinsFound::Kind::Damaged, "the game left a damaged wins file");
    bool more = false;
    for (int k = 1; k <= PuzzleCount; ++k)
        more = more || wins.states[k] > now[k];
    Check(!more, "the wins file holds a state the figures do not");
}

void PlayOracle::Restarted() {
    pressed_ = 0;
    presses_ = 0;
    undoable_.clear();
    redoable_.clear();
    hinted_ = false;
}

} // namespace vorlo::test
