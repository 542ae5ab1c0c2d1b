#pragma once

// The catch-all around every handler of the windows: any failure that leaves
// a handler is shown in the error box, and the program goes on with the next
// event.

#include <QString>
#include <exception>
#include <utility>

namespace vorlo {

// The program's title: the caption of every error box and the text under
// which the desktop shows the minimised program.
inline constexpr char ApplicationTitle[] = "Vorlo for Windows";

// What the error box says about a failure, full stop included: a file
// failure's message for its code, on a line of its own beneath it the file or
// folder concerned where the failure names one; a lack of memory, any other
// standard exception's own message, and for anything else a general message.
QString FailureText(std::exception_ptr failure);

// Shows text with a stop icon and one OK button, modal for the whole
// program, as a dialog of the main window where that is shown; returns once
// the player has closed it.
void ShowErrorBox(const QString& text);

template <typename Handler>
void Guarded(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        ShowErrorBox(FailureText(std::current_exception()));
    }
}

} // namespace vorlo
