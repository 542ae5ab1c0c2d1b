#include "ui/PuzzleTiles.h"

#include "game/NumberText.h"

#include <QPainter>
#include <QPalette>

namespace vorlo {

namespace {

QString Fewest(const MapFigures& figures) {
    return figures.fewest ? QStringLiteral("fewest %1").arg(*figures.fewest)
                          : QStringLiteral("no solution");
}

} // namespace

QRgb NotSolvedColour(const QPalette& palette) {
    const QColor text = palette.color(QPalette::Text);
    const QColor base = palette.color(QPalette::Base);
    return qRgb((text.red() + base.red()) / 2, (text.green() + base.green()) / 2,
                (text.blue() + base.blue()) / 2);
}

void DrawTile(QPainter& painter, const QRect& tile, Standing standing, int line,
              const QPalette& palette) {
    switch (standing) {
    case Standing::NotSolved: {
        const QColor outline(NotSolvedColour(palette));
        painter.fillRect(tile.left(), tile.top(), tile.width(), line, outline);
        painter.fillRect(tile.left(), tile.bottom() + 1 - line, tile.width(), line, outline);
        painter.fillRect(tile.left(), tile.top(), line, tile.height(), outline);
        painter.fillRect(tile.right() + 1 - line, tile.top(), line, tile.height(), outline);
        return;
    }
    case Standing::Solved:
        painter.fillRect(tile, QColor(SolvedColour));
        return;
    case Standing::Perfect: {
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

QString FiguresText(int number, const MapFigures& figures) {
    return QStringLiteral("No.%1 — best %2 — %3")
        .arg(QString::fromStdString(PaddedNumber(number, 4)))
        .arg(figures.best)
        .arg(Fewest(figures));
}

QString TileName(int number, const MapFigures& figures, bool current) {
    QString name = QStringLiteral("Puzzle %1, ").arg(number);
    switch (figures.standing) {
    case Standing::NotSolved:
        name += QStringLiteral("not solved, best %1").arg(figures.best);
        break;
    case Standing::Solved:
        name += figures.ownBest ? QStringLiteral("solved in %1").arg(figures.best)
                                : QStringLiteral("solved, best %1").arg(figures.best);
        break;
    case Standing::Perfect:
        name += QStringLiteral("perfect, solved in %1").arg(figures.best);
        break;
    }
    name += QStringLiteral(", ") + Fewest(figures);
    if (current)
        name += QStringLiteral(", current");
    return name;
}

} // namespace vorlo
