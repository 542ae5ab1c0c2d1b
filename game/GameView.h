#pragma once

#include "model/Board.h"

#include <optional>
#include <string>

namespace vorlo {

// Everything the play logic asks of the windows. None of these returns
// anything the logic uses, and none may call back into it.
class GameView {
public:
    virtual ~GameView() = default;

    // The button of cell n shows the lit picture if lit, else the dark one.
    virtual void ShowCellGlyph(CellNumber n, bool lit) = 0;
    virtual void SetProblemCaption(const std::string& text) = 0;
    virtual void SetStepsCaption(const std::string& text) = 0;
    // What the steps label tells when the pointer rests on it.
    virtual void SetStepsTip(const std::string& text) = 0;
    // Marks cell as the hint, without pressing it; without a cell, takes the
    // mark away.
    virtual void ShowHint(std::optional<CellNumber> cell) = 0;
    // Shows text modally, with note beneath it unless empty; returns once the
    // player has closed the box.
    virtual void ShowMessageBox(const std::string& text, const std::string& note) = 0;
};

} // namespace vorlo
