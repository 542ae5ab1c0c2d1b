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

#include "game/PuzzleMap.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;

namespace vorlo {

class PuzzleGrid;
class TLabel;

// What the map asks of the game; the main window answers from the play
// logic, tests from figures of their own.
class MapSource {
public:
    virtual ~MapSource() = default;

    // The figures of every puzzle, kept up to date by the game. Loading them
    // may fail with EInOutError.
    virtual const PuzzleMap& Map() = 0;
    virtual int CurrentNumber() const = 0;
    // As Go to does: the puzzle loaded and its number stored.
    virtual void GoTo(std::int16_t number) = 0;
};

class Game;

// The play logic's answers.
class GameMapSource : public MapSource {
public:
    explicit GameMapSource(Game& game) : game_(game) {}

    const PuzzleMap& Map() override;
    int CurrentNumber() const override;
    void GoTo(std::int16_t number) override;

private:
    Game& game_;
};

class MapWindow : public QWidget {
    Q_OBJECT

public:
    MapWindow(std::unique_ptr<MapSource> source, QWidget* owner);

    // Shows the figures as the source has them now, with the focus on the
    // current puzzle: beside the owner the first time, later where the
    // player left it. A failure to load them shows nothing.
    void Open();
    // Shows what changed in the figures and the current puzzle since they
    // were last shown; the focus stays where it is.
    void Refresh();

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

    const std::unique_ptr<MapSource> source_;
    // What the figures shown are, to tell whether there is anything new.
    const PuzzleMap* shownMap_ = nullptr;
    unsigned shownRevision_ = 0;
    bool placed_ = false;
};

} // namespace vorlo
