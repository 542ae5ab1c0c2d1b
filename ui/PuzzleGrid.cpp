/*
 * Draws the puzzles as a scrolling map of small tiles and lets keyboard and mouse focus and
 * activate them. DeviceMetrics works out the lengths in device pixels for painting, hit testing
 * and scrolling alike, so these agree; the scroll bar and the events count logical pixels and are
 * converted through its scale. Relayout picks columns_, on which the conversions between number
 * and row or column rest. Keys and clicks come to SetFocused, which scrolls, repaints, tells
 * assistive technology and then emits FocusMoved; Activated leaves the action to the owner. Puzzle
 * numbers start at 1, and 0 means no tile.
 */
#include "ui/PuzzleGrid.h"

#include "model/PuzzleFiles.h"
#include "ui/AccessiblePuzzleGrid.h"
#include "ui/DevicePixels.h"
#include "ui/KeyboardCursor.h"
#include "ui/PuzzleTiles.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace vorlo {

namespace {

// In logical pixels. The gap between tiles holds the current puzzle's ring
// and the focus ring, a line and two lines wide, a line apart from the tile
// and at least a line from its neighbour.
constexpr int TileSize = 10;
constexpr int TilePitch = 15;
constexpr int BlockGap = 4; // after every ten columns
constexpr int Margin = 5;
constexpr int LabelPixels = 10;
constexpr int LabelSpace = 6;
constexpr int Block = 10;
constexpr int WidestRow = 50;
// Each divides the puzzles into whole rows of whole blocks.
constexpr int RowLengths[] = {50, 40, 20, 10};

QFont LabelFont(const QFont& font, qreal scale) {
    QFont label = font;
    label.setPixelSize(std::max(1, qRound(LabelPixels * scale)));
    return label;
}

// A frame of width pixels just inside outer.
void FillRing(QPainter& painter, const QRect& outer, int width, const QColor& colour) {
    painter.fillRect(outer.left(), outer.top(), outer.width(), width, colour);
    painter.fillRect(outer.left(), outer.bottom() + 1 - width, outer.width(), width, colour);
    painter.fillRect(outer.left(), outer.top(), width, outer.height(), colour);
    painter.fillRect(outer.right() + 1 - width, outer.top(), width, outer.height(), colour);
}

} // namespace

// Every length in device pixels, each a whole number, so that every tile and
// every gap is as wide as every other.
struct PuzzleGrid::Metrics {
    qreal scale;
    int line;
    int tile;
    int pitch;
    int block;
    int margin;
    int labels; // the row numbers' column, with its space
    int columns;
    int indent; // what centres the rows in a wider view

    int TileX(int column) const {
        // The division is whole: at scale 1 columns 0 to 9 add no block gap, and column 10 stands
        // 10 * 15 + 4 = 154 pixels right of column 0.
        return indent + margin + labels + column * pitch + column / Block * block;
    }
    int TileY(int row) const { return margin + row * pitch; }
    int Width() const {
        return margin + labels + (columns - 1) * pitch + (columns - 1) / Block * block + tile +
               margin;
    }
    int Height(int rows) const { return TileY(rows - 1) + tile + margin; }
};

PuzzleGrid::PuzzleGrid(QWidget* parent) : QAbstractScrollArea(parent), figures_(PuzzleCount) {
    InstallAccessiblePuzzleGrid();
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
    setAccessibleName(QStringLiteral("All puzzles"));
}

PuzzleGrid::Metrics PuzzleGrid::DeviceMetrics(int columns) const {
    const qreal scale = devicePixelRatioF();
    Metrics m{};
    m.scale = scale;
    // The small addition keeps a scale a hair below a whole number, say 1.9999999, from losing a
    // pixel: it gives 2. A scale of 1.5 gives 1.
    m.line = std::max(1, static_cast<int>(std::floor(scale + 1e-6)));
    m.tile = qRound(TileSize * scale);
    m.pitch = qRound(TilePitch * scale);
    m.block = qRound(BlockGap * scale);
    m.margin = qRound(Margin * scale);
    m.labels = QFontMetrics(LabelFont(font(), scale)).horizontalAdvance(QStringLiteral("0000")) +
               qRound(LabelSpace * scale);
    m.columns = columns;
    // Comes last, since Width() reads the fields set above. A view narrower than the rows gives 0,
    // so that they start at the left edge.
    m.indent = std::max(0, (static_cast<int>(viewport()->width() * scale) - m.Width()) / 2);
    return m;
}

