#include "game/Game.h"

#include "game/DataDir.h"
#include "game/DataPlaces.h"
#include "game/NumberText.h"
#include "game/RandomWalk.h"
#include "model/PuzzleFiles.h"
#include "model/Solver.h"
#include "model/WinsFile.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <stdexcept>
#include <utility>

namespace vorlo {

namespace {

constexpr char RuleText[] = "Rule : Turn all the buttons off.";
constexpr char RecordText[] = "It's a new Record !";
constexpr char CongratulationsText[] = "Congratulations.";
constexpr char PerfectText[] = "Perfect: the fewest presses possible.";

// The steps label's tooltip: what the label shows, the fewest presses, and
// what keeps this puzzle's win from counting.
constexpr char StepsTipText[] = "Your/Best Steps";
constexpr char FewestText[] = " \u2014 fewest possible: ";
constexpr char UnsolvableText[] = " \u2014 no presses solve this puzzle";
constexpr char BestBelowFewestText[] =
    "\nThe best stored is below that: the progress file is damaged.";
constexpr char HintedText[] = "\nA hint was shown: this puzzle stores no record.";

// The longest steps label: a capped count and a four-character best.
constexpr char LongestStepsText[] = "Step 1000/0000";

// Next and Previous step from a puzzle in range. A damaged number (read from
// the progress file at start-up) leads to the nearest puzzle instead, since a
// failed load keeps the number and would otherwise be tried again for ever.
std::int16_t Stepped(std::int16_t k, int step) {
    if (k < 1)
        return 1;
    if (k > PuzzleCount)
        return PuzzleCount;
    return static_cast<std::int16_t>(k + step);
}

} // namespace

StartUpSources SystemStartUpSources() {
    const auto libraryDir = [] {
        return LibraryDirectory(RunningProgramDirectory(), VORLO_DATA_FROM_PROGRAM);
    };
    return {
        libraryDir,
        [libraryDir] { return PlayerProgressDirectory(RunningProgramDirectory(), libraryDir()); },
        [] { return TimeOfDaySeed(std::chrono::system_clock::now()); }};
}

Game::Game(GameView& view, StartUpSources sources) : view_(view), sources_(std::move(sources)) {
    stepsText_.reserve(sizeof LongestStepsText);
    stepsTip_.reserve(sizeof StepsTipText + sizeof UnsolvableText + sizeof BestBelowFewestText +
                      sizeof HintedText);
}

namespace {

// folder, asked of source while it is unknown and then kept; throws where
// source finds none, for an empty folder must never lead to the current
// directory.
const std::string& KnownFolder(std::string& folder, const std::function<std::string()>& source) {
    if (folder.empty())
        folder = source();
    if (folder.empty())
        throw EInOutError(InOutCode::ProgramFileUnknown);
    return folder;
}

} // namespace

const std::string& Game::LibraryDir() {
    return KnownFolder(libraryDir_, sources_.libraryDir);
}

const std::string& Game::ProgressDir() {
    return KnownFolder(progressDir_, sources_.progressDir);
}

void Game::FormCreate() {
    random_.Seed(sources_.seed());
    state_.RandomMode = false;
    LibraryDir();
    ReadCurrentNumber(ProgressDir(), state_.CurrentNumber);
    LoadNumberedPuzzle(state_.CurrentNumber);
    try {
        LoadedMap();
    } catch (const EInOutError&) {
        // Said where the figures are next needed, and where a file cut short
        // costs something: at a win, or when the map opens.
    }
}

const PuzzleMap& Game::Map() {
    return LoadedMap();
}

std::string Game::TakeNotice() {
    return std::exchange(notice_, {});
}

// The wins file is read last, so that a failure before leaves nothing half
// loaded. A damaged one is replaced at once, so that its line is said once.
PuzzleMap& Game::LoadedMap() {
    if (map_)
        return *map_;
    const std::string& dir = ProgressDir();
    const LibraryBoards boards = ReadLibrary(LibraryDir());
    const AllBestSteps bests = ReadAllBestSteps(dir);
    const WinsFound wins = ReadWinsFile(dir);
    map_.emplace(boards, bests, wins.states);
    if (wins.kind == WinsFound::Kind::Damaged) {
        notice_ = "vorlo: " + dir + WinsFileName + ' ' + wins.damage + "; rebuilt from " +
                  ProgressFileName;
        try {
            WriteWinsFile(dir, map_->States());
        } catch (const EInOutError& error) {
            winsUnsaved_ = true;
            notice_ +=
                ", but not written back (I/O error " + std::to_string(error.ErrorCode()) + ")";
        }
    }
    return *map_;
}

void Game::ToggleCell(CellNumber n) {
    state_.Cells[n] = !state_.Cells[n];
    view_.ShowCellGlyph(n, state_.Cells[n]);
}

// Every button is redrawn, from 25 down to 1, whether its cell changed or not.
void Game::SetUpBoard() {
    for (int n = CellCount; n >= 1; --n) {
        const auto cell = static_cast<CellNumber>(n);
        state_.Cells[cell] = CellLit(state_.BoardBits, cell);
        view_.ShowCellGlyph(cell, state_.Cells[cell]);
    }
}

void Game::ShowSteps() {
    stepsText_.assign("Step ");
    AppendPaddedNumber(stepsText_, state_.Steps, 3);
    stepsText_ += '/';
    stepsText_ += state_.BestText;
    view_.SetStepsCaption(stepsText_);
}

void Game::ShowStepsTip() {
    stepsTip_.assign(StepsTipText);
    if (state_.Fewest) {
        stepsTip_ += FewestText;
        AppendPaddedNumber(stepsTip_, *state_.Fewest, 1);
    } else {
        stepsTip_ += UnsolvableText;
    }
    if (!state_.RandomMode) {
        // No win needs fewer presses than the fewest, so only a damaged
        // progress file can hold such a best; it is shown as stored.
        if (state_.Fewest && state_.BestSteps < *state_.Fewest)
            stepsTip_ += BestBelowFewestText;
        if (state_.Hinted)
            stepsTip_ += HintedText;
    }
    view_.SetStepsTip(stepsTip_);
}

void Game::RestartPuzzle() {
    state_.Steps = 0;
    TakeHintAway();
    state_.Hinted = false;
    state_.Fewest.reset();
    if (const auto fewest = FewestPresses(state_.BoardBits))
        state_.Fewest = static_cast<std::uint8_t>(*fewest);
    historyStart_ = done_ = kept_ = 0;
    ShowSteps();
    ShowStepsTip();
    SetUpBoard();
}

void Game::LoadNumberedPuzzle(std::int16_t number) {
    const BoardBits board = ReadPuzzle(LibraryDir(), number);
    const std::uint8_t best = SaveNumberAndReadBest(ProgressDir(), number);
    state_.RandomMode = false;
    state_.CurrentNumber = number;
    state_.BoardBits = board;
    puzzleLoaded_ = true;
    if (map_)
        map_->SetBest(number, best);
    std::string caption = "No.";
    AppendPaddedNumber(caption, number, 4);
    view_.SetProblemCaption(caption);
    state_.BestSteps = best;
    state_.BestText = PaddedNumber(best, 3);
    RestartPuzzle();
}

void Game::PressCell(CellNumber n) {
    assert(n >= 1 && n <= CellCount);
    // A press of the player's own ends what Redo could press again; where
    // the ring is full, the oldest press makes room.
    if (done_ == HistoryLimit)
        historyStart_ = (historyStart_ + 1) % HistoryLimit;
    else
        ++done_;
    history_[(historyStart_ + done_ - 1) % HistoryLimit] = n;
    kept_ = done_;
    Press(n);
}

void Game::Undo() {
    const std::optional<CellNumber> cell = UndoCell();
    if (!cell)
        return;
    --done_;
    Press(*cell);
}

void Game::Redo() {
    const std::optional<CellNumber> cell = RedoCell();
    if (!cell)
        return;
    ++done_;
    Press(*cell);
}

void Game::Press(CellNumber n) {
    TakeHintAway();
    for (CellNumber m : PressPattern(n))
        ToggleCell(m);
    AfterPress();
}

void Game::TakeHintAway() {
    if (!state_.Hint)
        return;
    state_.Hint.reset();
    view_.ShowHint(std::nullopt);
}

BoardBits Game::Position() const {
    BoardBits b = 0;
    for (int n = 1; n <= CellCount; ++n)
        if (state_.Cells[n])
            b |= CellBit(static_cast<CellNumber>(n));
    return b;
}

void Game::ShowHint() {
    const std::optional<CellNumber> cell = HintCell(Position());
    if (!cell)
        return;
    state_.Hint = cell;
    view_.ShowHint(cell);
    if (!state_.Hinted) {
        state_.Hinted = true;
        ShowStepsTip();
    }
}

bool Game::AnyCellLit() const {
    return std::any_of(state_.Cells.begin() + 1, state_.Cells.end(), [](bool lit) { return lit; });
}

void Game::AfterPress() {
    if (state_.Steps < StepLimit)
        ++state_.Steps;
    ShowSteps();
    if (AnyCellLit())
        return;
    // Before anything else, so that a kill while the box is open keeps it.
    const std::exception_ptr winsFailure =
        !state_.RandomMode && puzzleLoaded_ ? RecordWin() : nullptr;
    const char* message = CongratulationsText;
    const std::uint16_t shownBest = state_.BestSteps;
    if (!state_.RandomMode && !state_.Hinted && state_.Steps < state_.BestSteps) {
        // The best on disk decides, so that the one in memory follows it: it
        // may be lower than the one read at the load, written by another copy
        // or left by a write whose close failed.
        const BestOnDisk disk = WriteBestSteps(ProgressDir(), state_.CurrentNumber, state_.Steps);
        state_.BestSteps = disk.best;
        state_.BestText = PaddedNumber(disk.best, 3);
        if (map_)
            map_->SetBest(state_.CurrentNumber, disk.best);
        if (disk.improved)
            message = RecordText;
    }
    // A hint leads along a shortest solution: matching the fewest with it is
    // no feat of the player's.
    const bool perfect = !state_.Hinted && state_.Fewest && state_.Steps == *state_.Fewest;
    view_.ShowMessageBox(message, perfect ? PerfectText : "");
    // While the box was open the label showed the win against the best of the
    // load; from now on it shows the best on disk, also where the next puzzle
    // fails to load.
    if (state_.BestSteps != shownBest) {
        ShowSteps();
        ShowStepsTip();
    }
    if (state_.RandomMode) {
        MakeRandomPuzzle(static_cast<std::uint8_t>(state_.BestSteps & 0xFF));
        return;
    }
    // After the last puzzle comes the first, and after a damaged number too,
    // for the same reason as in Stepped.
    const std::int16_t k = state_.CurrentNumber;
    LoadNumberedPuzzle(k >= 1 && k < PuzzleCount ? static_cast<std::int16_t>(k + 1)
                                                 : std::int16_t{1});
    if (winsFailure)
        std::rethrow_exception(winsFailure);
}

// The state rises at most twice per puzzle, so nearly every win after the
// first of a puzzle writes nothing.
std::exception_ptr Game::RecordWin() {
    try {
        PuzzleMap& map = LoadedMap();
        const bool rose = map.RecordWin(state_.CurrentNumber,
                                        WonState(state_.Steps, state_.Fewest, state_.Hinted));
        if (rose || winsUnsaved_) {
            winsUnsaved_ = true;
            WriteWinsFile(ProgressDir(), map.States());
            winsUnsaved_ = false;
        }
    } catch (const EInOutError&) {
        return std::current_exception();
    }
    return nullptr;
}

void Game::MakeRandomPuzzle(std::uint8_t level) {
    const BoardBits board = RandomWalk(level, [this] { return random_.Draw(); });
    state_.RandomMode = true;
    state_.BestSteps = level;
    state_.BoardBits = board;
    view_.SetProblemCaption("Random" + std::to_string(level));
    state_.BestText = PaddedNumber(level, 3);
    RestartPuzzle();
}

void Game::FileRestart() {
    if (state_.RandomMode)
        LoadNumberedPuzzle(state_.CurrentNumber);
    else
        RestartPuzzle();
}

void Game::FileNext() {
    LoadNumberedPuzzle(Stepped(state_.CurrentNumber, +1));
}

void Game::FilePrevious() {
    LoadNumberedPuzzle(Stepped(state_.CurrentNumber, -1));
}

void Game::FileGoTo(std::int16_t number) {
    if (number < 1 || number > PuzzleCount)
        throw std::invalid_argument("no such puzzle");
    LoadNumberedPuzzle(number);
}

void Game::ShowRule() {
    view_.ShowMessageBox(RuleText, "");
}

bool Game::NextEnabled() const {
    return state_.CurrentNumber < PuzzleCount;
}
bool Game::PreviousEnabled() const {
    return state_.CurrentNumber > 1;
}
bool Game::RandomRestartEnabled() const {
    return state_.RandomMode;
}
bool Game::UndoEnabled() const {
    return done_ > 0;
}
bool Game::RedoEnabled() const {
    return done_ < kept_;
}
std::optional<CellNumber> Game::UndoCell() const {
    if (!UndoEnabled())
        return std::nullopt;
    return history_[(historyStart_ + done_ - 1) % HistoryLimit];
}
std::optional<CellNumber> Game::RedoCell() const {
    if (!RedoEnabled())
        return std::nullopt;
    return history_[(historyStart_ + done_) % HistoryLimit];
}
bool Game::HintEnabled() const {
    return HintCell(Position()).has_value();
}

} // namespace vorlo
