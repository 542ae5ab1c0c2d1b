#include "ui/DevicePixels.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace vorlo {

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

} // namespace vorlo
