#include "session/KeyPresses.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <X11/XKBlib.h>
#include <deque>
#include <unordered_map>
#include <xcb/xcb.h>
// Xlib's event type names would stand for QEvent's.
#undef KeyPress
#undef KeyRelease

namespace vorlo {

namespace {

// The toolkit's own X display, only where the game runs on X11.
Display* X11Display() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

bool IsDown(const char (&keys)[32], quint32 code) {
    return code < 256 && (keys[code / 8] & (1 << (code % 8)));
}

class KeyWatch : public QObject, public QAbstractNativeEventFilter {
    struct Key {
        bool down = false;
        std::uint64_t press = 0;
        quint32 scanCode = 0;
    };

public:
    explicit KeyWatch(QObject* application) : QObject(application) {
        application->installEventFilter(this);
    }
    // The application, its parent, deletes it as it goes, when the toolkit
    // already counts the application as gone.
    ~KeyWatch() override {
        if (QCoreApplication* application = QCoreApplication::instance())
            application->removeNativeEventFilter(this);
    }

    // Once the platform is there, before the first key can arrive.
    void TakePlatform() {
        Bool supported = False;
        if (Display* display = X11Display()) {
            XkbSetDetectableAutoRepeat(display, True, &supported);
            QCoreApplication::instance()->installNativeEventFilter(this);
        }
        // The compositor sends no release to a window that took the focus
        // while the key was down, and the toolkit flags every repeat itself.
        trustRepeatFlag_ = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive)
                        ForgetReleasedElsewhere();
                });
    }

    // Presses are numbered from 1; before floor_ is a press the current box
    // does not take, and 0 lets every press through.
    std::uint64_t presses_ = 0;
    std::uint64_t floor_ = 0;
    // The box being shown, until the server tells that it has mapped it: the
    // server sends its events in order, so every press it sends before then
    // was made before the box was shown.
    QPointer<QWidget> unmapped_;

    // As the box is about to be shown: the presses the server has sent and
    // the toolkit has not handed on yet were made before it.
    void Showing(QWidget& box) {
        for (auto& [code, sent] : serverPresses_)
            for (ServerPress& press : sent)
                press.beforeBox = true;
        unmapped_ = &box;
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        // Each key event reaches its window once, and the widgets through it.
        if (!receiver->isWindowType() ||
            (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return false;
        auto& key = static_cast<QKeyEvent&>(*event);
        Key& state = keys_[key.key()];
        if (key.type() == QEvent::KeyRelease) {
            if (!key.isAutoRepeat())
                state.down = false;
        } else if (const Press press = Classify(key, state); press != Press::Repeat) {
            // A fresh press made before the box was shown counts as one that
            // began before the box: neither it nor its release reaches it.
            state = {true, press == Press::BeforeBox ? floor_ - 1 : ++presses_,
                     key.nativeScanCode()};
        } else if (!key.isAutoRepeat() && state.press >= floor_) {
            SendAsRepeat(*receiver, key);
            return true;
        }
        return state.press < floor_;
    }

    // A repeat, a fresh press, or a fresh press made before the open box
    // was shown.
    enum class Press { Repeat, Fresh, BeforeBox };

    // The toolkit hands a key event on some time after the server sent it,
    // and by then the server may have sent its release too: what the server
    // sent just before each press, as it was read, says whether the press
    // is fresh, and when it sent the press, whether it came before the box.
    // A press the server did not send (offscreen, a test's) goes by the
    // releases the toolkit handed on.
    Press Classify(const QKeyEvent& key, const Key& state) {
        if (key.isAutoRepeat())
            return Press::Repeat;
        if (trustRepeatFlag_)
            return Press::Fresh;
        auto& sent = serverPresses_[key.nativeScanCode()];
        while (!sent.empty() && sent.front().time < key.timestamp())
            sent.pop_front();
        if (!sent.empty() && sent.front().time == key.timestamp()) {
            const ServerPress press = sent.front();
            sent.pop_front();
            if (!press.fresh)
                return Press::Repeat;
            return press.beforeBox && floor_ > 0 ? Press::BeforeBox : Press::Fresh;
        }
        return state.down ? Press::Repeat : Press::Fresh;
    }

    // The toolkit drops a key event meant for a window that a modal box
    // blocks, the release of the press that opened the box among them; the
    // server's own events are seen here before that.
    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const auto type = event->response_type & 0x7f;
        if (type == XCB_KEY_PRESS) {
            const auto* press = static_cast<const xcb_key_press_event_t*>(message);
            bool& down = serverDown_[press->detail];
            serverPresses_[press->detail].push_back({press->time, !down, !unmapped_.isNull()});
            down = true;
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* map = static_cast<const xcb_map_notify_event_t*>(message);
            if (unmapped_ && map->window == unmapped_->internalWinId())
                unmapped_ = nullptr;
        } else if (type == XCB_FOCUS_IN) {
            // A release goes to the window that has the focus as it happens:
            // one made while the focus was on its way elsewhere never came.
            ForgetReleasedElsewhere();
        } else if (type == XCB_KEY_RELEASE) {
            const auto* release = static_cast<const xcb_key_release_event_t*>(message);
            serverDown_[release->detail] = false;
            for (auto& [code, key] : keys_)
                key.down = key.down && key.scanCode != release->detail;
        }
        return false;
    }

private:
    static void SendAsRepeat(QObject& window, QKeyEvent& key) {
        QKeyEvent repeat(key.type(), key.key(), key.modifiers(), key.nativeScanCode(),
                         key.nativeVirtualKey(), key.nativeModifiers(), key.text(), true,
                         key.count(), key.device());
        repeat.setTimestamp(key.timestamp());
        QCoreApplication::sendEvent(&window, &repeat);
        key.setAccepted(repeat.isAccepted());
    }

    void ForgetReleasedElsewhere() {
        Display* display = X11Display();
        char down[32] = {};
        if (display)
            XQueryKeymap(display, down);
        for (auto& [code, key] : keys_)
            key.down = key.down && display && IsDown(down, key.scanCode);
        for (auto& [code, held] : serverDown_)
            held = held && display && IsDown(down, code);
    }

    struct ServerPress {
        quint64 time;
        bool fresh;     // the server had sent the key's release since its last press
        bool beforeBox; // sent before the box last shown was mapped
    };

    std::unordered_map<int, Key> keys_;
    std::unordered_map<quint32, bool> serverDown_;
    std::unordered_map<quint32, std::deque<ServerPress>> serverPresses_;
    bool trustRepeatFlag_ = false;
};

QPointer<KeyWatch> watch;

void StartWatching() {
    watch = new KeyWatch(QCoreApplication::instance());
    QMetaObject::invokeMethod(watch, &KeyWatch::TakePlatform, Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartWatching)

OnlyLaterPresses::OnlyLaterPresses(QWidget& box)
    : previousFloor_(watch ? watch->floor_ : 0),
      previousUnmapped_(watch ? watch->unmapped_ : nullptr) {
    if (!watch)
        return;
    watch->floor_ = watch->presses_ + 1;
    watch->Showing(box);
}

OnlyLaterPresses::~OnlyLaterPresses() {
    if (!watch)
        return;
    watch->floor_ = previousFloor_;
    watch->unmapped_ = previousUnmapped_;
}

} // namespace vorlo
