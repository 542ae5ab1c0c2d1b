// What the game asks of a window manager, read back on a virtual X server of
// the test's own at display scale 2, where the test plays the window manager
// on a connection of its own: the Motif hints as such a window manager reads
// them, the frame it tells in device pixels taken in logical ones, and only
// from one that runs and answers, and the request to join the current
// workspace, also for the box in front of the window as a second start
// brings the game to the front.

#include "session/WindowManager.h"

#include "OwnXServer.h"
#include "session/Activation.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace vorlo {

namespace {

xcb_connection_t* wm = nullptr; // the test's own connection

xcb_window_t Root() {
    return xcb_setup_roots_iterator(xcb_get_setup(wm)).data->root;
}

xcb_atom_t Atom(const char* name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            wm, xcb_intern_atom(wm, false, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

void Set(xcb_window_t window, const char* name, xcb_atom_t type,
         const std::vector<uint32_t>& items) {
    xcb_change_property(wm, XCB_PROP_MODE_REPLACE, window, Atom(name), type, 32,
                        static_cast<uint32_t>(items.size()), items.data());
}

// The property's type and its 32-bit items.
std::pair<xcb_atom_t, std::vector<uint32_t>> Get(xcb_window_t window, const char* name) {
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            wm, xcb_get_property(wm, false, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
            nullptr),
        &std::free);
    if (!reply || reply->format != 32)
        return {XCB_ATOM_NONE, {}};
    const auto* items = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return {reply->type,
            std::vector<uint32_t>(items, items + xcb_get_property_value_length(reply.get()) / 4)};
}

// After every request the toolkit has made so far has reached the server,
// the client messages sent to the root window since the last call.
std::vector<xcb_client_message_event_t> MessagesToTheRoot() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    std::free(xcb_get_input_focus_reply(x11->connection(), xcb_get_input_focus(x11->connection()),
                                        nullptr));
    const xcb_atom_t end = Atom("VORLO_TEST_END");
    xcb_client_message_event_t sentinel{};
    sentinel.response_type = XCB_CLIENT_MESSAGE;
    sentinel.format = 32;
    sentinel.window = Root();
    sentinel.type = end;
    xcb_send_event(wm, false, Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&sentinel));
    xcb_flush(wm);
    std::vector<xcb_client_message_event_t> messages;
    while (xcb_generic_event_t* event = xcb_wait_for_event(wm)) {
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            continue;
        const auto& message = *reinterpret_cast<xcb_client_message_event_t*>(event);
        if (message.type == end)
            break;
        messages.push_back(message);
    }
    return messages;
}

// A window manager's check window on the root, the way the standard has it
// or one left behind by a window manager that has ended, and the requests it
// says it answers.
class WindowManagerTraces {
public:
    WindowManagerTraces(bool running, bool answersFrameRequests) : check_(xcb_generate_id(wm)) {
        xcb_create_window(wm, XCB_COPY_FROM_PARENT, check_, Root(), -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        Set(Root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, {check_});
        if (running)
            Set(check_, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, {check_});
        std::vector<uint32_t> supported{Atom("_NET_WM_DESKTOP")};
        if (answersFrameRequests)
            supported.push_back(Atom("_NET_REQUEST_FRAME_EXTENTS"));
        Set(Root(), "_NET_SUPPORTED", XCB_ATOM_ATOM, supported);
        xcb_flush(wm);
    }
    ~WindowManagerTraces() {
        for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED"})
            xcb_delete_property(wm, Root(), Atom(name));
        xcb_destroy_window(wm, check_);
        xcb_flush(wm);
    }
    WindowManagerTraces(const WindowManagerTraces&) = delete;
    WindowManagerTraces& operator=(const WindowManagerTraces&) = delete;

private:
    xcb_window_t check_;
};

// The Motif window manager's hints, as its header names them.
constexpr uint32_t HintsFunctions = 1, HintsDecorations = 2;
constexpr uint32_t FunctionMove = 4;
constexpr uint32_t DecorationBorder = 2, DecorationTitle = 8;

} // namespace

class WindowManagerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        wm = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(wm));
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(wm, Root(), XCB_CW_EVENT_MASK, &events);
        MessagesToTheRoot();
    }
    void cleanupTestCase() { xcb_disconnect(wm); }

    void aTitleBarOnlyIsAskedInTheMotifHints() {
        QWidget window;
        AskForTitleBarOnly(window);
        MessagesToTheRoot();
        const auto [type, hints] =
            Get(static_cast<xcb_window_t>(window.winId()), "_MOTIF_WM_HINTS");
        QCOMPARE(type, Atom("_MOTIF_WM_HINTS"));
        QCOMPARE(hints, std::vector<uint32_t>({HintsFunctions | HintsDecorations, FunctionMove,
                                               DecorationBorder | DecorationTitle, 0, 0}));
    }

    // The frame is told in device pixels, on the window before it is
    // mapped; the toolkit knows none on a bare X server.
    void theFrameComesFromAWindowManagerThatAnswers_data() {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QMargins>("margins");
        QTest::newRow("one that runs and answers") << true << true << QMargins(3, 24, 5, 7);
        QTest::newRow("the check window of one that has ended") << false << true << QMargins();
        QTest::newRow("one that does not answer frame requests") << true << false << QMargins();
    }

    void theFrameComesFromAWindowManagerThatAnswers() {
        QFETCH(bool, running);
        QFETCH(bool, answers);
        QFETCH(QMargins, margins);
        const WindowManagerTraces traces(running, answers);
        QWidget window;
        const auto id = static_cast<xcb_window_t>(window.winId());
        // Left, right, top, bottom.
        Set(id, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, {6, 10, 48, 14});
        xcb_flush(wm);
        MessagesToTheRoot();
        QCOMPARE(FrameMargins(window), margins);
        int requests = 0;
        for (const xcb_client_message_event_t& message : MessagesToTheRoot())
            requests += message.type == Atom("_NET_REQUEST_FRAME_EXTENTS") && message.window == id;
        QCOMPARE(requests, running && answers ? 1 : 0);
    }

    // The work area of the workspace shown, as the window manager set it, in
    // device pixels; none where it has not set one for that workspace.
    void theWorkAreaIsTheCurrentWorkspaces() {
        QWidget window;
        Set(Root(), "_NET_WORKAREA", XCB_ATOM_CARDINAL, {0, 0, 1024, 768, 300, 0, 724, 768});
        Set(Root(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL, {1});
        xcb_flush(wm);
        QCOMPARE(DeviceWorkArea(window), std::optional<QRect>(QRect(300, 0, 724, 768)));
        Set(Root(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL, {2});
        xcb_flush(wm);
        QCOMPARE(DeviceWorkArea(window), std::nullopt);
        xcb_delete_property(wm, Root(), Atom("_NET_CURRENT_DESKTOP"));
        xcb_flush(wm);
        QCOMPARE(DeviceWorkArea(window), std::optional<QRect>(QRect(0, 0, 1024, 768)));
        xcb_delete_property(wm, Root(), Atom("_NET_WORKAREA"));
        xcb_flush(wm);
    }

    void theWindowAsksForTheCurrentWorkspace() {
        QWidget window;
        const auto id = static_cast<xcb_window_t>(window.winId());
        Set(Root(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL, {2});
        MessagesToTheRoot();
        MoveToCurrentDesktop(window);
        const std::vector<xcb_client_message_event_t> messages = MessagesToTheRoot();
        QCOMPARE(messages.size(), 1u);
        QCOMPARE(messages[0].type, Atom("_NET_WM_DESKTOP"));
        QCOMPARE(messages[0].window, id);
        QCOMPARE(messages[0].data.data32[0], 2u);
        QCOMPARE(messages[0].data.data32[1], 1u);
        // Where no workspace is current, nothing is asked.
        xcb_delete_property(wm, Root(), Atom("_NET_CURRENT_DESKTOP"));
        MessagesToTheRoot();
        MoveToCurrentDesktop(window);
        QCOMPARE(MessagesToTheRoot().size(), 0u);
    }

    // A second start finds the game with a box open in front of its window:
    // both come to the current workspace, the box on top, and the start's
    // token waits where Qt's Wayland platform takes it for the activation.
    void activationBringsTheWindowAndItsBoxToTheFront() {
        QWidget window;
        window.show();
        QDialog box(&window);
        box.setModal(true);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const auto windowId = static_cast<xcb_window_t>(window.winId());
        const auto boxId = static_cast<xcb_window_t>(box.winId());
        Set(Root(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL, {1});
        MessagesToTheRoot();
        ActivationService service(window, "/nonexistent/vorlo.usr");
        service.Activate("a-start-token");
        std::vector<xcb_window_t> moved;
        for (const xcb_client_message_event_t& message : MessagesToTheRoot())
            if (message.type == Atom("_NET_WM_DESKTOP") && message.data.data32[0] == 1)
                moved.push_back(message.window);
        xcb_delete_property(wm, Root(), Atom("_NET_CURRENT_DESKTOP"));
        QCOMPARE(moved, (std::vector<xcb_window_t>{windowId, boxId}));
        // The root's children, from the bottom up.
        const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(wm, xcb_query_tree(wm, Root()), nullptr), &std::free);
        QVERIFY(tree);
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        const std::vector<xcb_window_t> stack(
            children, children + xcb_query_tree_children_length(tree.get()));
        const auto windowAt = std::find(stack.begin(), stack.end(), windowId);
        const auto boxAt = std::find(stack.begin(), stack.end(), boxId);
        QVERIFY(windowAt != stack.end() && boxAt != stack.end());
        QVERIFY(boxAt > windowAt);
        QCOMPARE(qgetenv("XDG_ACTIVATION_TOKEN"), QByteArray("a-start-token"));
        qunsetenv("XDG_ACTIVATION_TOKEN");
    }
};

} // namespace vorlo

int main(int argc, char** argv) {
    ::setenv("QT_SCALE_FACTOR", "2", 1);
    return vorlo::test::RunOnOwnXServer<vorlo::WindowManagerTest>(argc, argv);
}

#include "WindowManagerTest.moc"
