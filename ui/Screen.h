#pragma once

#include <QApplication>
#include <QWidget>
#include <memory>

class QPainter;

namespace vorlo {

// Makes the application object. Where no display can be opened (none is
// set, or the one set does not answer), the program says so in one line on
// standard error and ends with exit status 1, in place of the toolkit's own
// report and abort. Messages of the toolkit while it starts reach the usual
// handler once the display is open.
std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv);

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

// Places a top-level window in the middle of its screen, its outer frame
// included, but never above or left of the screen's top-left corner.
void CentreOnScreen(QWidget& window);

} // namespace vorlo
