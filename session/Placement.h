#pragma once

// Where the game's windows go on the desktop. The rule is plain geometry on
// outer frames in logical pixels; placing a window applies it with the frame
// that the window manager will draw around the window.

#include <QRect>

class QWidget;

namespace vorlo {

// Where the outer frame of a window goes, its top-left corner: in the middle
// of the screen, never above or left of the screen's top-left corner.
QPoint CentredFramePosition(const QRect& screen, const QSize& outer);
// Where the outer frame of a window goes beside the frame of another, and how
// large it is: never larger than the screen, of the wanted size where it fits
// beside the other without covering it, tops level, to its right or else to
// its left. Where it does not fit there, it takes the largest of the rooms
// left beside the other (narrower, to the right or left) or above and below
// it (shorter) that is at least least large; where none is, it keeps the
// wanted size and goes to the corner of the screen where it covers least of
// the other window.
QRect BesideFrame(const QRect& screen, const QRect& other, const QSize& wanted, const QSize& least);

// Each places a top-level window before it is first shown, with the frame
// that the window manager will draw around it, so that the window appears
// where it stays. PlaceBeside also gives the window the size BesideFrame
// finds for it on the screen's available area, without the desktop's panels.
// Under Wayland the compositor places every window, and a position asked for
// is not heard; there a window beside another only keeps within the screen.
void CentreOnScreen(QWidget& window);
void PlaceBeside(QWidget& window, QWidget& other, const QSize& least);

} // namespace vorlo
