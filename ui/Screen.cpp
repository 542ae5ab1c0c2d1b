#include "ui/Screen.h"

#include "session/WindowManager.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>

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

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

namespace {

constexpr Qt::WindowStates FillingStates = Qt::WindowMaximized | Qt::WindowFullScreen;
constexpr char HiddenForMinimise[] = "vorloHiddenForMinimise";

// Watches each window that the toolkit makes for the widget, for it makes a
// box's window afresh for each showing.
class CompositorStateFollower : public QObject {
public:
    CompositorStateFollower(QWidget& window, WindowKind kind)
        : QObject(&window), window_(window), kind_(kind) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Show || window_.windowHandle() == followed_)
            return false;
        followed_ = window_.windowHandle();
        // The title bar's request reaches the window's state at once, in the
        // same turn of the event loop as the request to the compositor.
        connect(followed_, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            if (FillingStates & state)
                LiftSizeLimit();
            // After the title bar's click has been handled.
            if (state == Qt::WindowMinimized && kind_ == WindowKind::Box)
                QMetaObject::invokeMethod(
                    &window_,
                    [this] {
                        window_.setProperty(HiddenForMinimise, true);
                        window_.hide();
                    },
                    Qt::QueuedConnection);
        });
        // A window shown again in a state that fills the screen asks for it
        // anew.
        if (followed_->windowStates() & FillingStates)
            LiftSizeLimit();
        return false;
    }

private:
    void LiftSizeLimit() { followed_->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)); }

    QWidget& window_;
    const WindowKind kind_;
    QPointer<QWindow> followed_;
};

} // namespace

void FollowCompositorStates(QWidget& window, WindowKind kind) {
    if (OnWayland())
        new CompositorStateFollower(window, kind);
}

bool ShownAgain(QWidget& box) {
    const bool hidden = box.property(HiddenForMinimise).toBool();
    box.setProperty(HiddenForMinimise, false);
    return hidden;
}

void RefuseWindowStates(QWidget& window, Qt::WindowStates refused) {
    if (OnWayland()) {
        // By now the compositor's configure has been taken, in its size.
        QWindow* handle = window.windowHandle();
        if (handle && !(window.windowState() & FillingStates))
            handle->setMaximumSize(window.maximumSize());
        return;
    }
    if (!(window.windowState() & refused))
        return;
    // After the change has reached every window it concerns.
    QMetaObject::invokeMethod(
        &window, [&window, refused] { window.setWindowState(window.windowState() & ~refused); },
        Qt::QueuedConnection);
}

} // namespace vorlo
