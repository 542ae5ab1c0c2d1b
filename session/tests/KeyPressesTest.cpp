// Which key presses a box takes, on a virtual X server of the test's own,
// where the test sends the box's window its key events itself, on a
// connection of its own: a press that the server sent before it mapped the
// box never reaches the box, even where the toolkit hands it there, and one
// sent after it does.

#include "session/KeyPresses.h"

#include "OwnXServer.h"

#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace vorlo {

namespace {

xcb_connection_t* server = nullptr; // the test's own connection

// The key that types c, a digit, in the server's keymap; 0 where none does.
xcb_keycode_t KeyFor(char c) {
    const xcb_setup_t* setup = xcb_get_setup(server);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> map(
        xcb_get_keyboard_mapping_reply(
            server, xcb_get_keyboard_mapping(server, setup->min_keycode, count), nullptr),
        &std::free);
    if (!map)
        return 0;
    // A digit's keysym is its character's code.
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(map.get());
    for (int k = 0; k < count; ++k)
        if (keysyms[k * map->keysyms_per_keycode] == static_cast<xcb_keysym_t>(c))
            return static_cast<xcb_keycode_t>(setup->min_keycode + k);
    return 0;
}

// A press of key on window and its release, stamped time and a millisecond
// later; returns once the server has sent them on.
void Type(xcb_window_t window, xcb_keycode_t key, xcb_timestamp_t time) {
    for (const uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
        xcb_key_press_event_t event{};
        event.response_type = type;
        event.detail = key;
        event.time = type == XCB_KEY_PRESS ? time : time + 1;
        event.root = xcb_setup_roots_iterator(xcb_get_setup(server)).data->root;
        event.event = window;
        event.same_screen = 1;
        // No event mask: to the client that made the window.
        xcb_send_event(server, false, window, 0, reinterpret_cast<const char*>(&event));
    }
    std::free(xcb_get_input_focus_reply(server, xcb_get_input_focus(server), nullptr));
}

} // namespace

class KeyPressesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        server = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(server));
        // The watch takes the platform at the event loop's first turn.
        QCoreApplication::sendPostedEvents();
    }
    void cleanupTestCase() { xcb_disconnect(server); }

    // No window of the program has the focus as the first press arrives, so
    // the toolkit hands it to the window it was sent to.
    void aPressSentBeforeTheBoxWasMappedDoesNotReachIt() {
        const xcb_keycode_t five = KeyFor('5'), seven = KeyFor('7');
        QVERIFY(five && seven);
        QDialog box;
        auto* field = new QLineEdit(&box);
        field->setFocus();
        const auto window = static_cast<xcb_window_t>(box.winId());
        Type(window, five, 1);
        QString typed;
        QTimer::singleShot(0, [&] {
            const bool shown = QTest::qWaitForWindowExposed(&box);
            if (shown)
                Type(window, seven, 3);
            // The second press comes after the first: once it is typed, the
            // first has been handled.
            if (shown && QTest::qWaitFor([field] { return field->text().endsWith('7'); }))
                typed = field->text();
            box.accept();
        });
        const OnlyLaterPresses fresh(box);
        box.exec();
        QCOMPARE(typed, "7");
    }
};

} // namespace vorlo

int main(int argc, char** argv) {
    return vorlo::test::RunOnOwnXServer<vorlo::KeyPressesTest>(argc, argv);
}

#include "KeyPressesTest.moc"
