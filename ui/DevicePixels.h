#pragma once

#include <QRect>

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

} // namespace vorlo
