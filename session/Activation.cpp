#include "session/Activation.h"

#include "session/ActivationToken.h"
#include "session/SessionBus.h"
#include "session/WindowManager.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace vorlo {

namespace {

constexpr char ObjectPath[] = "/org/vorlo/Vorlo";
constexpr char Interface[] = "org.vorlo.Vorlo.Activation";
// A running copy answers at once; one that does not is busy or stuck, and
// the new start must not wait for it.
constexpr int AnswerWaitMs = 1000;
// How long the running copy waits for the desktop to give its window the
// focus before it answers that it did not.
constexpr int FocusWaitMs = 500;
// The application that a token of the second start's own is for: the
// desktop entry's id, the window's app id.
constexpr char DesktopEntryId[] = "org.vorlo.Vorlo";

QString StartToken() {
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"})
        if (const char* token = std::getenv(name); token && *token)
            return QString::fromLocal8Bit(token);
    return {};
}

} // namespace

// The file's device and inode: a link or another path to it gives the same.
QString ActivationServiceName(const std::string& progressFile) {
    struct stat status {};
    if (::stat(progressFile.c_str(), &status) != 0)
        return {};
    return QStringLiteral("org.vorlo.Vorlo.File_%1_%2")
        .arg(static_cast<qulonglong>(status.st_dev), 0, 16)
        .arg(static_cast<qulonglong>(status.st_ino), 0, 16);
}

std::string AskRunningCopyToShow(const std::string& progressFile) {
    const std::string lead = "vorlo: the game already runs on " + progressFile +
                             ", and could not be reached to show itself: ";
    const QString name = ActivationServiceName(progressFile);
    if (name.isEmpty())
        return lead + "the file cannot be looked at";
    if (!SessionBusAddress())
        return lead + "there is no session bus to ask it over";
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return lead + "the session bus cannot be reached (" +
               bus.lastError().message().toStdString() + ')';
    QDBusMessage call = QDBusMessage::createMethodCall(name, ObjectPath, Interface, "Activate");
    QString token = StartToken();
    // Without one from whoever started it, a token of its own, where the
    // compositor gives one out; held until the running copy has used it.
    std::optional<ActivationToken> own;
    if (token.isEmpty()) {
        own.emplace(DesktopEntryId);
        token = QString::fromStdString(own->Text());
    }
    call << token;
    const QDBusMessage reply = bus.call(call, QDBus::Block, AnswerWaitMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return lead + "it did not answer (" + reply.errorMessage().toStdString() + ')';
    // It answers whether a window of it has the focus now.
    const QList<QVariant> shown = reply.arguments();
    if (!shown.isEmpty() && !shown.first().toBool())
        return "vorlo: the game already running on " + progressFile +
               " could not be brought to the front: the desktop did not give it the focus";
    return {};
}

ActivationService::ActivationService(QWidget& window, const std::string& progressFile)
    : window_(window) {
    const QString name = ActivationServiceName(progressFile);
    if (name.isEmpty() || !SessionBusAddress())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() ||
        !bus.registerObject(ObjectPath, this, QDBusConnection::ExportScriptableSlots))
        return;
    if (!bus.registerService(name)) {
        bus.unregisterObject(ObjectPath);
        return;
    }
    name_ = name;
}

ActivationService::~ActivationService() {
    if (!Registered())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(name_);
    bus.unregisterObject(ObjectPath);
}

bool ActivationService::Activate(const QString& token) {
    // Qt's Wayland platform hands this token to the compositor with the
    // next activation request.
    if (!token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token.toLocal8Bit());
    window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
    window_.show();
    MoveToCurrentDesktop(window_);
    window_.raise();
    window_.activateWindow();
    if (QWidget* box = QApplication::activeModalWidget()) {
        MoveToCurrentDesktop(*box);
        box->raise();
        box->activateWindow();
    }
    // The answer waits until a window of the game has the focus, or until it
    // is clear that the desktop has not given it.
    if (!calledFromDBus())
        return QGuiApplication::focusWindow() != nullptr;
    setDelayedReply(true);
    const QDBusMessage call = message();
    auto* watch = new QObject(this);
    const auto answer = [call, watch, answered = std::make_shared<bool>(false)](bool shown) {
        if (std::exchange(*answered, true))
            return;
        QDBusConnection::sessionBus().send(call.createReply(shown));
        watch->deleteLater();
    };
    if (QGuiApplication::focusWindow()) {
        answer(true);
        return true;
    }
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, watch, [answer](QWindow* focus) {
        if (focus)
            answer(true);
    });
    QTimer::singleShot(FocusWaitMs, watch, [answer] { answer(false); });
    return false;
}

} // namespace vorlo
