#pragma once

// Where the game's windows go on the desktop: each inside the work area of
// its screen, the screen less the panels that the window manager keeps
// clear. The rules are plain geometry on outer frames; placing a window
// applies them in device pixels, with the frame that the window manager will
// draw around the window, and moves the window to a logical position that
// the toolkit rounds to pixels inside the work area at any display scale.

#include <QRect>

class QWidget;

namespace vorlo {

// Where the outer frame of a window goes, its top-left corner: in the middle
// of the area, never above or left of the area's top-left corner.
QPoint CentredFramePosition(const QRect& area, const QSize& outer);
// Where the outer frame of a window goes over the frame of another: centred
// on it, moved as little as keeps it inside the area, and from the area's
// top or left edge where it is taller or wider than the area.
QPoint OverFramePosition(const QRect& area, const QRect& over, const QSize& outer);
// Where the outer frame of a window goes beside the frame of another, and how
// large it is: never larger than the area, of the wanted size where it fits
// beside the other without covering it, tops level, to its right or else to
// its left. Where it does not fit there, it takes the largest of the rooms
// left beside the other (narrower, to the right or left) or above and below
// it (shorter) that is at least least large; where none is, it keeps the
// wanted size and goes to the corner of the area where it covers least of the
// other window.
QRect BesideFrame(const QRect& area, const QRect& other, const QSize& wanted, const QSize& least);

// The toolkit's rounding between logical and device pixels on a screen whose
// top-left corner origin is the same in both, scale device pixels to a
// logical one. DeviceCoordinate: the device pixel of a logical coordinate.
// LogicalCoordinate: the logical coordinate whose device pixel is nearest to
// wanted among those from low to high, or where there is none, the first
// after low. DeviceArea: the device pixels that are surely inside a logical
// rectangle the toolkit rounded from device pixels, such as a screen's work
// area.
int DeviceCoordinate(int logical, int origin, qreal scale);
int LogicalCoordinate(int wanted, int low, int high, int origin, qreal scale);
QRect DeviceArea(const QRect& logical, const QPoint& origin, qreal scale);

// Each places a top-level window as it is first shown, so that it appears
// where it stays. CentreInWorkArea: the main window, in its screen's work
// area; where it is larger than that, its title bar and menu stay inside.
// CentreOverOwner: a box, over the window of its parent where that is shown,
// else like the main window. PlaceBeside: a window beside another, with the
// size BesideFrame gives it; one function for every window that keeps the
// game in sight. A window manager that tells the frame only once the window
// is mapped (kwin) gets the window placed again at that moment. Under
// Wayland the compositor places every window and a position asked for is not
// heard; there a window beside another is only given a size that leaves a
// quarter of the screen to the panels and title bars that the toolkit does
// not know of, and is not made the other's child, which would let
// compositors keep the other from the keyboard or put the window right over
// it.
void CentreInWorkArea(QWidget& window);
void CentreOverOwner(QWidget& box);
void PlaceBeside(QWidget& window, QWidget& other, const QSize& least);

} // namespace vorlo
