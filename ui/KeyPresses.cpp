#include "ui/KeyPresses.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <X11/XKBlib.h>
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
public:
    explicit KeyWatch(QObject* application) : QObject(application) {
        application->installEventFilter(this);
    }
    ~KeyWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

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
        } else if ((!state.down || trustRepeatFlag_) && !key.isAutoRepeat()) {
            state = {true, ++presses_, key.nativeScanCode()};
        } else if (!key.isAutoRepeat() && state.press >= floor_) {
            SendAsRepeat(*receiver, key);
            return true;
        }
        return state.press < floor_;
    }

    // The toolkit drops a key event meant for a window that a modal box
    // blocks, the release of the press that opened the box among them; the
    // server's own release is seen here before that.
    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_KEY_RELEASE) {
            const auto* release = static_cast<const xcb_key_release_event_t*>(message);
            for (auto& [code, key] : keys_)
                key.down = key.down && key.scanCode != release->detail;
        }
        return false;
    }

private:
    struct Key {
        bool down = false;
        std::uint64_t press = 0;
        quint32 scanCode = 0;
    };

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
    }

    std::unordered_map<int, Key> keys_;
    bool trustRepeatFlag_ = false;
};

QPointer<KeyWatch> watch;

void StartWatching() {
    watch = new KeyWatch(QCoreApplication::instance());
    QMetaObject::invokeMethod(watch, &KeyWatch::TakePlatform, Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartWatching)

OnlyLaterPresses::OnlyLaterPresses() : previous_(watch ? watch->floor_ : 0) {
    if (watch)
        watch->floor_ = watch->presses_ + 1;
}

OnlyLaterPresses::~OnlyLaterPresses() {
    if (watch)
        watch->floor_ = previous_;
}

} // namespace vorlo
