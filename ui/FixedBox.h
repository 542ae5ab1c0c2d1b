#pragma once

// What every modal box of the game has in common, built on a dialog of our
// own (FixedBox<QDialog>) or on the toolkit's message box
// (FixedBox<QMessageBox>): it is modal for the whole program; it is centred
// over the main window the first time it is shown (see CentreOverOwner), and
// later shown where it was left; it is never minimised, maximised or made to fill the screen (where
// an X11 window manager still offers that, it is taken back at once; under Wayland see
// FollowCompositorStates); and ShowModal keeps a key pressed before it was shown from closing it.

#include "session/KeyPresses.h"
#include "session/Placement.h"
#include "session/WindowStates.h"

#include <QEvent>
#include <concepts>
#include <utility>

namespace vorlo {

template <typename Dialog>
class FixedBox : public Dialog {
public:
    // Takes the arguments of Dialog's own constructors, and no box to copy.
    template <typename... Arguments>
    requires std::constructible_from<Dialog, Arguments...>
    explicit FixedBox(Arguments&&... arguments) : Dialog(std::forward<Arguments>(arguments)...) {
        FollowCompositorStates(*this, WindowKind::Box);
        this->setWindowModality(Qt::ApplicationModal);
    }

    // Shows the box modally; returns its result once the player has closed
    // it.
    int ShowModal() {
        // Nor a key still held from the press that opened the box, nor one
        // pressed while the game was too busy to show it.
        const OnlyLaterPresses fresh(*this);
        // A box minimised under Wayland is hidden, and shown again here.
        int result;
        do
            result = this->exec();
        while (ShownAgain(*this));
        return result;
    }

protected:
    // Whether the box has been placed, at its first showing.
    bool Placed() const { return placed_; }

    void showEvent(QShowEvent* event) override {
        // The toolkit's message box takes its final size as it is shown; the
        // box is centred once it has it, before the window manager maps it.
        Dialog::showEvent(event);
        if (!placed_) {
            CentreOverOwner(*this);
            placed_ = true;
        }
    }

    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange)
            RefuseWindowStates(*this, FixedBoxRefuses);
        Dialog::changeEvent(event);
    }

private:
    bool placed_ = false;
};

} // namespace vorlo
