#pragma once

// A text label of fixed size: one line, drawn from its top-left corner and
// clipped to its box, with a tooltip and a notice of a left double click.

#include <QLabel>

namespace vorlo {

// "Times New Roman" at a character height in pixels; where it is missing,
// fontconfig gives its metric twin, Liberation Serif.
QFont TimesFont(int pixelSize, QFont::Weight weight, QFont::Style style = QFont::StyleNormal);

class TLabel : public QLabel {
    Q_OBJECT

public:
    TLabel(const QString& text, const QRect& box, const QString& hint, QWidget* parent);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace vorlo
