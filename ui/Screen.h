#pragma once

#include <QWidget>

namespace vorlo {

// Places a top-level window in the middle of its screen, its outer frame
// included, but never above or left of the screen's top-left corner.
void CentreOnScreen(QWidget& window);

} // namespace vorlo
