#include "ui/Screen.h"

#include "ui/WindowManager.h"

#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace vorlo {

namespace {

// Between a window and the one it is placed beside.
constexpr int BesideGap = 8;

} // namespace

QRect DeviceRect(const QPainter& painter, const QRectF& logical) {
    // Corner by corner, each rounded to the nearest pixel edge: the rule the
    // toolkit uses for the clip of a widget at a fractional scale.
    const QTransform& toDevice = painter.deviceTransform();
    const QPoint topLeft = toDevice.map(logical.topLeft()).toPoint();
    const QPoint bottomRight = toDevice.map(logical.bottomRight()).toPoint();
    return QRect(topLeft, bottomRight - QPoint(1, 1));
}

qreal DeviceScale(const QPainter& painter) {
    return painter.deviceTransform().m11();
}

int DeviceLine(const QPainter& painter) {
    // Never rounded up: outline and bevel together stay within the two
    // logical pixels that the picture leaves free on each side.
    return std::max(1, static_cast<int>(std::floor(DeviceScale(painter) + 1e-6)));
}

void UseDevicePixels(QPainter& painter) {
    painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
}

QPoint CentredFramePosition(const QRect& screen, const QSize& outer) {
    return screen.topLeft() + QPoint(std::max(0, (screen.width() - outer.width()) / 2),
                                     std::max(0, (screen.height() - outer.height()) / 2));
}

QPoint BesideFramePosition(const QRect& screen, const QRect& other, const QSize& outer) {
    const int lowest = std::max(screen.top(), screen.bottom() + 1 - outer.height());
    const int top = std::clamp(other.top(), screen.top(), lowest);
    const int right = other.right() + 1 + BesideGap;
    if (right + outer.width() <= screen.right() + 1)
        return {right, top};
    const int left = other.left() - BesideGap - outer.width();
    if (left >= screen.left())
        return {left, top};
    // The cover is least in one of the corners, as it is along each axis at
    // one of the ends; the first of equals wins.
    const int rightmost = std::max(screen.left(), screen.right() + 1 - outer.width());
    QPoint best;
    qint64 leastCover = -1;
    for (const QPoint corner :
         {QPoint(rightmost, screen.top()), QPoint(rightmost, lowest),
          QPoint(screen.left(), screen.top()), QPoint(screen.left(), lowest)}) {
        const QRect covered = QRect(corner, outer) & other;
        const qint64 cover = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        if (leastCover < 0 || cover < leastCover) {
            best = corner;
            leastCover = cover;
        }
    }
    return best;
}

namespace {

// Moves the client area of the window so that its frame of the given
// margins has its top-left corner at frame. The toolkit's own move takes the
// frame's corner as far as it knows the frame, and before the first showing
// it may not know it yet.
void PlaceFrame(QWidget& window, const QPoint& frame, const QMargins& margins) {
    const QPoint client = frame + QPoint(margins.left(), margins.top());
    window.move(client - (window.geometry().topLeft() - window.pos()));
}

QSize OuterSize(const QWidget& window, const QMargins& margins) {
    return window.size().grownBy(margins);
}

} // namespace

void CentreOnScreen(QWidget& window) {
    const QMargins margins = FrameMargins(window);
    PlaceFrame(window,
               CentredFramePosition(window.screen()->geometry(), OuterSize(window, margins)),
               margins);
}

void PlaceBeside(QWidget& window, const QWidget& other) {
    const QMargins margins = FrameMargins(window);
    PlaceFrame(window,
               BesideFramePosition(other.screen()->geometry(), other.frameGeometry(),
                                   OuterSize(window, margins)),
               margins);
}

void RefuseWindowStates(QWidget& window, Qt::WindowStates refused) {
    if (!(window.windowState() & refused))
        return;
    // After the change has reached every window it concerns.
    QMetaObject::invokeMethod(
        &window, [&window, refused] { window.setWindowState(window.windowState() & ~refused); },
        Qt::QueuedConnection);
}

} // namespace vorlo
