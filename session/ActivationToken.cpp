#include "session/ActivationToken.h"

#include "xdg-activation-v1-client-protocol.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <wayland-client.h>

namespace vorlo {

namespace {

constexpr auto AnswerWait = std::chrono::milliseconds(1000);

struct Globals {
    xdg_activation_v1* activation = nullptr;
};

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        static_cast<Globals*>(data)->activation = static_cast<xdg_activation_v1*>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

void GlobalRemoved(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener RegistryListener = {Global, GlobalRemoved};

struct Answer {
    std::string token;
    bool done = false;
};

void Done(void* data, xdg_activation_token_v1*, const char* token) {
    auto* answer = static_cast<Answer*>(data);
    answer->token = token;
    answer->done = true;
}

constexpr xdg_activation_token_v1_listener TokenListener = {Done};

// Dispatches the display's events until done holds or the deadline passes;
// false where the connection fails or time runs out first.
template <typename Done>
bool DispatchUntil(wl_display* display, std::chrono::steady_clock::time_point deadline, Done done) {
    while (!done()) {
        while (wl_display_prepare_read(display) != 0)
            if (wl_display_dispatch_pending(display) < 0)
                return false;
        if (done()) {
            wl_display_cancel_read(display);
            return true;
        }
        wl_display_flush(display);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{wl_display_get_fd(display), POLLIN, 0};
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            wl_display_cancel_read(display);
            return false;
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0)
            return false;
    }
    return true;
}

} // namespace

ActivationToken::ActivationToken(const std::string& appId) {
    if (const char* name = std::getenv("WAYLAND_DISPLAY"); !name || !*name)
        return;
    display_ = wl_display_connect(nullptr);
    if (!display_)
        return;
    const auto deadline = std::chrono::steady_clock::now() + AnswerWait;
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display_);
    wl_registry_add_listener(registry, &RegistryListener, &globals);
    wl_callback* sync = wl_display_sync(display_);
    bool synced = false;
    static constexpr wl_callback_listener SyncListener = {
        [](void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }};
    wl_callback_add_listener(sync, &SyncListener, &synced);
    if (DispatchUntil(display_, deadline, [&synced] { return synced; }) && globals.activation) {
        Answer answer;
        xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(globals.activation);
        xdg_activation_token_v1_add_listener(token, &TokenListener, &answer);
        xdg_activation_token_v1_set_app_id(token, appId.c_str());
        xdg_activation_token_v1_commit(token);
        if (DispatchUntil(display_, deadline, [&answer] { return answer.done; }))
            text_ = answer.token;
        xdg_activation_token_v1_destroy(token);
    }
    wl_callback_destroy(sync);
    if (globals.activation)
        xdg_activation_v1_destroy(globals.activation);
    wl_registry_destroy(registry);
    wl_display_flush(display_);
}

ActivationToken::~ActivationToken() {
    if (display_)
        wl_display_disconnect(display_);
}

} // namespace vorlo
