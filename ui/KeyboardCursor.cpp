#include "ui/KeyboardCursor.h"

#include "ui/DevicePixels.h"
#include "ui/SpeedButton.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace vorlo {

namespace {

// The white gap between two cells, which the ring fills.
constexpr int Gap = 2;

} // namespace

KeyboardCursor::KeyboardCursor(const Cells& cells, std::function<void(CellNumber)> press)
    : QWidget(cells[1]->parentWidget()), cells_(cells), press_(std::move(press)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    Place(cell_);
    lower();
    hide();
}

bool KeyboardCursor::HandleKey(const QKeyEvent& key) {
    if (key.modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_Left:
        Step(0, -1);
        return true;
    case Qt::Key_Right:
        Step(0, 1);
        return true;
    case Qt::Key_Up:
        Step(-1, 0);
        return true;
    case Qt::Key_Down:
        Step(1, 0);
        return true;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A mouse cannot repeat a click by holding it either; and an Enter
        // that closed the message box must not go on to press the next
        // puzzle. Every repeat carries the flag by the time it comes here,
        // whatever the platform said (session/KeyPresses.h).
        if (key.isAutoRepeat())
            return true;
        if (!Shown())
            Show();
        else
            press_(cell_);
        return true;
    default:
        return false;
    }
}

void KeyboardCursor::PointerPressed() {
    Hide();
}

void KeyboardCursor::PointerPressedOn(CellNumber n) {
    Hide();
    Place(n);
}

void KeyboardCursor::paintEvent(QPaintEvent*) {
    // The cell covers the middle, so a filled rectangle leaves the ring.
    QPainter painter(this);
    const QRect ring = DeviceRect(painter, rect());
    UseDevicePixels(painter);
    painter.fillRect(ring, QColor(Colour));
}

void KeyboardCursor::Step(int rows, int columns) {
    if (!Shown()) {
        Show();
        return;
    }
    const int row = std::clamp(CellRow(cell_) + rows, 0, BoardSide - 1);
    const int column = std::clamp(CellColumn(cell_) + columns, 0, BoardSide - 1);
    const auto next = static_cast<CellNumber>(row * BoardSide + column + 1);
    if (next == cell_)
        return;
    TellFocus(false);
    Place(next);
    TellFocus(true);
}

void KeyboardCursor::Show() {
    show();
    TellFocus(true);
}

void KeyboardCursor::Hide() {
    if (!Shown())
        return;
    hide();
    TellFocus(false);
}

void KeyboardCursor::Place(CellNumber n) {
    cell_ = n;
    setGeometry(cells_[n]->geometry().adjusted(-Gap, -Gap, Gap, Gap));
}

void KeyboardCursor::TellFocus(bool focused) {
    cells_[cell_]->SetKeyboardFocus(focused);
}

} // namespace vorlo
