#pragma once

// The states a window of the game takes: normal, minimised, maximised,
// filling the screen. Under X11 the window manager offers them and the game
// takes back the ones a window refuses; under Wayland the compositor decides
// them, and the game follows.

#include <QWidget>

namespace vorlo {

// The game runs as a Wayland client: the compositor places every window and
// decides its state.
bool OnWayland();

// Called on each change of a window's state. Under X11 a state among refused
// that the window manager or the desktop gave the window (filling the screen,
// for instance) is taken back at once. Under Wayland nothing is taken back:
// a state the compositor has configured has to be kept until it configures
// another, or it drops the program. There a window whose size limit
// FollowCompositorStates lifted gets it back once the compositor has made
// the window normal again.
void RefuseWindowStates(QWidget& window, Qt::WindowStates refused);
// What a modal box refuses: a box that could be minimised would leave the
// game waiting for a box nobody sees, and some window managers minimise its
// owner with it.
inline constexpr Qt::WindowStates FixedBoxRefuses =
    Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

// For a window of one size, once, in its constructor. Under Wayland the
// title bar that Qt 6.4 draws itself offers maximise on every window, fixed
// size or not, and the compositor then configures the whole work area, which
// a maximised window must fill exactly. So as soon as the title bar asks,
// before the compositor answers, the window's size limit is lifted: the
// window fills the area with its contents as they are at its top left, and
// the same button makes it normal again. A box is hidden once the compositor
// has been asked to minimise it, for it would hide the box for good, and the
// one who shows the box shows it again where ShownAgain says so. Elsewhere
// it does nothing.
enum class WindowKind { Main, Box };
void FollowCompositorStates(QWidget& window, WindowKind kind);
// Whether the box was hidden for a minimise since it was last asked.
bool ShownAgain(QWidget& box);

} // namespace vorlo
