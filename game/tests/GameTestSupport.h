#pragma once

// What the game tests share: a view that records every call, a data
// directory of real files, and a way to solve whatever is on the board.

#include "game/Game.h"
#include "game/GameView.h"
#include "model/Board.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace vorlo::test {

using Bytes = std::vector<std::uint8_t>;
using Log = std::vector<std::string>;

class RecordingView : public GameView {
public:
    void ShowCellGlyph(CellNumber n, bool lit) override;
    void SetProblemCaption(const std::string& text) override;
    void SetStepsCaption(const std::string& text) override;
    void ShowMessageBox(const std::string& text) override;

    // The calls since the last Take.
    Log Take();

    // Runs while the box is "open", to look at the files at that moment.
    std::function<void()> whileBoxOpen;

private:
    Log log_;
};

// The 25 glyphs that show board b, from cell 25 down to cell 1.
Log BoardLog(BoardBits b);
// A puzzle being shown from its start: captions, then the whole board.
Log ShownLog(const std::string& problem, const std::string& steps, BoardBits b);

std::string GlyphEntry(CellNumber n, bool lit);
std::string StepsEntry(const std::string& text);
std::string BoxEntry(const std::string& text);

// Puzzle k of the test library: one press on cell (k - 1) mod 25 + 1 solves it.
BoardBits TestPuzzle(int k);
// The best-steps byte of puzzle k in a fresh progress file.
std::uint8_t FreshBest(int k);

// A fresh temporary directory holding a test library and a progress file
// that resumes at puzzle number; removed with everything in it at the end.
class DataFiles {
public:
    explicit DataFiles(std::int16_t number = 1);
    ~DataFiles();
    DataFiles(const DataFiles&) = delete;
    DataFiles& operator=(const DataFiles&) = delete;

    const std::string& Dir() const { return dir_; }
    std::string Path(const char* name) const { return dir_ + name; }

    // The bytes of a file; empty when it is missing or no file, see Exists.
    Bytes Read(const char* name) const;
    bool Exists(const char* name) const;
    void Write(const char* name, const Bytes& bytes) const;
    void Remove(const char* name) const;
    void Truncate(const char* name, std::size_t size) const;

    static Bytes Library();
    static Bytes Progress(std::int16_t number);

private:
    std::string dir_;
};

// The fewest presses that clear b; empty for the all-dark board.
std::vector<CellNumber> Solution(BoardBits b);
// The position now on the board, as a word.
BoardBits Position(const PlayState& state);
void PressAll(Game& game, const std::vector<CellNumber>& cells);
// Presses a cell twice (two steps, same position) pairs times, then solves.
void Win(Game& game, int pairs = 0);

// The code of the EInOutError that action throws; 0 when it throws none.
int InOutErrorOf(const std::function<void()>& action);

StartUpSources TestSources(const DataFiles& files, std::uint32_t seed = 0);

// A game started on puzzle 5 of real files, with its start-up calls taken
// from the view.
class GameFixture : public testing::Test {
protected:
    void SetUp() override { StartAt(5); }
    // Starts afresh on puzzle number, optionally with its stored best changed.
    void StartAt(std::int16_t number, std::optional<std::uint8_t> best = std::nullopt);

    DataFiles files;
    RecordingView view;
    std::optional<Game> game;
};

} // namespace vorlo::test
