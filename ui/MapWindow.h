#pragma once

// The map of all puzzles: a window beside the game, titled with how many are
// solved, that shows every puzzle's tile, the counts of the solved and the
// perfect ones and the figures of the puzzle under the pointer or else of
// the focused one. Enter or a double click goes to the focused puzzle and
// closes the map, as does Next unsolved (N) for the first unsolved puzzle
// after the current one; Escape only closes it. While it is open the game
// goes on, and the map follows it where the main window says.
//
// It is a window of its own, as the help is, not a dialog: a screen reader
// searches a dialog for its labels at every move of the focus, and here,
// through 2000 tiles, that would make every move take seconds. The counts
// are a live label instead, read out as the map opens and as they change.

#include "ui/PuzzleMapSource.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace vorlo {

class PuzzleGrid;
class TLabel;

class MapWindow : public QWidget {
    Q_OBJECT

public:
    MapWindow(PuzzleMapSource& source, QWidget* owner);

    // Reads every puzzle's figures, then shows the map with the focus on the
    // current puzzle: beside the owner the first time, later where the
    // player left it. A failure to read leaves the map as it was.
    void Open();
    // Reads the figures afresh; the focus stays where it is.
    void Refresh();

    int SolvedCount() const { return solved_; }
    int PerfectCount() const { return perfect_; }
    // The first puzzle after the current one that is not solved, after 2000
    // going on with 1; nothing when every puzzle is solved.
    std::optional<int> NextUnsolvedNumber() const;

    TLabel* Counts;
    QWidget* Legend;
    PuzzleGrid* Grid;
    QLabel* Figures;
    QPushButton* NextUnsolved;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Go(int number);
    void GoToNextUnsolved();
    void ShowFigures();

    PuzzleMapSource& source_;
    int solved_ = 0;
    int perfect_ = 0;
    bool placed_ = false;
};

} // namespace vorlo
