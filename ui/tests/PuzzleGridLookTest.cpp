// The map's tiles at the display scale the run is given (QT_SCALE_FACTOR, one
// run per factor), in the standard and a dark theme: every tile as many
// whole device pixels wide and high as every other, in its state's own
// colours and no blend of them, its lines whole pixels; every gap alike but
// for the wider one after each block of ten.

#include "model/PuzzleFiles.h"
#include "ui/DevicePixels.h"
#include "ui/PuzzleGrid.h"
#include "ui/PuzzleTiles.h"

#include <QApplication>
#include <QTest>
#include <cmath>
#include <set>

namespace vorlo {

namespace {

qreal RunScale() {
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
               ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
               : 1.0;
}

// The runs of pixels other than background along one line of an image.
struct Run {
    int start;
    int length;
    std::set<QRgb> colours;
};

std::vector<Run> Runs(const QImage& image, QPoint from, QPoint step, QRgb background) {
    std::vector<Run> runs;
    bool inside = false;
    for (QPoint p = from; image.rect().contains(p); p += step) {
        const QRgb colour = image.pixel(p) | 0xff000000;
        const int at = step.x() ? p.x() : p.y();
        if (colour == background) {
            inside = false;
            continue;
        }
        if (!inside)
            runs.push_back({at, 0, {}});
        inside = true;
        ++runs.back().length;
        runs.back().colours.insert(colour);
    }
    return runs;
}

QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    return dark;
}

} // namespace

class PuzzleGridLookTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PuzzleGrid> grid_;
    const qreal scale_ = RunScale();
    const int line_ = std::max(1, static_cast<int>(std::floor(scale_ + 1e-6)));
    const int tile_ = qRound(10 * scale_);

    // Row 1 solved, row 2 perfect, row 3 not solved; the current puzzle and
    // the focus out of view.
    QImage Shot(const QPalette& palette) {
        grid_ = std::make_unique<PuzzleGrid>();
        grid_->setFocusPolicy(Qt::NoFocus);
        grid_->setPalette(palette);
        std::vector<PuzzleFigures> figures(PuzzleCount);
        for (int n = 1; n <= 100; ++n)
            figures[n - 1].State = n <= 50 ? PuzzleState::Solved : PuzzleState::Perfect;
        grid_->SetFigures(figures, PuzzleCount);
        grid_->resize(grid_->WholeSize().width(), 100);
        grid_->show();
        if (!QTest::qWaitForWindowExposed(grid_.get()))
            return {};
        return grid_->viewport()->grab().toImage();
    }

    // The device line through the middle of row row's tiles, from just
    // before the first tile on.
    QPoint RowStart(int row) const {
        const QRect first = grid_->TileRect(row * 50 + 1);
        return QPoint(qRound(first.left() * scale_) - 2, qRound(first.center().y() * scale_));
    }

    // Along the middle of a row, every tile of the given colours, and each
    // a run of tile pixels, or where it is an outline, two runs of a line.
    void CheckRow(const QImage& image, int row, const std::set<QRgb>& allowed, bool outline) {
        const QRgb base = grid_->palette().color(QPalette::Base).rgb();
        const std::vector<Run> runs = Runs(image, RowStart(row), QPoint(1, 0), base);
        const int perTile = outline ? 2 : 1;
        QCOMPARE(int(runs.size()), 50 * perTile);
        std::set<int> pitches;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            QCOMPARE(runs[i].length, outline ? line_ : tile_);
            for (QRgb colour : runs[i].colours)
                QVERIFY2(allowed.count(colour), qPrintable(QString::number(colour, 16)));
        }
        for (std::size_t i = 0; i < runs.size(); i += perTile) {
            const Run& last = runs[i + perTile - 1];
            QCOMPARE(last.start + last.length - runs[i].start, tile_);
            if (i > 0)
                pitches.insert(runs[i].start - runs[i - perTile].start);
        }
        // Within a block, and between two blocks.
        QCOMPARE(int(pitches.size()), 2);
    }

private slots:
    void everyTileIsWholePixelsAlike_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("standard") << QApplication::palette();
        QTest::newRow("dark") << DarkPalette();
    }

    void everyTileIsWholePixelsAlike() {
        QFETCH(QPalette, palette);
        const QImage image = Shot(palette);
        QVERIFY(!image.isNull());
        QCOMPARE(image.devicePixelRatio(), scale_);
        CheckRow(image, 0, {SolvedColour}, false);
        CheckRow(image, 1, {PerfectColour, PerfectDisc}, false);
        CheckRow(image, 2, {NotSolvedColour(palette)}, true);
    }

    // Down the first column: each state's tile as high as it is wide.
    void everyTileIsSquare() {
        const QImage image = Shot(QApplication::palette());
        QVERIFY(!image.isNull());
        const QRect first = grid_->TileRect(1);
        const QPoint top(qRound(first.center().x() * scale_), 0);
        const std::vector<Run> runs =
            Runs(image, top, QPoint(0, 1), grid_->palette().color(QPalette::Base).rgb());
        QVERIFY(runs.size() >= 4);
        QCOMPARE(runs[0].length, tile_);
        QCOMPARE(runs[1].length, tile_);
        QCOMPARE(runs[1].start - runs[0].start, runs[2].start - runs[1].start);
        QCOMPARE(runs[2].length, line_);
    }

    // A thin ring for the current puzzle, the focus's blue ring outside it,
    // both in the gap: the tile itself stays as it is.
    void theRingsLieInTheGap() {
        QImage image = Shot(QApplication::palette());
        QVERIFY(!image.isNull());
        std::vector<PuzzleFigures> figures(PuzzleCount);
        for (int n = 1; n <= 50; ++n)
            figures[n - 1].State = PuzzleState::Solved;
        grid_->SetFigures(figures, 2);
        grid_->setFocusPolicy(Qt::StrongFocus);
        grid_->setFocus();
        grid_->SetFocused(2);
        QTRY_VERIFY(grid_->hasFocus());
        image = grid_->viewport()->grab().toImage();
        const QRgb base = grid_->palette().color(QPalette::Base).rgb();
        const std::vector<Run> runs = Runs(image, RowStart(0), QPoint(1, 0), base);
        // Tile 1; the rings left of tile 2, a line apart from it; tile 2 as
        // ever; the rings right of it; tile 3. Neither touches a tile.
        QVERIFY(runs.size() >= 5);
        const std::set<QRgb> rings{0xff0066ff, grid_->palette().color(QPalette::Text).rgb()};
        for (int i : {1, 3}) {
            QCOMPARE(runs[i].length, 3 * line_);
            QCOMPARE(runs[i].colours, rings);
        }
        for (int i : {0, 2, 4}) {
            QCOMPARE(runs[i].length, tile_);
            QCOMPARE(runs[i].colours, std::set<QRgb>{SolvedColour});
        }
        QCOMPARE(runs[2].start - (runs[1].start + runs[1].length), line_);
        QCOMPARE(runs[3].start - (runs[2].start + runs[2].length), line_);
    }
};

} // namespace vorlo

QTEST_MAIN(vorlo::PuzzleGridLookTest)
#include "PuzzleGridLookTest.moc"
