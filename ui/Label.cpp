#include "ui/Label.h"

#include <QMouseEvent>

namespace vorlo {

QFont TimesFont(int pixelSize, QFont::Weight weight, QFont::Style style) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setStyle(style);
    return font;
}

TLabel::TLabel(const QString& text, const QRect& box, const QString& hint, QWidget* parent)
    : QLabel(text, parent) {
    setGeometry(box);
    setFixedSize(box.size());
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
    setToolTip(hint);
    // The accessible name stays the text itself, so a screen reader reads
    // the number; the hint tells what it is.
    setAccessibleDescription(hint);
}

void TLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

} // namespace vorlo
