// What the end-to-end tests need of an X display beyond the stock tools:
//
//   X11Probe panel left|right|top|bottom THICKNESS
//     A desktop panel: a dock window along one edge of the screen that
//     reserves that much of it (_NET_WM_STRUT_PARTIAL and the older
//     _NET_WM_STRUT), so that the window manager takes it out of the work
//     area, as a real panel does. It runs until it is ended.
//
//   X11Probe settle WINDOW
//     Returns once the program that owns WINDOW and the window manager have
//     both dealt with everything they had been sent before: the program
//     answers the window manager's ping (_NET_WM_PING) only when it has
//     handled the events before it, and so, for what it did in turn, does the
//     window manager a request for the frame of a window of the probe's own.
//     Twice, for whatever the program had left for its next turn. Exits 1
//     where either does not answer within 30 s.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <xcb/xcb.h>

namespace {

template <typename T>
using Owned = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, false, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t MakeWindow(xcb_connection_t* c, const xcb_screen_t* screen, int x, int y, int w,
                        int h) {
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, x, y, w, h, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    return window;
}

int Panel(xcb_connection_t* c, const xcb_screen_t* screen, const std::string& side, int thickness) {
    const int width = screen->width_in_pixels;
    const int height = screen->height_in_pixels;
    // Left, right, top, bottom; then the start and end of each along its edge.
    uint32_t strut[12] = {};
    int x = 0, y = 0, w = width, h = height;
    if (side == "left") {
        strut[0] = thickness, strut[5] = height - 1, w = thickness;
    } else if (side == "right") {
        strut[1] = thickness, strut[7] = height - 1, x = width - thickness, w = thickness;
    } else if (side == "top") {
        strut[2] = thickness, strut[9] = width - 1, h = thickness;
    } else if (side == "bottom") {
        strut[3] = thickness, strut[11] = width - 1, y = height - thickness, h = thickness;
    } else {
        std::fprintf(stderr, "X11Probe: no side %s\n", side.c_str());
        return 2;
    }
    const xcb_window_t window = MakeWindow(c, screen, x, y, w, h);
    const xcb_atom_t dock = Atom(c, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atom(c, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &dock);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atom(c, "_NET_WM_STRUT_PARTIAL"),
                        XCB_ATOM_CARDINAL, 32, 12, strut);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atom(c, "_NET_WM_STRUT"),
                        XCB_ATOM_CARDINAL, 32, 4, strut);
    const char title[] = "Test panel";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof title - 1, title);
    // Placed where it asks: the user's position and size (WM_NORMAL_HINTS).
    const uint32_t hints[18] = {1 | 2, static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                static_cast<uint32_t>(w), static_cast<uint32_t>(h)};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    xcb_map_window(c, window);
    xcb_flush(c);
    while (xcb_generic_event_t* event = xcb_wait_for_event(c))
        std::free(event);
    return 0;
}

// Waits for an event that done accepts, up to the deadline.
template <typename Done>
bool AwaitEvent(xcb_connection_t* c, std::chrono::steady_clock::time_point deadline, Done done) {
    while (std::chrono::steady_clock::now() < deadline) {
        const Owned<xcb_generic_event_t> event(xcb_poll_for_event(c), &std::free);
        if (!event) {
            if (xcb_connection_has_error(c))
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        if (done(*event))
            return true;
    }
    return false;
}

int Settle(xcb_connection_t* c, const xcb_screen_t* screen, xcb_window_t window) {
    const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS");
    const xcb_atom_t ping = Atom(c, "_NET_WM_PING");
    const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
    // The answer to a ping goes to the root window, for those who watch its
    // structure (Qt) or its children's (the standard).
    const uint32_t rootMask[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, rootMask);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (uint32_t turn = 1; turn <= 2; ++turn) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols;
        message.data.data32[0] = ping;
        message.data.data32[1] = turn; // stands for the timestamp, to tell the answers apart
        message.data.data32[2] = window;
        xcb_send_event(c, false, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(c);
        const bool answered = AwaitEvent(c, deadline, [&](const xcb_generic_event_t& event) {
            if ((event.response_type & 0x7f) != XCB_CLIENT_MESSAGE)
                return false;
            const auto& answer = reinterpret_cast<const xcb_client_message_event_t&>(event);
            return answer.type == protocols && answer.data.data32[0] == ping &&
                   answer.data.data32[1] == turn && answer.data.data32[2] == window;
        });
        if (!answered) {
            std::fprintf(stderr, "X11Probe: window 0x%x did not answer a ping\n", window);
            return 1;
        }
        const xcb_window_t own = MakeWindow(c, screen, 0, 0, 1, 1);
        xcb_client_message_event_t frame{};
        frame.response_type = XCB_CLIENT_MESSAGE;
        frame.format = 32;
        frame.window = own;
        frame.type = request;
        xcb_send_event(c, false, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&frame));
        xcb_flush(c);
        const bool framed = AwaitEvent(c, deadline, [&](const xcb_generic_event_t& event) {
            if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            return change.window == own && change.atom == extents;
        });
        xcb_destroy_window(c, own);
        xcb_flush(c);
        if (!framed) {
            std::fprintf(stderr, "X11Probe: the window manager did not answer a frame request\n");
            return 1;
        }
    }
    return 0;
}

int Usage() {
    std::fprintf(stderr, "usage: X11Probe panel left|right|top|bottom THICKNESS\n"
                         "       X11Probe settle WINDOW\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3 && argc != 4)
        return Usage();
    const std::string command = argv[1];
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "X11Probe: cannot open the display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    int status = 0;
    if (command == "panel" && argc == 4)
        status = Panel(c, screen, argv[2], std::atoi(argv[3]));
    else if (command == "settle" && argc == 3)
        status = Settle(c, screen, static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)));
    else
        status = Usage();
    xcb_disconnect(c);
    return status;
}
