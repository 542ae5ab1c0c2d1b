#pragma once

// The game's message box: the program icon, the title, the credit line, one
// line of message, where there is one a note beneath it, and an Ok button
// that alone closes it. It follows the
// desktop's theme: the background is the theme's window colour for text,
// and the labels are in the text colour that goes with it.

#include "ui/FixedBox.h"

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

namespace vorlo {

class TAbout_vorlo : public FixedBox<QDialog> {
    Q_OBJECT

public:
    explicit TAbout_vorlo(QWidget* parent = nullptr);

    // Shows text modally for the whole program; returns once the player has
    // closed the box with Ok, Enter or Space. A note makes the box one line
    // taller, with the note's line above the Ok button.
    void ShowMessageBox(const std::string& text, const std::string& note = {});

    QPushButton* OKButton;
    QLabel* ProgramIcon;
    QLabel* Title;
    QLabel* author;
    QLabel* Comment;
    QLabel* Note;

public slots:
    // Escape and the window manager's close both come here; neither closes
    // the box.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace vorlo
