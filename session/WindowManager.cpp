#include "session/WindowManager.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

namespace vorlo {

namespace {

// A window manager answers a request for the frame within a few
// milliseconds, but on a busy machine it may take some hundreds; one that
// has not answered within three seconds is taken to draw none.
constexpr auto FrameAnswerWait = std::chrono::milliseconds(3000);

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> Owned(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

// The toolkit's own X connection, only where the game runs on X11.
xcb_connection_t* X11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const auto reply = Owned(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, false, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit items of a property, none where it is missing or of another
// type, or where the window is gone: that error comes back here, not to the
// toolkit's log.
std::vector<uint32_t> Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name,
                               xcb_atom_t type) {
    xcb_generic_error_t* error = nullptr;
    const auto reply = Owned(
        xcb_get_property_reply(c, xcb_get_property(c, false, window, name, type, 0, 1024), &error));
    std::free(error);
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto* items = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(items, items + xcb_get_property_value_length(reply.get()) / 4);
}

xcb_window_t RootOf(xcb_connection_t* c, xcb_window_t window) {
    const auto reply = Owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    return reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
}

// A window manager runs and answers requests for the frame: its check window
// still names itself, as the standard asks, so that the properties left on
// the root by one that has ended do not count.
bool AnswersFrameRequests(xcb_connection_t* c, xcb_window_t root, xcb_atom_t request) {
    const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<uint32_t> wm = Property(c, root, check, XCB_ATOM_WINDOW);
    if (wm.size() != 1 || Property(c, wm[0], check, XCB_ATOM_WINDOW) != wm)
        return false;
    const std::vector<uint32_t> supported =
        Property(c, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), request) != supported.end();
}

void SendFrameRequest(xcb_connection_t* c, xcb_window_t root, xcb_window_t window,
                      xcb_atom_t request) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(c, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

std::optional<QMargins> SetFrameExtents(xcb_connection_t* c, xcb_window_t window) {
    // Left, right, top, bottom.
    const std::vector<uint32_t> sides =
        Property(c, window, Atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    if (sides.size() != 4)
        return std::nullopt;
    return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]),
                    static_cast<int>(sides[1]), static_cast<int>(sides[3]));
}

// Read by asking again, not by waiting for the property's change event: the
// toolkit's own thread takes the connection's events, while the answer to a
// request comes back to whoever asked.
std::optional<QMargins> AwaitFrameExtents(xcb_connection_t* c, xcb_window_t window) {
    const auto deadline = std::chrono::steady_clock::now() + FrameAnswerWait;
    do {
        if (const std::optional<QMargins> extents = SetFrameExtents(c, window))
            return extents;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

// The frame that the window manager will draw around the window, in device
// pixels, where one runs on X11 and tells.
std::optional<QMargins> AskedFrameExtents(xcb_window_t window) {
    xcb_connection_t* c = X11Connection();
    if (!c)
        return std::nullopt;
    const xcb_window_t root = RootOf(c, window);
    const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    if (root == XCB_WINDOW_NONE || !AnswersFrameRequests(c, root, request))
        return std::nullopt;
    SendFrameRequest(c, root, window, request);
    return AwaitFrameExtents(c, window);
}

int Logical(int devicePixels, qreal scale) {
    return static_cast<int>(std::lround(devicePixels / scale));
}

} // namespace

QMargins FrameMargins(QWidget& window) {
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (const std::optional<QMargins> device = AskedFrameExtents(id)) {
        const qreal scale = window.devicePixelRatioF();
        return QMargins(Logical(device->left(), scale), Logical(device->top(), scale),
                        Logical(device->right(), scale), Logical(device->bottom(), scale));
    }
    return window.windowHandle()->frameMargins();
}

std::optional<QMargins> DeviceFrameExtents(QWidget& window) {
    xcb_connection_t* c = X11Connection();
    if (!c)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (const std::optional<QMargins> asked = AskedFrameExtents(id))
        return asked;
    return SetFrameExtents(c, id);
}

std::optional<QRect> DeviceWorkArea(QWidget& window) {
    xcb_connection_t* c = X11Connection();
    if (!c)
        return std::nullopt;
    const xcb_window_t root = RootOf(c, static_cast<xcb_window_t>(window.winId()));
    const std::vector<uint32_t> current =
        Property(c, root, Atom(c, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
    const std::size_t desktop = current.size() == 1 ? current[0] : 0;
    // X, y, width and height for each workspace.
    const std::vector<uint32_t> areas =
        Property(c, root, Atom(c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL);
    if (areas.size() < 4 * desktop + 4)
        return std::nullopt;
    const auto at = [&areas, desktop](std::size_t i) {
        return static_cast<int>(areas[4 * desktop + i]);
    };
    return QRect(at(0), at(1), at(2), at(3));
}

void AskForTitleBarOnly(QWidget& window) {
    xcb_connection_t* c = X11Connection();
    if (!c)
        return;
    // Flags (functions and decorations given), functions (move), decorations
    // (border and title), input mode, status: the Motif window manager's hints.
    const uint32_t hints[5] = {1 | 2, 4, 2 | 8, 0, 0};
    const xcb_atom_t motif = Atom(c, "_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), motif,
                        motif, 32, 5, hints);
    xcb_flush(c);
}

void MoveToCurrentDesktop(QWidget& window) {
    xcb_connection_t* c = X11Connection();
    if (!c)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = RootOf(c, id);
    const std::vector<uint32_t> current =
        Property(c, root, Atom(c, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
    if (current.size() != 1)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = Atom(c, "_NET_WM_DESKTOP");
    message.data.data32[0] = current[0];
    message.data.data32[1] = 1; // asked by the application itself
    xcb_send_event(c, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

void SetIconName(QWidget& window, const QString& name) {
    window.setWindowIconText(name);
    xcb_connection_t* c = X11Connection();
    if (!c)
        return;
    // The older property holds Latin-1 text.
    const QByteArray text = name.toLatin1();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                        XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(text.size()), text.constData());
    xcb_flush(c);
}

} // namespace vorlo
