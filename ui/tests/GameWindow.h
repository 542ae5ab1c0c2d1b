#pragma once

// One game window on data files of the test's own, started the way the
// program starts it, with the means to click it as a player would and to
// read its board.

#include "UiTestSupport.h"
#include "ui/About.h"
#include "ui/Vorlomain.h"

#include <QPoint>
#include <QString>
#include <memory>

class QMenu;

namespace vorlo::test {

// Puzzle 1 is solved by one press on cell 7, every other one by a press on 13.
inline constexpr BoardBits FirstPuzzle = PressMask(7);
inline constexpr BoardBits SecondPuzzle = PressMask(13);

// '#' lit, '.' dark, one character per cell.
QString BoardText(BoardBits board);

class GameWindow {
public:
    GameWindow();

    // The window, its creation handler, showing, then the message box.
    // Returns false if the window never showed.
    [[nodiscard]] bool Start();
    [[nodiscard]] bool StartOn(int current, std::uint8_t best = 10);

    TForm1& Form() const { return *form_; }
    TAbout_vorlo& Box() const { return *box_; }

    QPoint InWindow(QWidget* widget, QPoint local) const;
    QPoint CellCentre(int n) const;
    void ClickAt(QPoint p, Qt::MouseButton button = Qt::LeftButton);
    void DoubleClickAt(QPoint p);
    void ClickCell(int n) { ClickAt(CellCentre(n)); }
    // Clicks the menu's title in the menu bar; false if it did not drop down.
    [[nodiscard]] bool OpenMenuByMouse(QMenu* menu);

    // As BoardText, with ' ' for a button without picture.
    QString Board() const;

    ScratchDir files;

private:
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<TAbout_vorlo> box_;
};

} // namespace vorlo::test
