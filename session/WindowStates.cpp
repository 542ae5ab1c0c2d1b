#include "session/WindowStates.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace vorlo {

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

namespace {

constexpr Qt::WindowStates FillingStates = Qt::WindowMaximized | Qt::WindowFullScreen;
constexpr char HiddenForMinimise[] = "vorloHiddenForMinimise";

// Watches each window that the toolkit makes for the widget, for it makes a
// box's window afresh for each showing.
class CompositorStateFollower : public QObject {
public:
    CompositorStateFollower(QWidget& window, WindowKind kind)
        : QObject(&window), window_(window), kind_(kind) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Show || window_.windowHandle() == followed_)
            return false;
        followed_ = window_.windowHandle();
        // The title bar's request reaches the window's state at once, in the
        // same turn of the event loop as the request to the compositor.
        connect(followed_, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            if (FillingStates & state)
                LiftSizeLimit();
            // After the title bar's click has been handled.
            if (state == Qt::WindowMinimized && kind_ == WindowKind::Box)
                QMetaObject::invokeMethod(
                    &window_,
                    [this] {
                        window_.setProperty(HiddenForMinimise, true);
                        window_.hide();
                    },
                    Qt::QueuedConnection);
        });
        // A window shown again in a state that fills the screen asks for it
        // anew.
        if (followed_->windowStates() & FillingStates)
            LiftSizeLimit();
        return false;
    }

private:
    void LiftSizeLimit() { followed_->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)); }

    QWidget& window_;
    const WindowKind kind_;
    QPointer<QWindow> followed_;
};

} // namespace

void FollowCompositorStates(QWidget& window, WindowKind kind) {
    if (OnWayland())
        new CompositorStateFollower(window, kind);
}

bool ShownAgain(QWidget& box) {
    const bool hidden = box.property(HiddenForMinimise).toBool();
    box.setProperty(HiddenForMinimise, false);
    return hidden;
}

void RefuseWindowStates(QWidget& window, Qt::WindowStates refused) {
    if (OnWayland()) {
        // By now the compositor's configure has been taken, in its size.
        QWindow* handle = window.windowHandle();
        if (handle && !(window.windowState() & FillingStates))
            handle->setMaximumSize(window.maximumSize());
        return;
    }
    if (!(window.windowState() & refused))
        return;
    // After the change has reached every window it concerns.
    QMetaObject::invokeMethod(
        &window, [&window, refused] { window.setWindowState(window.windowState() & ~refused); },
        Qt::QueuedConnection);
}

} // namespace vorlo
