#pragma once

// What the game tests add to the shared support: a view that records every
// call, the logs it records, and a game started on real files.

#include "game/Game.h"
#include "game/GameView.h"
#include "model/Board.h"
#include "tests/support/DataPair.h"
#include "tests/support/ErrorCode.h"
#include "tests/support/Solution.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace vorlo::test {

using Log = std::vector<std::string>;

class RecordingView : public GameView {
public:
    void ShowCellGlyph(CellNumber n, bool lit) override;
    void SetProblemCaption(const std::string& text) override;
    void SetStepsCaption(const std::string& text) override;
    void SetStepsTip(const std::string& text) override;
    void ShowHint(std::optional<CellNumber> cell) override;
    void ShowMessageBox(const std::string& text, const std::string& note) override;

    // The calls since the last Take, but for the two below.
    Log Take();

    // The last tooltip; the hint marks shown and taken away since the last
    // TakeHints, as "hint n" and "no hint".
    std::string tip;
    Log TakeHints();

    // Runs while the box is "open", to look at the files at that moment.
    std::function<void()> whileBoxOpen;

private:
    Log log_;
    Log hints_;
};

// The 25 glyphs that show board b, from cell 25 down to cell 1.
Log BoardLog(BoardBits b);
// A puzzle being shown from its start: captions, then the whole board.
Log ShownLog(const std::string& problem, const std::string& steps, BoardBits b);

std::string GlyphEntry(CellNumber n, bool lit);
std::string StepsEntry(const std::string& text);
// A box with a note beneath its message shows as "box TEXT / NOTE".
std::string BoxEntry(const std::string& text, const std::string& note = "");
// The note of a win in the fewest presses possible.
inline constexpr char PerfectNote[] = "Perfect: the fewest presses possible.";

void PressAll(Game& game, const std::vector<CellNumber>& cells);
// Presses a cell twice (two steps, same position) pairs times, then solves.
void Win(Game& game, int pairs = 0);

// A game started on puzzle 5 of the one-press library and a fresh progress
// file, with its start-up calls taken from the view.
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
