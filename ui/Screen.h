#pragma once

#include <QApplication>
#include <QWidget>
#include <memory>

namespace vorlo {

// Makes the application object. Where no display can be opened (none is
// set, or the one set does not answer), the program says so in one line on
// standard error and ends with exit status 1, in place of the toolkit's own
// report and abort. Messages of the toolkit while it starts reach the usual
// handler once the display is open.
std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv);

// Places a top-level window in the middle of its screen, its outer frame
// included, but never above or left of the screen's top-left corner.
void CentreOnScreen(QWidget& window);

} // namespace vorlo
