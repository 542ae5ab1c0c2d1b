#pragma once

// A Wayland activation token of the program's own (the compositor's
// xdg-activation protocol), for a second start to hand to the running copy:
// a compositor lets a window take the focus only with a token that it gave
// out. Asked for on the display that WAYLAND_DISPLAY names; the connection
// stays open while the token is held, for a compositor may take back the
// tokens of a client that has gone.

#include <memory>
#include <string>

struct wl_display;

namespace vorlo {

class ActivationToken {
public:
    // Asks the compositor for a token for the application appId; an empty
    // token where no Wayland display is set or can be reached, where the
    // compositor offers no activation, or where it does not answer within a
    // second.
    explicit ActivationToken(const std::string& appId);
    ~ActivationToken();
    ActivationToken(const ActivationToken&) = delete;
    ActivationToken& operator=(const ActivationToken&) = delete;

    const std::string& Text() const { return text_; }

private:
    wl_display* display_ = nullptr;
    std::string text_;
};

} // namespace vorlo
