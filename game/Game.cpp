#include "game/Game.h"

#include "game/DataDir.h"
#include "game/NumberText.h"
#include "game/RandomWalk.h"
#include "model/PuzzleFiles.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <utility>

namespace vorlo {

namespace {

constexpr char RuleText[] = "Rule : Turn all the buttons off.";
constexpr char RecordText[] = "It's a new Record !";
constexpr char CongratulationsText[] = "Congratulations.";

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
    return {ProgramDataDir, [] { return TimeOfDaySeed(std::chrono::system_clock::now()); }};
}

Game::Game(GameView& view, StartUpSources sources) : view_(view), sources_(std::move(sources)) {
    stepsText_.reserve(sizeof LongestStepsText);
}

const std::string& Game::DataDir() const {
    if (dataDir_.empty())
        throw EInOutError(InOutCode::ProgramFileUnknown);
    return dataDir_;
}

void Game::FormCreate() {
    random_.Seed(sources_.seed());
    state_.RandomMode = false;
    dataDir_ = sources_.dataDir();
    ReadCurrentNumber(DataDir(), state_.CurrentNumber);
    LoadNumberedPuzzle(state_.CurrentNumber);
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

void Game::RestartPuzzle() {
    state_.Steps = 0;
    ShowSteps();
    SetUpBoard();
}

void Game::LoadNumberedPuzzle(std::int16_t number) {
    const BoardBits board = ReadPuzzle(DataDir(), number);
    const std::uint8_t best = SaveNumberAndReadBest(DataDir(), number);
    state_.RandomMode = false;
    state_.CurrentNumber = number;
    state_.BoardBits = board;
    std::string caption = "No.";
    AppendPaddedNumber(caption, number, 4);
    view_.SetProblemCaption(caption);
    state_.BestSteps = best;
    state_.BestText = PaddedNumber(best, 3);
    RestartPuzzle();
}

void Game::PressCell(CellNumber n) {
    assert(n >= 1 && n <= CellCount);
    for (CellNumber m : PressPattern(n))
        ToggleCell(m);
    AfterPress();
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
    if (!state_.RandomMode && state_.Steps < state_.BestSteps) {
        WriteBestSteps(DataDir(), state_.CurrentNumber, state_.Steps);
        // The next load brings its own best; should it fail, this puzzle stays
        // and the record just stored is the one to beat.
        state_.BestSteps = state_.Steps;
        state_.BestText = PaddedNumber(state_.Steps, 3);
        view_.ShowMessageBox(RecordText);
        // While the box was open the label showed the win against the old
        // best; from now on it shows the record, also where the next puzzle
        // fails to load.
        ShowSteps();
    } else {
        view_.ShowMessageBox(CongratulationsText);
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

void Game::ShowRule() {
    view_.ShowMessageBox(RuleText);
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

} // namespace vorlo
