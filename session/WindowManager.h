#pragma once

// What the game asks of the desktop's window manager under X11: the frame it
// will draw around a window before the window is first shown, and the
// window's icon name in both of the properties that window managers and
// pagers read. On any other platform, and on an X server without a window
// manager, there is no frame and only the toolkit's own icon text.

#include <QMargins>
#include <QRect>
#include <QString>
#include <optional>

class QWidget;

namespace vorlo {

// The frame of the top-level window, in logical pixels. On X11 the window
// manager is asked before the window is first mapped how it will draw it,
// so that the window can be placed once, where it is to stay; where none
// answers within a fraction of a second, and on other platforms, the frame
// is what the toolkit knows of it: none on a bare X server.
QMargins FrameMargins(QWidget& window);
// The same frame in device pixels, exactly as the window manager tells it:
// asked for as above where it answers, else as it has set it on the window,
// which is only once it has mapped the window. Nothing where it does not
// tell, and on other platforms.
std::optional<QMargins> DeviceFrameExtents(QWidget& window);

// The work area of the workspace shown now, in device pixels, as the window
// manager has set it on the root window: the screen less the panels it keeps
// clear. Nothing where none has, and on other platforms.
std::optional<QRect> DeviceWorkArea(QWidget& window);

// Asks for a title bar and a border and nothing else: no window menu, no
// buttons, and the window can only be moved. The toolkit asks the same of a
// window with a title bar alone, but in a form that some window managers
// (metacity) take for no frame at all when asked beforehand about the frame.
// Before FrameMargins.
void AskForTitleBarOnly(QWidget& window);

// Asks the window manager to put the window on the workspace shown now, so
// that raising it brings it where the player is.
void MoveToCurrentDesktop(QWidget& window);

// The text under which the desktop shows the minimised window.
void SetIconName(QWidget& window, const QString& name);

} // namespace vorlo
