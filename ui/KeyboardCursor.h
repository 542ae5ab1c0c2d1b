#pragma once

// The keyboard's place on the board, for playing without a mouse.
//
// It starts hidden on the centre cell, 13, the cell nearest to every other
// (no cell is more than four steps away). While it is hidden, the first
// arrow key, Space or Enter only shows it where it stands, so that no key
// acts on a cell the player has not seen. Once shown, an arrow key moves it
// one cell; at the board's edge it stays where it is, as the press rule
// stops there too (the board does not wrap round, nor does the cursor).
// Space or Enter presses its cell exactly as a click does; held down, they
// press only once, while a held arrow goes on moving the cursor. A mouse
// press anywhere in the window below the menus hides the cursor again, and
// one on a cell also brings it there, so that the keyboard goes on where the
// mouse left off. The cursor keeps its place from puzzle to puzzle.
//
// It is drawn as a blue ring in the white gap around its cell, outside the
// cell's outline, so that it shows on a lit and a dark cell alike and the
// cell itself looks as ever. Assistive technology is told that its cell has
// the focus.

#include "model/Board.h"

#include <QWidget>
#include <array>
#include <functional>

class QKeyEvent;

namespace vorlo {

class TSpeedButton;

class KeyboardCursor : public QWidget {
    Q_OBJECT

public:
    using Cells = std::array<TSpeedButton*, CellCount + 1>;

    // Lies under the cells, in their parent; press is the cells' click
    // handler.
    KeyboardCursor(const Cells& cells, std::function<void(CellNumber)> press);

    // Handles the cursor's keys (the arrows, Space, Enter and the keypad's
    // Enter, without modifiers); returns false for every other key.
    bool HandleKey(const QKeyEvent& key);
    void PointerPressed();
    void PointerPressedOn(CellNumber n);

    CellNumber Cell() const { return cell_; }
    bool Shown() const { return !isHidden(); }

    static constexpr QRgb Colour = 0xff0066ff;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Step(int rows, int columns);
    void Show();
    void Hide();
    void Place(CellNumber n);
    void TellFocus(bool focused);

    const Cells& cells_;
    std::function<void(CellNumber)> press_;
    CellNumber cell_ = 13;
};

} // namespace vorlo
