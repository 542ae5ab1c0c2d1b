#pragma once

#include <QApplication>
#include <memory>

namespace vorlo {

// Makes the application object. Where no display can be opened (none is
// set, or the one set does not answer, or Qt lacks its plugin for the
// Wayland display that is set, or the platform plugin QT_QPA_PLATFORM names),
// the program says so in one line on standard error, which names the missing
// plugin, or the package that brings it, where that is what is missing, and
// ends with exit status 1, in place of the toolkit's own report and abort.
// The toolkit's other messages while it starts are held until the display is
// open, so that this one line is all a failed start prints, and then reach
// the usual handler.
std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv);

} // namespace vorlo
