#include "ui/Screen.h"

#include <QScreen>
#include <algorithm>

namespace vorlo {

void CentreOnScreen(QWidget& window) {
    // A window of its own makes the frame known where the platform can tell
    // it before the window is shown.
    window.winId();
    const QRect screen = window.screen()->geometry();
    const QSize outer = window.frameGeometry().size();
    window.move(screen.x() + std::max(0, (screen.width() - outer.width()) / 2),
                screen.y() + std::max(0, (screen.height() - outer.height()) / 2));
}

} // namespace vorlo
