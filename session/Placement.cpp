#include "session/Placement.h"

#include "session/WindowManager.h"
#include "session/WindowStates.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

namespace vorlo {

namespace {

// Between a window and the one it is placed beside.
constexpr int BesideGap = 8;

} // namespace

QPoint CentredFramePosition(const QRect& area, const QSize& outer) {
    return area.topLeft() + QPoint(std::max(0, (area.width() - outer.width()) / 2),
                                   std::max(0, (area.height() - outer.height()) / 2));
}

QPoint OverFramePosition(const QRect& area, const QRect& over, const QSize& outer) {
    const QPoint centred = over.topLeft() + QPoint((over.width() - outer.width()) / 2,
                                                   (over.height() - outer.height()) / 2);
    const int right = std::max(area.left(), area.right() + 1 - outer.width());
    const int bottom = std::max(area.top(), area.bottom() + 1 - outer.height());
    return {std::clamp(centred.x(), area.left(), right),
            std::clamp(centred.y(), area.top(), bottom)};
}

QRect BesideFrame(const QRect& area, const QRect& other, const QSize& wanted, const QSize& least) {
    const QSize outer = wanted.boundedTo(area.size());
    const int lowest = std::max(area.top(), area.bottom() + 1 - outer.height());
    const int top = std::clamp(other.top(), area.top(), lowest);
    const int right = other.right() + 1 + BesideGap;
    const int rightRoom = area.right() + 1 - right;
    const int leftRoom = other.left() - BesideGap - area.left();
    if (outer.width() <= rightRoom)
        return {QPoint(right, top), outer};
    if (outer.width() <= leftRoom)
        return {QPoint(other.left() - BesideGap - outer.width(), top), outer};
    const int rightmost = std::max(area.left(), area.right() + 1 - outer.width());
    const int left = std::clamp(other.left(), area.left(), rightmost);
    const int below = other.bottom() + 1 + BesideGap;
    const int belowRoom = std::min(outer.height(), area.bottom() + 1 - below);
    const int aboveRoom = std::min(outer.height(), other.top() - BesideGap - area.top());
    // The first of equals wins.
    std::optional<QRect> roomiest;
    for (const QRect& room :
         {QRect(right, top, rightRoom, outer.height()),
          QRect(area.left(), top, leftRoom, outer.height()),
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
    for (const QPoint corner : {QPoint(rightmost, area.top()), QPoint(rightmost, lowest),
                                QPoint(area.left(), area.top()), QPoint(area.left(), lowest)}) {
        const QRect covered = QRect(corner, outer) & other;
        const qint64 cover = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        if (leastCover < 0 || cover < leastCover) {
            best = corner;
            leastCover = cover;
        }
    }
    return {best, outer};
}

int DeviceCoordinate(int logical, int origin, qreal scale) {
    return origin + qRound((logical - origin) * scale);
}

int LogicalCoordinate(int wanted, int low, int high, int origin, qreal scale) {
    // A logical pixel spans at most scale device pixels, one of the four
    // around wanted is nearest.
    const int around = origin + static_cast<int>(std::floor((wanted - origin) / scale));
    std::optional<int> nearest;
    int distance = 0;
    for (int logical = around - 1; logical <= around + 2; ++logical) {
        const int device = DeviceCoordinate(logical, origin, scale);
        if (device < low || device > high)
            continue;
        if (!nearest || std::abs(device - wanted) < distance) {
            nearest = logical;
            distance = std::abs(device - wanted);
        }
    }
    if (nearest)
        return *nearest;
    int logical = origin + static_cast<int>(std::floor((low - origin) / scale));
    while (DeviceCoordinate(logical, origin, scale) < low)
        ++logical;
    return logical;
}

QRect DeviceArea(const QRect& logical, const QPoint& origin, qreal scale) {
    // The toolkit rounds n device pixels to the logical a where a - 1/2 <=
    // n / scale < a + 1/2; so n lies from First(a) to First(a + 1) - 1.
    const auto first = [scale](qreal a) {
        return static_cast<int>(std::ceil((a - 0.5) * scale - 1e-9));
    };
    const int x = logical.left() - origin.x();
    const int y = logical.top() - origin.y();
    const QPoint topLeft = origin + QPoint(first(x + 1) - 1, first(y + 1) - 1);
    const QPoint end =
        origin + QPoint(first(x) + first(logical.width()), first(y) + first(logical.height()));
    return QRect(topLeft, end - QPoint(1, 1));
}

namespace {

// A window's screen in device pixels, as the toolkit maps it.
struct DeviceScreen {
    QRect workArea;
    QPoint origin;
    qreal scale;
};

// The work area exactly as the window manager tells it, within the device
// pixels that the screen can cover; else as far as the toolkit's rounding
// of it tells.
DeviceScreen DeviceScreenOf(const QScreen& screen, QWidget& window) {
    const QPoint origin = screen.geometry().topLeft();
    const qreal scale = screen.devicePixelRatio();
    const QRect rounded = DeviceArea(screen.availableGeometry(), origin, scale);
    const std::optional<QRect> told = DeviceWorkArea(window);
    if (!told)
        return {rounded, origin, scale};
    const auto largest = [scale](int logical) {
        return static_cast<int>(std::ceil((logical + 0.5) * scale - 1e-9)) - 1;
    };
    const QRect covered(
        origin, QSize(largest(screen.geometry().width()), largest(screen.geometry().height())));
    const QRect area = *told & covered;
    return {area.isEmpty() ? rounded : area, origin, scale};
}

QSize DeviceSize(const QSize& logical, qreal scale) {
    return logical * scale;
}

// The size of a window's client area in device pixels, as the window manager
// gives it: the toolkit asks for a size in steps of its scale, rounded, from
// nothing, and window managers hold a window to those steps.
QSize DeviceClientSize(const QSize& logical, qreal scale) {
    const QSize device = DeviceSize(logical, scale);
    const int step = qRound(scale);
    return QSize(device.width() / step * step, device.height() / step * step);
}

// The frame as the window manager tells it, or else as the toolkit knows it,
// in device pixels.
QMargins DeviceMargins(QWidget& window, qreal scale) {
    if (const std::optional<QMargins> told = DeviceFrameExtents(window))
        return *told;
    const QMargins known = window.windowHandle()->frameMargins();
    return QMargins(qRound(known.left() * scale), qRound(known.top() * scale),
                    qRound(known.right() * scale), qRound(known.bottom() * scale));
}

// The outer frame of a window in device pixels, with its margins.
struct DeviceFrame {
    QRect outer;
    QMargins margins;
};

DeviceFrame DeviceFrameOf(QWidget& window, const DeviceScreen& screen, const QSize& size) {
    const QMargins margins = DeviceMargins(window, screen.scale);
    const QPoint client(DeviceCoordinate(window.geometry().x(), screen.origin.x(), screen.scale),
                        DeviceCoordinate(window.geometry().y(), screen.origin.y(), screen.scale));
    return {QRect(client, DeviceClientSize(size, screen.scale)).marginsAdded(margins), margins};
}

// Moves the window so that the top-left corner of its outer frame, of the
// given device size and margins, comes as near to frame as the toolkit's
// rounding lets it inside the work area, or where it is larger than that,
// from the work area's top-left corner.
void PlaceFrame(QWidget& window, const DeviceScreen& screen, const QPoint& frame,
                const QSize& outer, const QMargins& margins) {
    const QRect& area = screen.workArea;
    const QPoint corner(margins.left(), margins.top());
    const QPoint low = area.topLeft() + corner;
    const QPoint high = QPoint(std::max(area.left(), area.right() + 1 - outer.width()),
                               std::max(area.top(), area.bottom() + 1 - outer.height())) +
                        corner;
    const QPoint client = frame + corner;
    const QPoint logical(
        LogicalCoordinate(client.x(), low.x(), high.x(), screen.origin.x(), screen.scale),
        LogicalCoordinate(client.y(), low.y(), high.y(), screen.origin.y(), screen.scale));
    // The toolkit's own move takes the frame's corner as far as it knows the
    // frame, and before the first showing it may not know it yet.
    window.move(logical - (window.geometry().topLeft() - window.pos()));
}

// Places a window by rule, at once, and again, once, where the window
// manager tells its frame only after it has mapped the window: as soon as
// the window moves, changes its size or is exposed with the frame told.
using PlacementRule = std::function<void()>;

class PlacedAgainWhenFramed : public QObject {
public:
    PlacedAgainWhenFramed(QWidget& window, PlacementRule rule)
        : QObject(&window), window_(window), rule_(std::move(rule)) {
        window.installEventFilter(this);
        window.windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Expose) &&
            DeviceFrameExtents(window_)) {
            window_.removeEventFilter(this);
            window_.windowHandle()->removeEventFilter(this);
            // After the toolkit has taken in the window manager's change.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    rule_();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget& window_;
    PlacementRule rule_;
};

void Place(QWidget& window, const PlacementRule& rule) {
    if (OnWayland())
        return;
    window.winId();
    const bool toldBeforeMapping = DeviceFrameExtents(window).has_value();
    rule();
    if (!toldBeforeMapping && !window.windowHandle()->isExposed())
        new PlacedAgainWhenFramed(window, rule);
}

void CentreIn(QWidget& window, const QScreen& on, const QSize& size) {
    const DeviceScreen screen = DeviceScreenOf(on, window);
    const DeviceFrame frame = DeviceFrameOf(window, screen, size);
    PlaceFrame(window, screen, CentredFramePosition(screen.workArea, frame.outer.size()),
               frame.outer.size(), frame.margins);
}

} // namespace

void CentreInWorkArea(QWidget& window) {
    // Placed again, as large as it was: a window manager may have passed
    // through another size as it maps the window.
    Place(window, [&window, size = window.size()] { CentreIn(window, *window.screen(), size); });
}

void CentreOverOwner(QWidget& box) {
    QWidget* owner = box.parentWidget() ? box.parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible() || owner->isMinimized()) {
        CentreInWorkArea(box);
        return;
    }
    Place(box, [&box, owner, size = box.size()] {
        const DeviceScreen screen = DeviceScreenOf(*owner->screen(), box);
        const DeviceFrame frame = DeviceFrameOf(box, screen, size);
        const QRect over = DeviceFrameOf(*owner, screen, owner->size()).outer;
        PlaceFrame(box, screen, OverFramePosition(screen.workArea, over, frame.outer.size()),
                   frame.outer.size(), frame.margins);
    });
}

void PlaceBeside(QWidget& window, QWidget& other, const QSize& least) {
    const qreal scale = other.screen()->devicePixelRatio();
    if (OnWayland()) {
        // Nor is it the other's child there: weston keeps the keyboard on a
        // window's newest child, whatever the player clicks, and kwin centres
        // a child over its parent.
        window.winId();
        window.windowHandle()->setTransientParent(nullptr);
        // Where the other window is, only the compositor knows, nor does the
        // toolkit know the compositor's panels, nor the title bar of a
        // compositor that draws it: the window leaves a quarter of the
        // screen for them, with the frame that the toolkit draws itself,
        // which is the other's, known since it is shown.
        const QMargins frame = other.windowHandle()->frameMargins();
        const QSize screen = other.screen()->availableGeometry().size();
        window.resize(window.size().grownBy(frame).boundedTo(screen * 3 / 4).shrunkBy(frame));
        return;
    }
    // Placed again, it starts from the size it wanted.
    const QSize wantedClient = window.size();
    Place(window, [&window, &other, least, scale, wantedClient] {
        const DeviceScreen screen = DeviceScreenOf(*other.screen(), window);
        // The other window's frame as its window manager says: the
        // toolkit's idea of it can lag behind the window manager's changes,
        // and has been seen to count no frame at all.
        const QRect over = DeviceFrameOf(other, screen, other.size()).outer;
        const QMargins margins = DeviceMargins(window, scale);
        const QSize wanted = DeviceSize(wantedClient, scale).grownBy(margins);
        const QRect frame = BesideFrame(screen.workArea, over, wanted, DeviceSize(least, scale));
        // A logical size that the toolkit rounds to no more device pixels
        // than the frame leaves, with room to spare for the rounding of the
        // window's position.
        const auto logical = [scale](int device) {
            return static_cast<int>(std::floor(device / scale + 1e-9));
        };
        const int spare = static_cast<int>(std::ceil(scale)) - 1;
        QSize client(logical(frame.width() - margins.left() - margins.right()),
                     logical(frame.height() - margins.top() - margins.bottom()));
        const QSize room = screen.workArea.size().shrunkBy(margins);
        while (client.width() > 1 && DeviceSize(client, scale).width() > room.width() - spare)
            client.rwidth() -= 1;
        while (client.height() > 1 && DeviceSize(client, scale).height() > room.height() - spare)
            client.rheight() -= 1;
        window.resize(client);
        const QSize outer = DeviceClientSize(client, scale).grownBy(margins);
        PlaceFrame(window, screen, BesideFrame(screen.workArea, over, outer, outer).topLeft(),
                   outer, margins);
    });
}

} // namespace vorlo
