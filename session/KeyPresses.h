#pragma once

// Which key presses are the player's own. A key held down repeats, and the
// toolkit marks such a press as a repeat; but under X11 it can tell only when
// the server's next press is already waiting as it reads the release before
// it, so on a busy machine or a slow server a held key arrives as a stream of
// presses that each look new.
//
// From the application's start every key event passes here on its way to its
// window, before any widget sees it. A press counts as new only if its key has
// been released since its last press; any other press reaches the widgets
// marked as a repeat, so that the board's cursor, a button and a box all see
// the truth. Under X11 the server is asked for XKB's detectable auto-repeat,
// which sends a held key's repeats without the releases it would otherwise put
// between them, so that every release is one the player made; releases are
// taken from the server's own events, as the toolkit drops those meant for a
// window that a modal box blocks. Under Wayland the toolkit makes the repeats
// itself and flags them, and the compositor sends no release to a window that
// took the focus while the key was down: there the flag alone decides. While
// the application is not active a release may go to another program: on
// becoming active again a key still counts as held only where the X server
// says it is down (elsewhere none does, as the toolkit's own repeats carry its
// flag).

#include <QPointer>
#include <cstdint>

class QWidget;

namespace vorlo {

// While it lives, box takes no key press made before it was shown. Every key
// event of a press that began before it was made is dropped: a box that
// opens while a key is held takes neither that key's repeats nor its release.
// Under X11 so is every fresh press that the server sent before it told of
// the box's mapping (such as the presses queued while the game was busy or
// stopped), and that press's release. Under Wayland the compositor sends a
// key to the window that has the keyboard's focus as it is pressed, and the
// box has it only once it is shown: a press made before goes to a window
// that the box blocks, and the toolkit drops it. Only a press made after the
// box was shown can close it. Made around a box's modal loop, before the box
// is shown; such scopes nest.
class OnlyLaterPresses {
public:
    explicit OnlyLaterPresses(QWidget& box);
    ~OnlyLaterPresses();
    OnlyLaterPresses(const OnlyLaterPresses&) = delete;
    OnlyLaterPresses& operator=(const OnlyLaterPresses&) = delete;

private:
    std::uint64_t previousFloor_;
    QPointer<QWidget> previousUnmapped_;
};

} // namespace vorlo
