// The session's bus as the game settles it before the toolkit connects: the
// bus the session names, asked on a thread of its own for a bounded time;
// none where the session names none, or one that does not answer, so that
// nothing waits for it and nothing launches one. A second start reaches the
// running copy over the bus wherever the session names it.

#include "session/SessionBus.h"

#include "base/FileDescriptor.h"
#include "session/Activation.h"
#include "tests/support/DataPair.h"

#include <QProcess>
#include <QTest>
#include <QWidget>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace vorlo {

namespace {

// A program the test starts, which lives until the test ends; what it
// writes on standard error is not shown.
class Child {
public:
    Child(const QString& program, const QStringList& arguments) {
        process_.start(program, arguments);
    }
    ~Child() {
        process_.kill();
        process_.waitForFinished();
    }

    bool Started() { return process_.waitForStarted(); }
    // The next line it writes, without its end; empty where it ends first.
    QString Line() {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(30000))
                return {};
        return QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    qint64 Pid() const { return process_.processId(); }

private:
    QProcess process_;
};

// A fake bus of FAKE_BUS at path: "silent" or "garbage".
std::unique_ptr<Child> FakeBusAt(const std::string& path, const char* kind) {
    auto bus = std::make_unique<Child>(FAKE_BUS, QStringList{QString::fromStdString(path), kind});
    if (!bus->Started() || bus->Line() != "listening")
        qFatal("the fake bus did not start");
    return bus;
}

// Connections that fill the queue of the full fake bus at path: kept until
// they go out of scope, after which a connect to it waits.
class FullQueue {
public:
    explicit FullQueue(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        for (;;) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0)
                qFatal("socket");
            waiting_.emplace_back(fd);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
                break;
        }
        if (errno != EAGAIN)
            qFatal("the fake bus's queue did not fill");
    }

private:
    std::vector<FileDescriptor> waiting_;
};

// A real session bus at path, where the test machine has the daemon.
std::unique_ptr<Child> RealBusAt(const std::string& path) {
    if (::access("/usr/bin/dbus-daemon", X_OK) != 0)
        return nullptr;
    auto bus = std::make_unique<Child>(
        "/usr/bin/dbus-daemon", QStringList{"--session", "--nofork", "--print-address=1",
                                            QString::fromStdString("--address=unix:path=" + path)});
    if (!bus->Started() || bus->Line().isEmpty())
        return nullptr;
    return bus;
}

// The environment the test changed, put back as it was.
class Environment {
public:
    Environment() {
        for (const char* name : Names)
            if (const char* value = std::getenv(name))
                saved_.emplace_back(name, value);
    }
    ~Environment() {
        for (const char* name : Names)
            ::unsetenv(name);
        for (const auto& [name, value] : saved_)
            ::setenv(name.c_str(), value.c_str(), 1);
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    static constexpr const char* Names[] = {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"};
    std::vector<std::pair<std::string, std::string>> saved_;
};

// The scratch folder's path without its final '/', as a runtime folder is
// set.
std::string Folder(const test::ScratchDir& dir) {
    return dir.Dir().substr(0, dir.Dir().size() - 1);
}

std::string Address() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return address ? address : "(unset)";
}

} // namespace