void PuzzleGrid::SetFigures(std::vector<PuzzleFigures> figures, int current) {
    figures.resize(PuzzleCount);
    std::vector<int> renamed;
    // Gathered before the members change, for it compares old with new, and told after they have.
    // When the current puzzle moves from 7 to 8, both are listed.
    if (QAccessible::isActive())
        for (int n = 1; n <= PuzzleCount; ++n)
            if (figures[n - 1] != figures_[n - 1] || ((n == current) != (n == current_)))
                renamed.push_back(n);
    figures_ = std::move(figures);
    current_ = std::clamp(current, 1, PuzzleCount);
    viewport()->update();
    for (int n : renamed)
        TellAccessibleTileRenamed(*this, n);
}

void PuzzleGrid::SetFocused(int number) {
    number = std::clamp(number, 1, PuzzleCount);
    if (number == focused_)
        return;
    focused_ = number;
    ScrollTo(number);
    viewport()->update();
    TellFocus();
    emit FocusMoved(number);
}

void PuzzleGrid::Activate(int number) {
    SetFocused(number);
    emit Activated(focused_);
}

int PuzzleGrid::Rows() const {
    return PuzzleCount / columns_;
}

int PuzzleGrid::RowsInView() const {
    const Metrics m = DeviceMetrics(columns_);
    return std::max(1, static_cast<int>(viewport()->height() * m.scale) / m.pitch);
}

void PuzzleGrid::Relayout() {
    const Metrics widest = DeviceMetrics(WidestRow);
    const int room = static_cast<int>(viewport()->width() * widest.scale);
    // Rows are tried longest first; the shortest stands even where it is wider than the view.
    columns_ = RowLengths[std::size(RowLengths) - 1];
    for (int columns : RowLengths)
        if (DeviceMetrics(columns).Width() <= room) {
            columns_ = columns;
            break;
        }
    const Metrics m = DeviceMetrics(columns_);
    const int height = static_cast<int>(std::ceil(m.Height(Rows()) / m.scale));
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, height - viewport()->height()));
    bar->setSingleStep(TilePitch);
    bar->setPageStep(viewport()->height());
    // After the range, since the bar clamps a new value to it. A new row length may have put the
    // focused puzzle in another row.
    ScrollTo(focused_);
    viewport()->update();
}

QSize PuzzleGrid::WholeSize() const {
    const Metrics m = DeviceMetrics(WidestRow);
    const QSize content(static_cast<int>(std::ceil(m.Width() / m.scale)),
                        static_cast<int>(std::ceil(m.Height(PuzzleCount / WidestRow) / m.scale)));
    // With the bar's width counted in, the widest rows still fit when a lower window brings the
    // bar up.
    return content +
           QSize(2 * frameWidth() + verticalScrollBar()->sizeHint().width(), 2 * frameWidth());
}

QSize PuzzleGrid::sizeHint() const {
    return WholeSize();
}

QSize PuzzleGrid::minimumSizeHint() const {
    const Metrics m = DeviceMetrics(Block);
    return QSize(static_cast<int>(std::ceil(m.Width() / m.scale)) + 2 * frameWidth() +
                     verticalScrollBar()->sizeHint().width(),
                 static_cast<int>(std::ceil(m.Height(3) / m.scale)) + 2 * frameWidth());
}

