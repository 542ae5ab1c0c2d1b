#pragma once

#include <QWidget>

class QPainter;

namespace vorlo {

// Drawing that follows the device pixels at any display scale. The layout
// stays in logical pixels; a widget that paints its face in device pixels,
// with whole-pixel line widths, stays sharp where the scale is fractional.
//
// DeviceRect: the device pixels that a rectangle in the painter's logical
// coordinates covers, rounded as the toolkit rounds a widget's clip and its
// fills, so that filling the DeviceRect of a widget covers exactly the pixels
// that are the widget's own on screen. DeviceScale: device pixels per logical
// pixel. DeviceLine: the width in device pixels of a line one logical pixel
// wide, a whole number of at least 1, the same on every side. After
// UseDevicePixels the painter takes device coordinates.
QRect DeviceRect(const QPainter& painter, const QRectF& logical);
qreal DeviceScale(const QPainter& painter);
int DeviceLine(const QPainter& painter);
void UseDevicePixels(QPainter& painter);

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

// The game runs as a Wayland client: the compositor places every window and
// decides its state.
bool OnWayland();

// Called on each change of a window's state. Under X11 a state among refused
// that the window manager or the desktop gave the window (filling the screen,
// for instance) is taken back at once. Under Wayland nothing is taken back:
// a state the compositor has configured has to be kept until it configures
// another, or it drops the program. There a window whose size limit
// FollowCompositorStates lifted gets it back once the compositor has made
// the window normal again.
void RefuseWindowStates(QWidget& window, Qt::WindowStates refused);
// What a modal box refuses: a box that could be minimised would leave the
// game waiting for a box nobody sees, and some window managers minimise its
// owner with it.
inline constexpr Qt::WindowStates FixedBoxRefuses =
    Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

// For a window of one size, once, in its constructor. Under Wayland the
// title bar that Qt 6.4 draws itself offers maximise on every window, fixed
// size or not, and the compositor then configures the whole work area, which
// a maximised window must fill exactly. So as soon as the title bar asks,
// before the compositor answers, the window's size limit is lifted: the
// window fills the area with its contents as they are at its top left, and
// the same button makes it normal again. A box is hidden once the compositor
// has been asked to minimise it, for it would hide the box for good, and the
// one who shows the box shows it again where ShownAgain says so. Elsewhere
// it does nothing.
enum class WindowKind { Main, Box };
void FollowCompositorStates(QWidget& window, WindowKind kind);
// Whether the box was hidden for a minimise since it was last asked.
bool ShownAgain(QWidget& box);

} // namespace vorlo
