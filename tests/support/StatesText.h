#pragma once

#include "model/PuzzleState.h"

#include <string>

namespace vorlo::test {

// The puzzles that are more than not solved, as "1 solved, 2 perfect", so
// that a test's failure shows which differ.
inline std::string StatesText(const PuzzleStates& states) {
    std::string text;
    for (int k = 1; k < static_cast<int>(states.size()); ++k) {
        if (states[k] == PuzzleState::NotSolved)
            continue;
        if (!text.empty())
            text += ", ";
        text += std::to_string(k) + (states[k] == PuzzleState::Perfect ? " perfect" : " solved");
        if (states[k] > PuzzleState::Perfect)
            text += " (" + std::to_string(static_cast<int>(states[k])) + ")";
    }
    return text.empty() ? "none" : text;
}

} // namespace vorlo::test
