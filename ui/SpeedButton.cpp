#include "ui/SpeedButton.h"

#include "ui/DevicePixels.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QPainter>
#include <algorithm>

namespace vorlo {

namespace {

constexpr int ButtonSize = 34;

// The standard colour scheme of the pictures' design.
constexpr QRgb Outline = 0xff000000;
constexpr QRgb Face = 0xffc0c0c0;
constexpr QRgb Highlight = 0xffffffff;
constexpr QRgb Shadow = 0xff808080;

QImage WithTransparentKey(const QImage& picture) {
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::replace(line, line + image.width(), key, QRgb{0});
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// In device pixels: the outline, then a bevel of highlight (top, left) and
// shadow (bottom, right), every line `line` pixels wide; pushed in, a shadow
// line at left and top replaces the bevel.
void DrawFace(QPainter& painter, const QRect& r, int line, bool down, QRgb face) {
    painter.fillRect(r, QColor(Outline));
    const QRect inside = r.adjusted(line, line, -line, -line);
    painter.fillRect(inside, QColor(face));
    const int left = inside.left(), top = inside.top();
    const int width = inside.width(), height = inside.height();
    if (down) {
        painter.fillRect(left, top, width, line, QColor(Shadow));
        painter.fillRect(left, top, line, height, QColor(Shadow));
        return;
    }
    painter.fillRect(left, top, width - line, line, QColor(Highlight));
    painter.fillRect(left, top, line, height - line, QColor(Highlight));
    painter.fillRect(left, inside.bottom() + 1 - line, width, line, QColor(Shadow));
    painter.fillRect(inside.right() + 1 - line, top, line, height, QColor(Shadow));
}

// Qt's own button interface would offer a toggle action that checks the
// button without pressing it. Qt 6.4 tells AT-SPI of a checkable button as a
// push button, whose check a screen reader never speaks; a check box's it
// speaks as soon as it changes.
class AccessibleSpeedButton : public QAccessibleWidget {
public:
    explicit AccessibleSpeedButton(TSpeedButton* button)
        : QAccessibleWidget(button, QAccessible::CheckBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description)
            return Button()->Description();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Button()->Checked();
        state.pressed = Button()->isDown();
        state.focusable = true;
        state.focused = Button()->HasKeyboardFocus();
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override {
        // Like the mouse, no press while a modal box holds the program.
        if (action == pressAction() && !QApplication::activeModalWidget())
            Button()->click();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    TSpeedButton* Button() const { return static_cast<TSpeedButton*>(widget()); }
};

QAccessibleInterface* AccessibleSpeedButtonFor(const QString& className, QObject* object) {
    if (className != QLatin1String(TSpeedButton::staticMetaObject.className()))
        return nullptr;
    return new AccessibleSpeedButton(static_cast<TSpeedButton*>(object));
}

void TellDescription(TSpeedButton* button) {
    QAccessibleEvent event(button, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace

TSpeedButton::TSpeedButton(QWidget* parent) : QAbstractButton(parent) {
    static const bool accessible = (QAccessible::installFactory(AccessibleSpeedButtonFor), true);
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(ButtonSize, ButtonSize);
}

QString TSpeedButton::Description() const {
    return hintMark_ ? stateDescription_ + QStringLiteral(", the hint") : stateDescription_;
}

void TSpeedButton::SetState(bool checked, const QString& description) {
    const bool checkChanges = checked != checked_;
    const bool wordsChange = description != stateDescription_;
    checked_ = checked;
    stateDescription_ = description;
    if (wordsChange)
        TellDescription(this);
    if (checkChanges) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void TSpeedButton::SetKeyboardFocus(bool focused) {
    keyboardFocus_ = focused;
    if (focused) {
        QAccessibleEvent event(this, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessible::State changed;
        changed.focused = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

bool TSpeedButton::SetGlyph(const ScalablePicture& picture) {
    if (picture == glyph_)
        return false;
    glyph_ = picture;
    shown_ = QImage();
    update();
    return true;
}

void TSpeedButton::SetHintMark(bool marked) {
    if (marked == hintMark_)
        return;
    hintMark_ = marked;
    update();
    TellDescription(this);
}

QSize TSpeedButton::sizeHint() const {
    return {ButtonSize, ButtonSize};
}

void TSpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect face = DeviceRect(painter, rect());
    const int line = DeviceLine(painter);
    const int size = std::min({qRound(glyph_.designSize * DeviceScale(painter)),
                               face.width() - 4 * line, face.height() - 4 * line});
    UseDevicePixels(painter);
    DrawFace(painter, face, line, isDown(), hintMark_ ? HintColour : Face);
    if (glyph_.isNull())
        return;
    if (shown_.width() != size)
        shown_ = WithTransparentKey(glyph_.draw(size));
    const int shift = isDown() ? line : 0;
    const QPoint at(face.left() + (face.width() - size) / 2 + shift,
                    face.top() + (face.height() - size) / 2 + shift);
    painter.drawImage(at, shown_);
    if (hintMark_) {
        // A third of the picture wide, in whole pixels and centred on it.
        const int dot = std::max(3, size / 3);
        const QRect middle(at + QPoint((size - dot) / 2, (size - dot) / 2), QSize(dot, dot));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(HintColour));
        painter.drawEllipse(middle);
    }
}

} // namespace vorlo
