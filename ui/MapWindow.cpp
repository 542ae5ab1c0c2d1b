#include "ui/MapWindow.h"

#include "model/PuzzleFiles.h"
#include "ui/ErrorBox.h"
#include "ui/Label.h"
#include "ui/Pictures.h"
#include "ui/PuzzleGrid.h"
#include "ui/PuzzleTiles.h"
#include "session/Placement.h"
#include "ui/DevicePixels.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>

namespace vorlo {

namespace {

// Each standing's tile beside its word, drawn as the grid draws it.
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
            DrawTile(painter, QRect(tile.topLeft(), QSize(tile.width(), tile.width())),
                     entry.standing, line, palette());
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
        Standing standing;
        QString word;
    };
    static constexpr int TileSize = 10;
    static constexpr int Space = 4;
    const std::array<Entry, 3> Entries{{{Standing::NotSolved, QStringLiteral("not solved")},
                                        {Standing::Solved, QStringLiteral("solved")},
                                        {Standing::Perfect, QStringLiteral("perfect")}}};
};

} // namespace

MapWindow::MapWindow(PuzzleMapSource& source, QWidget* owner)
    : QWidget(owner, Qt::Window), source_(source) {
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
    NextUnsolved = new QPushButton(QStringLiteral("&Next unsolved"), this);
    NextUnsolved->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Figures, 1);
    bottom->addWidget(NextUnsolved);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Counts);
    layout->addWidget(Legend);
    layout->addWidget(Grid, 1);
    layout->addLayout(bottom);
    connect(Grid, &PuzzleGrid::Activated, this, &MapWindow::Go);
    connect(Grid, &PuzzleGrid::FocusMoved, this, &MapWindow::ShowFigures);
    connect(Grid, &PuzzleGrid::PointerMoved, this, &MapWindow::ShowFigures);
    connect(NextUnsolved, &QPushButton::clicked, this, &MapWindow::GoToNextUnsolved);
}

void MapWindow::Refresh() {
    std::vector<MapFigures> figures = source_.AllFigures();
    figures.resize(PuzzleCount);
    const int current = source_.CurrentNumber();
    solved_ = static_cast<int>(std::count_if(figures.begin(), figures.end(), [](const auto& f) {
        return f.standing != Standing::NotSolved;
    }));
    perfect_ = static_cast<int>(std::count_if(figures.begin(), figures.end(), [](const auto& f) {
        return f.standing == Standing::Perfect;
    }));
    Grid->SetFigures(std::move(figures), current);
    setWindowTitle(
        QStringLiteral("Vorlo! Puzzles — %1 of %2 solved").arg(solved_).arg(PuzzleCount));
    Counts->SetText(
        QStringLiteral("Solved %1 of %2, perfect %3").arg(solved_).arg(PuzzleCount).arg(perfect_));
    NextUnsolved->setEnabled(solved_ < PuzzleCount);
    ShowFigures();
}

void MapWindow::Open() {
    Refresh();
    Grid->SetFocused(Grid->Current());
    if (!placed_ && parentWidget()) {
        resize(sizeHint());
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

std::optional<int> MapWindow::NextUnsolvedNumber() const {
    for (int step = 1; step <= PuzzleCount; ++step) {
        const int number = (Grid->Current() - 1 + step) % PuzzleCount + 1;
        if (Grid->Figures(number).standing == Standing::NotSolved)
            return number;
    }
    return std::nullopt;
}

// As from the game's own menus; never while a box of the game waits for the
// player, which an assistive technology's action could reach.
void MapWindow::Go(int number) {
    if (QApplication::activeModalWidget())
        return;
    bool gone = false;
    Guarded([&] {
        source_.GoTo(number);
        gone = true;
    });
    if (gone)
        close();
}

void MapWindow::GoToNextUnsolved() {
    if (const std::optional<int> number = NextUnsolvedNumber())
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
