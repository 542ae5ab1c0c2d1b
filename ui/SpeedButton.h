#pragma once

// The classic raised speed button: a fixed square that shows one picture,
// centred, with the colour of the picture's bottom-left pixel transparent.
// Only the left mouse button presses it, the click comes on release over the
// button, and the second click of a double click is a click of its own. It
// never takes the keyboard focus.

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>

namespace vorlo {

class TSpeedButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget* parent = nullptr);

    // Returns false, and draws nothing, when picture is the one already shown
    // (a shared copy of it), so that only changed buttons repaint.
    bool SetGlyph(const QImage& picture);
    const QImage& Glyph() const { return glyph_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage glyph_;
    QPixmap shown_;
};

} // namespace vorlo
