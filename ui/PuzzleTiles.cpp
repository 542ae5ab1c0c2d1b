#include "ui/PuzzleTiles.h"

#include "game/NumberText.h"

#include <QPainter>
#include <QPalette>

namespace vorlo {

namespace {

QString Fewest(const PuzzleFigures& figures) {
    return figures.Fewest ? QStringLiteral("fewest %1").arg(*figures.Fewest)
                          : QStringLiteral("no solution");
}

bool OwnBest(int number, const PuzzleFigures& figures) {
    return DerivedState(figures.Best, FreshBestSteps(number), figures.Fewest,
                        PuzzleState::NotSolved) != PuzzleState::NotSolved;
}

} // namespace

QRgb NotSolvedColour(const QPalette& palette) {
    const QColor text = palette.color(QPalette::Text);
    const QColor base = palette.color(QPalette::Base);
    return qRgb((text.red() + base.red()) / 2, (text.green() + base.green()) / 2,
                (text.blue() + base.blue()) / 2);
}

void DrawTile(QPainter& painter, const QRect& tile, PuzzleState state, int line,
              const QPalette& palette) {
    switch (state) {
    case PuzzleState::NotSolved: {
        const QColor outline(NotSolvedColour(palette));
        painter.fillRect(tile.left(), tile.top(), tile.width(), line, outline);
        painter.fillRect(tile.left(), tile.bottom() + 1 - line, tile.width(), line, outline);
        painter.fillRect(tile.left(), tile.top(), line, tile.height(), outline);
        painter.fillRect(tile.right() + 1 - line, tile.top(), line, tile.height(), outline);
        return;
    }
    case PuzzleState::Solved:
        painter.fillRect(tile, QColor(SolvedColour));
        return;
    case PuzzleState::Perfect: {
        painter.fillRect(tile, QColor(PerfectColour));
        // Two fifths of the tile, as much on every side of it.
        const int inset = tile.width() * 3 / 10;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(PerfectDisc));
        painter.drawEllipse(tile.adjusted(inset, inset, -inset, -inset));
        painter.restore();
        return;
    }
    }
}

QString FiguresText(int number, const PuzzleFigures& figures) {
    return QStringLiteral("No.%1 — best %2 — %3")
        .arg(QString::fromStdString(PaddedNumber(number, 4)))
        .arg(figures.Best)
        .arg(Fewest(figures));
}

QString TileName(int number, const PuzzleFigures& figures, bool current) {
    QString name = QStringLiteral("Puzzle %1, ").arg(number);
    switch (figures.State) {
    case PuzzleState::NotSolved:
        name += QStringLiteral("not solved, best %1").arg(figures.Best);
        break;
    case PuzzleState::Solved:
        name += OwnBest(number, figures) ? QStringLiteral("solved in %1").arg(figures.Best)
                                         : QStringLiteral("solved, best %1").arg(figures.Best);
        break;
    // In the fewest presses, as its name says, whatever the best says.
    case PuzzleState::Perfect:
        name += figures.Fewest ? QStringLiteral("perfect, solved in %1").arg(*figures.Fewest)
                               : QStringLiteral("perfect");
        break;
    }
    name += QStringLiteral(", ") + Fewest(figures);
    if (current)
        name += QStringLiteral(", current");
    return name;
}

} // namespace vorlo
