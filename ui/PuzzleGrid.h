#pragma once

// The 2000 puzzles as a grid of small tiles, row by row from puzzle 1, with
// the first number of each row at its left. The rows hold 50, 40, 20 or 10
// puzzles, the most that the width takes, in blocks of ten; the grid scrolls
// up and down, never sideways.
//
// One tile has the focus: a blue ring around it, as the board's keyboard
// cursor has. The current puzzle has a thin ring in the text colour. Left
// and Right move the focus by one number, Up and Down by a row, Home and
// End to the first and the last puzzle, Page Up and Page Down by as many
// rows as are in view; none goes past either end. A click focuses a tile,
// Enter or a double click activates it.
//
// It is drawn in device pixels, each tile as many whole pixels as the scale
// makes it and every tile alike, so that it stays sharp at any scale. For
// assistive technology it is a list whose items, one per puzzle, are made
// only when a client asks for them.

#include "game/PuzzleMap.h"

#include <QAbstractScrollArea>
#include <vector>

namespace vorlo {

class PuzzleGrid : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit PuzzleGrid(QWidget* parent = nullptr);

    // figures[k - 1] are puzzle k's.
    void SetFigures(std::vector<PuzzleFigures> figures, int current);
    const PuzzleFigures& Figures(int number) const { return figures_[number - 1]; }
    int Current() const { return current_; }

    int Focused() const { return focused_; }
    void SetFocused(int number);
    // Focuses number and activates it, as Enter does.
    void Activate(int number);
    // The tile under the pointer, 0 for none.
    int Pointed() const { return pointed_; }

    int Columns() const { return columns_; }
    // The tile at a point of the viewport, 0 for none; a point in the gap
    // beside a tile belongs to it.
    int TileAt(QPointF point) const;
    // Tile number's rectangle in the viewport, in logical pixels.
    QRect TileRect(int number) const;
    bool TileInView(int number) const;

    // The size at which the grid shows every row of 50 tiles.
    QSize WholeSize() const;
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

signals:
    void FocusMoved(int number);
    void PointerMoved(int number);
    void Activated(int number);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct Metrics;
    Metrics DeviceMetrics(int columns) const;
    void Relayout();
    int Rows() const;
    int RowsInView() const;
    void MoveFocus(int number);
    void ScrollTo(int number);
    void SetPointed(int number);
    void TellFocus();

    std::vector<PuzzleFigures> figures_;
    int current_ = 1;
    int focused_ = 1;
    int pointed_ = 0;
    int columns_ = 50;
};

} // namespace vorlo
