#include "ui/MapWindow.h"

#include "game/Game.h"
#include "model/PuzzleFiles.h"
#include "session/Placement.h"
#include "ui/DevicePixels.h"
#include "ui/ErrorBox.h"
#include "ui/Label.h"
#include "ui/Pictures.h"
#include "ui/PuzzleGrid.h"
#include "ui/PuzzleTiles.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <array>

namespace vorlo {

namespace {

// Each state's tile beside its word, drawn as the grid draws it.
class MapLegend : public QWidget {
public:
    explicit MapLegend(QWidget* parent) : QWidget(parent) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setAccessibleName(QStringLiteral("Not solved: a hollow square. Solved: a green square. "
                                         "Perfect, solved in the fewest presses: a gold square "
                                         "with a black disc."));
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        int width = 0;
        for (const Entry& entry : Entries)
            width += TileSize + Space + metrics.horizontalAdvance(entry.word) + 2 * Space;
        return {width - 2 * Space, std::max(TileSize, metrics.height())};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetrics metrics(font());
        const int tileTop = (height() - TileSize) / 2;
        int x = 0;
        for (const Entry& entry : Entries) {
            const QRect tile = DeviceRect(painter, QRectF(x, tileTop, TileSize, TileSize));
            const int line = DeviceLine(painter);
            painter.save();
            UseDevicePixels(painter);
            // Square whatever the rounding of its corners.
            DrawTile(painter, QRect(tile.topLeft(), QSize(tile.width(), tile.width())), entry.state,
                     line, palette());
            painter.restore();
            x += TileSize + Space;
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
                             entry.word);
            x += metrics.horizontalAdvance(entry.word) + 2 * Space;
        }
    }

private:
    struct Entry {
        PuzzleState state;
        QString word;
    };
    static constexpr int TileSize = 10;
    static constexpr int Space = 4;
    const std::array<Entry, 3> Entries{{{PuzzleState::NotSolved, QStringLiteral("not solved")},
                                        {PuzzleState::Solved, QStringLiteral("solved")},
                                        {PuzzleState::Perfect, QStringLiteral("perfect")}}};
};

} // namespace

const PuzzleMap& GameMapSource::Map() {
    return game_.Map();
}

int GameMapSource::CurrentNumber() const {
    return game_.State().CurrentNumber;
}

void GameMapSource::GoTo(std::int16_t number) {
    game_.FileGoTo(number);
}

MapWindow::MapWindow(std::unique_ptr<MapSource> source, QWidget* owner)
    : QWidget(owner, Qt::Window), source_(std::move(source)) {
    setWindowIcon(MainIcon());
    // Closing the main window ends the program even while the map is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    // As wide as the widest counts, for a live label keeps its size.
    const QSize counts = QFontMetrics(font()).size(
        Qt::TextSingleLine, QStringLiteral("Solved %1 of %1, perfect %1").arg(PuzzleCount));
    Counts = new TLabel(QString(), QRect(QPoint(), counts), QString(), this, TLabel::Speech::Live);
    Legend = new MapLegend(this);
    Grid = new PuzzleGrid(this);
    Figures = new QLabel(this);
    Figures->setTextFormat(Qt::PlainText);
    // A longer text under the pointer must not widen the window.
    Figures->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    NextUnsolved = new QPushButton(QStringLiteral("&Next unsolved"), this);
    NextUnsolved->setAutoDefault(false);
    // The figures take the whole width, for the map may be narrow beside
    // the game.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Counts);
    layout->addWidget(Legend);
    layout->addWidget(Grid, 1);
    layout->addWidget(Figures);
    layout->addWidget(NextUnsolved, 0, Qt::AlignRight);
    connect(Grid, &PuzzleGrid::Activated, this, &MapWindow::Go);
    connect(Grid, &PuzzleGrid::FocusMoved, this, &MapWindow::ShowFigures);
    connect(Grid, &PuzzleGrid::PointerMoved, this, &MapWindow::ShowFigures);
    connect(NextUnsolved, &QPushButton::clicked, this, &MapWindow::GoToNextUnsolved);
}

void MapWindow::Refresh() {
    const PuzzleMap& map = source_->Map();
    const int current = source_->CurrentNumber();
    if (&map == shownMap_ && map.Revision() == shownRevision_ && current == Grid->Current())
        return;
    std::vector<PuzzleFigures> figures(PuzzleCount);
    for (std::int16_t k = 1; k <= PuzzleCount; ++k)
        figures[k - 1] = map.At(k);
    Grid->SetFigures(std::move(figures), current);
    shownMap_ = &map;
    shownRevision_ = map.Revision();
    const int solved = map.SolvedCount();
    setWindowTitle(QStringLiteral("Vorlo! Puzzles — %1 of %2 solved").arg(solved).arg(PuzzleCount));
    // A live label reads out each text it is given: only new counts are news.
    const QString counts = QStringLiteral("Solved %1 of %2, perfect %3")
                               .arg(solved)
                               .arg(PuzzleCount)
                               .arg(map.PerfectCount());
    if (counts != Counts->text())
        Counts->SetText(counts);
    NextUnsolved->setEnabled(solved < PuzzleCount);
    ShowFigures();
}

void MapWindow::Open() {
    Refresh();
    Grid->SetFocused(Grid->Current());
    if (!placed_ && parentWidget()) {
        // Every puzzle in view where the screen has room. A compositor tells
        // of neither its panels nor the title bar it asks the game to draw,
        // so some room is left for them whatever the placement finds.
        const QSize room = parentWidget()->screen()->availableGeometry().size() * 0.85;
        resize(sizeHint().boundedTo(room).expandedTo(minimumSizeHint()));
        PlaceBeside(*this, *parentWidget()->window(), minimumSizeHint());
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
    Grid->setFocus(Qt::OtherFocusReason);
    // Read out as the map opens, as each change of them is while it is open.
    Counts->SetText(Counts->text());
}

// As from the game's own menus; never while a box of the game waits for the
// player, which an assistive technology's action could reach.
void MapWindow::Go(int number) {
    if (QApplication::activeModalWidget())
        return;
    bool gone = false;
    Guarded([&] {
        source_->GoTo(static_cast<std::int16_t>(number));
        gone = true;
    });
    if (gone)
        close();
}

void MapWindow::GoToNextUnsolved() {
    std::optional<std::int16_t> number;
    Guarded([&] {
        number = source_->Map().FirstUnsolvedAfter(static_cast<std::int16_t>(Grid->Current()));
    });
    if (number)
        Go(*number);
}

void MapWindow::ShowFigures() {
    const int number = Grid->Pointed() ? Grid->Pointed() : Grid->Focused();
    Figures->setText(FiguresText(number, Grid->Figures(number)));
}

void MapWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_N && !(event->modifiers() & ~Qt::KeypadModifier)) {
        GoToNextUnsolved();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vorlo