int PuzzleGrid::TileAt(QPointF point) const {
    const Metrics m = DeviceMetrics(columns_);
    const int offset = qRound(verticalScrollBar()->value() * m.scale);
    const qreal x = point.x() * m.scale;
    const qreal y = point.y() * m.scale + offset;
    // A tile also takes half the gap around it. At scale 1 half is 2 and the first tile spans y 5
    // to 14: y = 17 gives 14 / 15, row 0, and y = 18 gives 15 / 15, row 1.
    const int half = (m.pitch - m.tile) / 2;
    const int row = static_cast<int>(std::floor((y - m.margin + half) / m.pitch));
    if (x < m.TileX(0) - half || x >= m.TileX(columns_ - 1) + m.tile + half || row < 0 ||
        row >= Rows() || y < m.margin - half)
        return 0;
    // The block gaps make the columns uneven, so one division cannot find the column: the nearest
    // centre wins, and the left one of two equally near.
    int column = 0;
    for (int c = 1; c < columns_; ++c)
        if (std::abs(x - m.TileX(c) - m.tile / 2.0) < std::abs(x - m.TileX(column) - m.tile / 2.0))
            column = c;
    return row * columns_ + column + 1;
}

QRect PuzzleGrid::TileRect(int number) const {
    const Metrics m = DeviceMetrics(columns_);
    const int offset = qRound(verticalScrollBar()->value() * m.scale);
    const int x = m.TileX((number - 1) % columns_);
    const int y = m.TileY((number - 1) / columns_) - offset;
    // In the viewport's logical coordinates; a tile scrolled out of view gets a rectangle outside
    // the viewport, which TileInView relies on.
    return QRectF(x / m.scale, y / m.scale, m.tile / m.scale, m.tile / m.scale).toRect();
}

bool PuzzleGrid::TileInView(int number) const {
    return viewport()->rect().intersects(TileRect(number));
}

// Far enough that the focus ring shows whole.
void PuzzleGrid::ScrollTo(int number) {
    const Metrics m = DeviceMetrics(columns_);
    // Must match paintEvent, where the focus ring starts two lines from the tile and is two lines
    // wide.
    const int ring = 4 * m.line;
    const int top = m.TileY((number - 1) / columns_) - ring;
    const int bottom = top + m.tile + 2 * ring;
    QScrollBar* bar = verticalScrollBar();
    const int shownTop = qRound(bar->value() * m.scale);
    const int shownBottom = shownTop + static_cast<int>(viewport()->height() * m.scale);
    // Scrolls no further than needed. At scale 1 row 30 has top 5 + 450 - 4 = 451 and bottom 469,
    // so a view 300 high that ends above it goes to 169.
    if (top < shownTop)
        bar->setValue(static_cast<int>(std::floor(top / m.scale)));
    else if (bottom > shownBottom)
        bar->setValue(static_cast<int>(std::ceil(bottom / m.scale)) - viewport()->height());
}

void PuzzleGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const Metrics m = DeviceMetrics(columns_);
    // Where the viewport's corner lies on the paint device. It and exposed are taken before
    // UseDevicePixels changes the painter's coordinates; the translate below makes that corner (0,
    // 0) again.
    const QPoint origin = painter.deviceTransform().map(QPointF(0, 0)).toPoint();
    const QRect exposed = DeviceRect(painter, event->rect()).translated(-origin);
    UseDevicePixels(painter);
    painter.translate(origin);
    const int offset = qRound(verticalScrollBar()->value() * m.scale);
    // One row more on either side, as rings and row numbers can reach beyond their own row. At
    // scale 1, unscrolled, y 100 to 129 gives rows 5 to 9.
    const int first = std::max(0, (exposed.top() + offset - m.margin) / m.pitch - 1);
    const int last = std::min(Rows() - 1, (exposed.bottom() + offset - m.margin) / m.pitch + 1);
    const QPalette& colours = palette();
    painter.setFont(LabelFont(font(), m.scale));
    painter.setPen(colours.color(QPalette::Text));
    const int labelRight = m.indent + m.margin + m.labels - qRound(LabelSpace * m.scale);
    for (int row = first; row <= last; ++row) {
        const int y = m.TileY(row) - offset;
        painter.drawText(QRect(0, y - m.pitch, labelRight, m.tile + 2 * m.pitch),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(row * columns_ + 1));
        for (int column = 0; column < columns_; ++column) {
            const int number = row * columns_ + column + 1;
            DrawTile(painter, QRect(m.TileX(column), y, m.tile, m.tile), figures_[number - 1].State,
                     m.line, colours);
        }
    }
    const auto ringAround = [&](int number, int distance, int width, const QColor& colour) {
        const int x = m.TileX((number - 1) % columns_);
        const int y = m.TileY((number - 1) / columns_) - offset;
        const int out = distance + width;
        FillRing(painter, QRect(x - out, y - out, m.tile + 2 * out, m.tile + 2 * out), width,
                 colour);
    };
    // Drawn over the tiles. On one tile the two rings lie side by side: at scale 1 this one takes
    // the second pixel out from the tile, the focus ring the third and fourth.
    ringAround(current_, m.line, m.line, colours.color(QPalette::Text));
    if (hasFocus())
        ringAround(focused_, 2 * m.line, 2 * m.line, QColor(KeyboardCursor::Colour));
}

void PuzzleGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    Relayout();
}

void PuzzleGrid::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        Relayout();
}

void PuzzleGrid::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int n = focused_;
    const int column = (n - 1) % columns_;
    const int page = RowsInView() * columns_;
    switch (event->key()) {
    case Qt::Key_Left:
        MoveFocus(n - 1);
        break;
    case Qt::Key_Right:
        MoveFocus(n + 1);
        break;
    case Qt::Key_Up:
        MoveFocus(n - columns_);
        break;
    case Qt::Key_Down:
        MoveFocus(n + columns_);
        break;
    case Qt::Key_Home:
        MoveFocus(1);
        break;
    case Qt::Key_End:
        MoveFocus(PuzzleCount);
        break;
    // In the same column, at most to the first or the last row.
    case Qt::Key_PageUp:
        // With 50 columns, a page of 500 and puzzle 73 focused, 73 - 500 is below 1 and column is
        // 22, so the focus goes to 23.
        MoveFocus(n - page >= 1 ? n - page : column + 1);
        break;
    case Qt::Key_PageDown:
        MoveFocus(n + page <= PuzzleCount ? n + page : PuzzleCount - columns_ + column + 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!event->isAutoRepeat())
            Activate(focused_);
        break;
    default:
        // The base class leaves keys it does not use unaccepted, and they go on to the parent: so
        // MapWindow gets N and Escape while the grid has the focus.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

// A move that would pass either end stays where it is.
void PuzzleGrid::MoveFocus(int number) {
    if (number >= 1 && number <= PuzzleCount)
        SetFocused(number);
}

void PuzzleGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Comes first, since TellFocus reports a tile only while the grid has the focus. A click
    // beside the tiles leaves the focused tile as it was.
    setFocus(Qt::MouseFocusReason);
    if (const int number = TileAt(event->position()))
        SetFocused(number);
}

void PuzzleGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The first click has focused its tile; if the second falls on another, because the pointer
    // slid or the first click scrolled the grid, nothing is activated.
    if (const int number = TileAt(event->position()); number && number == focused_)
        emit Activated(number);
}

void PuzzleGrid::mouseMoveEvent(QMouseEvent* event) {
    SetPointed(TileAt(event->position()));
}

bool PuzzleGrid::viewportEvent(QEvent* event) {
    // The Leave goes to the viewport and no move event reports it, so the pointed tile is cleared
    // here; MapWindow then shows the focused puzzle's figures.
    if (event->type() == QEvent::Leave)
        SetPointed(0);
    return QAbstractScrollArea::viewportEvent(event);
}

void PuzzleGrid::SetPointed(int number) {
    if (number == pointed_)
        return;
    pointed_ = number;
    emit PointerMoved(number);
}

// The toolkit tells of the grid's own focus after this handler: the tile's
// comes after it, as the last word on where the focus is.
void PuzzleGrid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    QMetaObject::invokeMethod(this, &PuzzleGrid::TellFocus, Qt::QueuedConnection);
}

// The focus ring goes with the focus.
void PuzzleGrid::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void PuzzleGrid::TellFocus() {
    // Asked when the call runs: a queued one may find the focus gone again, and SetFocused can
    // change the tile while another widget has the focus.
    if (hasFocus())
        TellAccessibleTileFocused(*this, focused_);
}

} // namespace vorlo
