#pragma once

// A text label of fixed size: one line, drawn from its top-left corner and
// clipped to its box, with a tooltip and a notice of a left double click.
//
// The tooltip lets every click through to what lies beneath it. The labels
// stand right above the board, and the toolkit's tooltip, a window of its
// own under the pointer's tip, covers cells of the first row; it stays some
// 300 ms after the pointer has left the label, and a click on a cell in that
// moment would land on the tooltip and be lost.
//
// A live label has a screen reader read out each text it is given, wherever
// the focus is. Qt 6.4's AT-SPI bridge carries no live attribute and no
// announcement, and a screen reader speaks a label's change only where it
// has the focus; what it speaks at once is a notification that shows. So a
// live label is a notification to assistive technology, and each new text
// shows it anew.

#include <QLabel>

namespace vorlo {

// "Times New Roman" at a character height in pixels; where it is missing,
// fontconfig gives its metric twin, Liberation Serif.
QFont TimesFont(int pixelSize, QFont::Weight weight, QFont::Style style = QFont::StyleNormal);

class TLabel : public QLabel {
    Q_OBJECT

public:
    enum class Speech { Quiet, Live };

    TLabel(const QString& text, const QRect& box, const QString& hint, QWidget* parent,
           Speech speech = Speech::Quiet);

    // Shows text, and where the label is live and on screen, has it read
    // out.
    void SetText(const QString& text);
    bool Live() const { return speech_ == Speech::Live; }

signals:
    void doubleClicked();

protected:
    bool event(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Speech speech_;
};

} // namespace vorlo
