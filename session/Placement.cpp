#include "session/Placement.h"

#include "session/WindowManager.h"
#include "session/WindowStates.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace vorlo {

namespace {

// Between a window and the one it is placed beside.
constexpr int BesideGap = 8;

} // namespace

QPoint CentredFramePosition(const QRect& screen, const QSize& outer) {
    return screen.topLeft() + QPoint(std::max(0, (screen.width() - outer.width()) / 2),
                                     std::max(0, (screen.height() - outer.height()) / 2));
}

QRect BesideFrame(const QRect& screen, const QRect& other, const QSize& wanted,
                  const QSize& least) {
    const QSize outer = wanted.boundedTo(screen.size());
    const int lowest = std::max(screen.top(), screen.bottom() + 1 - outer.height());
    const int top = std::clamp(other.top(), screen.top(), lowest);
    const int right = other.right() + 1 + BesideGap;
    const int rightRoom = screen.right() + 1 - right;
    const int leftRoom = other.left() - BesideGap - screen.left();
    if (outer.width() <= rightRoom)
        return {QPoint(right, top), outer};
    if (outer.width() <= leftRoom)
        return {QPoint(other.left() - BesideGap - outer.width(), top), outer};
    const int rightmost = std::max(screen.left(), screen.right() + 1 - outer.width());
    const int left = std::clamp(other.left(), screen.left(), rightmost);
    const int below = other.bottom() + 1 + BesideGap;
    const int belowRoom = std::min(outer.height(), screen.bottom() + 1 - below);
    const int aboveRoom = std::min(outer.height(), other.top() - BesideGap - screen.top());
    // The first of equals wins.
    std::optional<QRect> roomiest;
    for (const QRect& room :
         {QRect(right, top, rightRoom, outer.height()),
          QRect(screen.left(), top, leftRoom, outer.height()),
          QRect(left, below, outer.width(), belowRoom),
          QRect(left, other.top() - BesideGap - aboveRoom, outer.width(), aboveRoom)}) {
        const bool largeEnough = room.width() >= least.width() && room.height() >= least.height();
        if (largeEnough && (!roomiest || qint64(room.width()) * room.height() >
                                             qint64(roomiest->width()) * roomiest->height()))
            roomiest = room;
    }
    if (roomiest)
        return *roomiest;
    // The cover is least in one of the corners, as it is along each axis at
    // one of the ends; the first of equals wins.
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
    return {best, outer};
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

void PlaceBeside(QWidget& window, QWidget& other, const QSize& least) {
    const QMargins margins = FrameMargins(window);
    const QRect screen = other.screen()->availableGeometry();
    if (OnWayland()) {
        // Where the other window is, only the compositor knows.
        window.resize(OuterSize(window, margins).boundedTo(screen.size()).shrunkBy(margins));
        return;
    }
    // The other window's frame as its window manager says: the toolkit's
    // idea of it can lag behind the window manager's changes, and has been
    // seen to count no frame at all.
    const QRect otherFrame = other.geometry().marginsAdded(FrameMargins(other));
    const QRect frame = BesideFrame(screen, otherFrame, OuterSize(window, margins), least);
    window.resize(frame.size().shrunkBy(margins));
    PlaceFrame(window, frame.topLeft(), margins);
}

} // namespace vorlo
