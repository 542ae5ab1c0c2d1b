#pragma once

// Figures of the test's own for the map of all puzzles: every puzzle cleared
// by one press on cell 13, but those it names as no presses' to clear; every
// best fresh; nothing won until the test says so. It records where the map
// goes, and fails every step while told to.

#include "game/PuzzleMap.h"
#include "ui/MapWindow.h"

#include <QList>

namespace vorlo::test {

class FakeMapSource : public MapSource {
public:
    explicit FakeMapSource(const QList<int>& unsolvable = {});

    const PuzzleMap& Map() override;
    int CurrentNumber() const override { return current; }
    void GoTo(std::int16_t number) override;

    // A record: solved in best presses, perfect where best is 1.
    void Record(int number, int best) { map.SetBest(static_cast<std::int16_t>(number), best); }
    // A win that stored no record.
    void Win(int number) { map.RecordWin(static_cast<std::int16_t>(number), PuzzleState::Solved); }

    PuzzleMap map;
    int current = 1;
    QList<int> wentTo;
    bool failing = false;
};

} // namespace vorlo::test
