#include "ui/SpeedButton.h"

#include <QPainter>
#include <algorithm>

namespace vorlo {

namespace {

constexpr int ButtonSize = 34;

QPixmap WithTransparentKey(const QImage& picture) {
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::replace(line, line + image.width(), key, QRgb{0});
    }
    return QPixmap::fromImage(std::move(image));
}

// The window-frame outline, then a bevel of highlight (top, left) and shadow
// (bottom, right); pushed in, a shadow line at left and top replaces it.
void DrawFace(QPainter& painter, const QRect& r, const QPalette& palette, bool down) {
    painter.fillRect(r, palette.color(QPalette::Button));
    painter.setPen(palette.color(QPalette::WindowText));
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    const int right = r.width() - 2;
    const int bottom = r.height() - 2;
    if (down) {
        painter.setPen(palette.color(QPalette::Dark));
        painter.drawLine(1, 1, right, 1);
        painter.drawLine(1, 1, 1, bottom);
        return;
    }
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(1, 1, right - 1, 1);
    painter.drawLine(1, 1, 1, bottom - 1);
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawLine(1, bottom, right, bottom);
    painter.drawLine(right, 1, right, bottom);
}

} // namespace

TSpeedButton::TSpeedButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(ButtonSize, ButtonSize);
}

bool TSpeedButton::SetGlyph(const QImage& picture) {
    if (!glyph_.isNull() && picture.cacheKey() == glyph_.cacheKey())
        return false;
    glyph_ = picture;
    shown_ = picture.isNull() ? QPixmap() : WithTransparentKey(picture);
    update();
    return true;
}

QSize TSpeedButton::sizeHint() const {
    return {ButtonSize, ButtonSize};
}

void TSpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawFace(painter, rect(), palette(), isDown());
    if (shown_.isNull())
        return;
    const int shift = isDown() ? 1 : 0;
    painter.drawPixmap((width() - shown_.width()) / 2 + shift,
                       (height() - shown_.height()) / 2 + shift, shown_);
}

} // namespace vorlo
