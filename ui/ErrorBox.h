#pragma once

// The catch-all around every handler of the windows: a file failure that
// leaves a handler is shown in the error box, and the program goes on with
// the next event.

#include "model/InOutError.h"

#include <utility>

namespace vorlo {

// The program's title: the caption of every error box and the text under
// which the desktop shows the minimised program.
inline constexpr char ApplicationTitle[] = "Vorlo for Windows";

// Shows the message of the error's code followed by a full stop, with a stop
// icon and one OK button, modal for the whole program; returns once closed.
void ShowErrorBox(const EInOutError& error);

template <typename Handler>
void Guarded(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const EInOutError& error) {
        ShowErrorBox(error);
    }
}

} // namespace vorlo