class SessionBusTest : public QObject {
    Q_OBJECT

private slots:
    void settlesOnTheBusTheSessionNames_data() {
        QTest::addColumn<QString>("address"); // "unset", or one with BUS for the bus's path
        QTest::addColumn<bool>("runtimeBus"); // the bus at $XDG_RUNTIME_DIR/bus
        QTest::addColumn<QString>("bus");     // none, silent, garbage, real
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("settled"); // the address afterwards, BUS as above
        const int answers = int(SessionBus::Answers), none = int(SessionBus::None),
                  silent = int(SessionBus::Silent);
        QTest::newRow("no address, no runtime bus")
            << "unset" << false << "none" << none << "disabled:";
        QTest::newRow("an empty address") << "" << false << "none" << none << "disabled:";
        QTest::newRow("disabled") << "disabled:" << false << "none" << none << "disabled:";
        QTest::newRow("a bus it would launch")
            << "unix:path=BUS;autolaunch:" << false << "none" << none << "disabled:";
        QTest::newRow("a socket nobody listens on")
            << "unix:path=BUS" << false << "none" << silent << "disabled:";
        QTest::newRow("a silent bus")
            << "unix:path=BUS" << false << "silent" << silent << "disabled:";
        QTest::newRow("a bus that answers garbage")
            << "unix:path=BUS" << false << "garbage" << silent << "disabled:";
        QTest::newRow("a silent bus only in the runtime folder")
            << "unset" << true << "silent" << silent << "disabled:";
        QTest::newRow("a file in place of the runtime bus")
            << "unset" << true << "file" << none << "disabled:";
        // A connect that waits for the queue, with no bound of its own.
        QTest::newRow("a bus whose queue is full")
            << "unix:path=BUS" << false << "full" << silent << "disabled:";
        QTest::newRow("a bus") << "unix:path=BUS" << false << "real" << answers << "unix:path=BUS";
        QTest::newRow("a bus only in the runtime folder")
            << "unset" << true << "real" << answers << "unix:path=BUS";
    }
    void settlesOnTheBusTheSessionNames() {
        QFETCH(QString, address);
        QFETCH(bool, runtimeBus);
        QFETCH(QString, bus);
        QFETCH(int, state);
        QFETCH(QString, settled);
        const test::ScratchDir runtime;
        const std::string socket = runtime.Path(runtimeBus ? "bus" : "other-bus");
        std::unique_ptr<Child> server;
        if (bus == "silent" || bus == "garbage" || bus == "full")
            server = FakeBusAt(socket, bus.toLatin1().constData());
        std::optional<FullQueue> queue;
        if (bus == "full")
            queue.emplace(socket);
        if (bus == "file")
            runtime.Write(runtimeBus ? "bus" : "other-bus", {});
        if (bus == "real" && !(server = RealBusAt(socket)))
            QSKIP("no dbus-daemon to start a bus with");
        const auto withSocket = [&](QString text) {
            return text.replace("BUS", QString::fromStdString(socket)).toStdString();
        };
        const Environment saved;
        Environment::Set("DBUS_SESSION_BUS_ADDRESS",
                         address == "unset" ? std::nullopt : std::optional(withSocket(address)));
        Environment::Set("XDG_RUNTIME_DIR", Folder(runtime));
        ::alarm(20); // a settling that waited for ever would end the test here
        const SettledBus result = SettleSessionBus();
        ::alarm(0);
        QCOMPARE(int(result.state), state);
        QCOMPARE(Address(), withSocket(settled));
        if (result.state == SessionBus::Silent) {
            QVERIFY2(result.problem.starts_with(
                         "vorlo: no session bus can be reached at unix:path=" + socket + " ("),
                     result.problem.c_str());
        } else {
            QCOMPARE(result.problem, std::string());
        }
        if (bus == "silent" || bus == "garbage")
            QCOMPARE(server->Line(), QString("connected"));
    }

    // The running copy in this process, the second start in another that
    // finds the bus only in the runtime folder: the copy is asked, answers,
    // and shows its window. Before the copy is on the bus, the second start
    // says that nobody answered.
    void aSecondStartAsksTheRunningCopyOverTheRuntimeBus() {
        const test::ScratchDir runtime;
        const test::DataFiles files;
        const std::unique_ptr<Child> bus = RealBusAt(runtime.Path("bus"));
        if (!bus)
            QSKIP("no dbus-daemon to start a bus with");
        const Environment saved;
        Environment::Set("XDG_RUNTIME_DIR", Folder(runtime));
        Environment::Set("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
        QCOMPARE(int(SettleSessionBus().state), int(SessionBus::Answers));
        const std::string file = files.Path("vorlo.usr");
        const auto secondStart = [&] {
            QProcess second;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.remove("DBUS_SESSION_BUS_ADDRESS");
            second.setProcessEnvironment(environment);
            second.start(SECOND_START_PROBE, {QString::fromStdString(file)});
            if (!QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 30000))
                return QString("did not end");
            return QString::fromLocal8Bit(second.readAllStandardOutput());
        };
        const QString noCopy = secondStart();
        QVERIFY2(noCopy.startsWith(QString::fromStdString(
                     "vorlo: the game already runs on " + file +
                     ", and could not be reached to show itself: it did not answer (")),
                 qPrintable(noCopy));

        QWidget window;
        const ActivationService service(window, file);
        QVERIFY(service.Registered());
        QCOMPARE(secondStart(), QString("answered\n"));
        QVERIFY(window.isVisible());
    }

    // Without a bus, the second start says that the copy cannot be reached.
    void withoutABusASecondStartSaysSo() {
        const test::ScratchDir runtime;
        const test::DataFiles files;
        const std::unique_ptr<Child> silent = FakeBusAt(runtime.Path("bus"), "silent");
        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DBUS_SESSION_BUS_ADDRESS");
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(Folder(runtime)));
        second.setProcessEnvironment(environment);
        second.start(SECOND_START_PROBE, {QString::fromStdString(files.Path("vorlo.usr"))});
        QVERIFY(second.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(second.readAllStandardOutput());
        QVERIFY2(out.endsWith(QString::fromStdString(
                     "vorlo: the game already runs on " + files.Path("vorlo.usr") +
                     ", and could not be reached to show itself: there is no session bus to ask "
                     "it over\n")),
                 qPrintable(out));
    }
};

} // namespace vorlo

QTEST_MAIN(vorlo::SessionBusTest)
#include "SessionBusTest.moc"
