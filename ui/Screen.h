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
// Beside the frame of another window without covering it, tops level: to
// its right where the screen has room, else to its left, else in the corner
// of the screen where it covers least of the other window.
QPoint BesideFramePosition(const QRect& screen, const QRect& other, const QSize& outer);

// Each places a top-level window before it is first shown, with the frame
// that the window manager will draw around it, so that the window appears
// where it stays.
void CentreOnScreen(QWidget& window);
void PlaceBeside(QWidget& window, const QWidget& other);

// Called on each change of a window's state: a state among refused that the
// window manager or the desktop gave the window (filling the screen, for
// instance) is taken back at once.
void RefuseWindowStates(QWidget& window, Qt::WindowStates refused);
// What a modal box refuses: a box that could be minimised would leave the
// game waiting for a box nobody sees, and some window managers minimise its
// owner with it.
inline constexpr Qt::WindowStates FixedBoxRefuses =
    Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

} // namespace vorlo
