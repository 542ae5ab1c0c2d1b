#pragma once

// The classic raised speed button: a fixed square that shows one picture,
// centred, with the colour of the picture's bottom-left pixel transparent.
// Only the left mouse button presses it, the click comes on release over the
// button, and the second click of a double click is a click of its own. It
// never takes the keyboard focus.
//
// For assistive technology it is a check box, so that a screen reader speaks
// its check when it changes: checked while its picture shows the on state,
// checked by its owner alone (a click never changes it), with words that
// describe the state, and after them, while it is marked as the hint, words
// that say so; it has the focus while the owner's keyboard cursor stands on
// it, and its one action is a press, as a click.
//
// It is drawn in device pixels, in the standard colours whatever the
// desktop's theme: a black outline around a silver face with a bevel of
// white and grey, each line a whole number of device pixels wide and as wide
// on every side; its picture is drawn from its pixel rule at the size the
// display needs. Marked as the hint, its face around the picture and a dot
// in the middle of it are orange-red, a colour of neither picture nor of the
// keyboard cursor's blue ring.

#include "ui/Pictures.h"

#include <QAbstractButton>
#include <QImage>

namespace vorlo {

class TSpeedButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget* parent = nullptr);

    // Returns false, and draws nothing, when picture is the one already
    // shown, so that only changed buttons repaint.
    bool SetGlyph(const ScalablePicture& picture);
    const ScalablePicture& Glyph() const { return glyph_; }

    // Changes the check and its words together, then tells assistive
    // technology, the words first: a client that reads the description on
    // hearing of the check reads the new one, and whichever event it handles
    // it reads the new pair. QAbstractButton's own check would tell of
    // itself before the words changed.
    void SetState(bool checked, const QString& description);
    bool Checked() const { return checked_; }
    // The state's words, and the hint's while it is marked.
    QString Description() const;

    // Tells assistive technology that the button has gained or lost the
    // focus.
    void SetKeyboardFocus(bool focused);
    bool HasKeyboardFocus() const { return keyboardFocus_; }

    // Draws the mark or takes it away, and tells assistive technology of the
    // new description.
    void SetHintMark(bool marked);
    bool HasHintMark() const { return hintMark_; }
    static constexpr QRgb HintColour = 0xffff4500;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ScalablePicture glyph_;
    bool checked_ = false;
    QString stateDescription_;
    bool keyboardFocus_ = false;
    bool hintMark_ = false;
    QImage shown_; // the glyph at the size last drawn, its key colour transparent
};

} // namespace vorlo
