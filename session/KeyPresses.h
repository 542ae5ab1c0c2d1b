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

#include <cstdint>

namespace vorlo {

// While it lives, every key event of a press that began before it was made
// is dropped: a box that opens while a key is held takes neither that key's
// repeats nor its release, and only a press that begins after it opened can
// close it. Made around a box's modal loop; such scopes nest.
class OnlyLaterPresses {
public:
    OnlyLaterPresses();
    ~OnlyLaterPresses();
    OnlyLaterPresses(const OnlyLaterPresses&) = delete;
    OnlyLaterPresses& operator=(const OnlyLaterPresses&) = delete;

private:
    std::uint64_t previous_;
};

} // namespace vorlo
