// The start of the toolkit where no display can be opened, in a child
// process as the game starts: one line on standard error that says which
// display variables are set, and exit status 1. A variable set to nothing
// names no display.

#include "session/Application.h"

#include <QTest>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace vorlo {

namespace {

struct Ending {
    int status = -1; // the exit status, or 128 + the signal
    std::string err;
};

// Runs body in a child with its standard error caught, in an environment
// with no display variables and a runtime folder where no compositor
// listens; the child ends with status 0 where body returns.
Ending InChild(const std::function<void()>& body) {
    char runtime[] = "/tmp/vorlo-runtime-XXXXXX";
    if (!::mkdtemp(runtime))
        qFatal("mkdtemp");
    int err[2];
    if (::pipe(err) != 0)
        qFatal("pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(err[1], STDERR_FILENO);
        ::close(err[0]);
        ::close(err[1]);
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            ::unsetenv(name);
        ::setenv("XDG_RUNTIME_DIR", runtime, 1);
        ::alarm(60);
        body();
        std::_Exit(0);
    }
    ::close(err[1]);
    Ending ending;
    char buffer[512];
    ssize_t got;
    while ((got = ::read(err[0], buffer, sizeof buffer)) > 0)
        ending.err.append(buffer, static_cast<std::size_t>(got));
    ::close(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ending.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    ::rmdir(runtime);
    return ending;
}

void Open() {
    char name[] = "vorlo";
    char* argv[] = {name, nullptr};
    int argc = 1;
    const auto app = OpenApplication(argc, argv);
}

// Opens the application in a child with only the display variables given
// (null: unset).
Ending OpenIn(const char* display, const char* waylandDisplay) {
    return InChild([=] {
        if (display)
            ::setenv("DISPLAY", display, 1);
        if (waylandDisplay)
            ::setenv("WAYLAND_DISPLAY", waylandDisplay, 1);
        Open();
    });
}

constexpr char Neither[] =
    "vorlo: no display to show the game on: neither DISPLAY nor WAYLAND_DISPLAY is set\n";

} // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void withoutADisplayOneLineAndStatus1_data() {
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QString>("line");
        const QByteArray unset;
        QTest::newRow("neither set") << unset << unset << Neither;
        QTest::newRow("DISPLAY empty") << QByteArray("") << unset << Neither;
        QTest::newRow("both empty") << QByteArray("") << QByteArray("") << Neither;
        QTest::newRow("DISPLAY of no server")
            << QByteArray(":99999") << unset << "vorlo: cannot open the display (DISPLAY=:99999)\n";
        QTest::newRow("WAYLAND_DISPLAY empty, DISPLAY of no server")
            << QByteArray(":99999") << QByteArray("")
            << "vorlo: cannot open the display (DISPLAY=:99999)\n";
    }

    void withoutADisplayOneLineAndStatus1() {
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QString, line);
        const Ending ending =
            OpenIn(display.isNull() ? nullptr : display.constData(),
                   waylandDisplay.isNull() ? nullptr : waylandDisplay.constData());
        QCOMPARE(QString::fromStdString(ending.err), line);
        QCOMPARE(ending.status, 1);
    }

    // A platform plugin that QT_QPA_PLATFORM asks for and Qt lacks is named:
    // the display was never tried. Qt's list of those it has follows, which
    // always holds the one the tests run on.
    void aMissingPlatformPluginIsNamed_data() {
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QString>("line");
        QTest::newRow("a plugin Qt lacks") << QByteArray("nosuchplugin")
                                           << "vorlo: Qt has no platform plugin \"nosuchplugin\" "
                                              "(QT_QPA_PLATFORM=nosuchplugin); it has ";
        QTest::newRow("with options") << QByteArray("nosuchplugin:size=800x600")
                                      << "vorlo: Qt has no platform plugin \"nosuchplugin\" "
                                         "(QT_QPA_PLATFORM=nosuchplugin:size=800x600); it has ";
        QTest::newRow("two it lacks")
            << QByteArray("nosuch;nosuchtoo")
            << "vorlo: Qt has no platform plugin \"nosuch\" or "
               "\"nosuchtoo\" (QT_QPA_PLATFORM=nosuch;nosuchtoo); it has ";
        QTest::newRow("one it lacks, then one it has")
            << QByteArray("nosuchplugin;xcb")
            << "vorlo: cannot open the display (DISPLAY=:99999)\n";
    }
    void aMissingPlatformPluginIsNamed() {
        QFETCH(QByteArray, platform);
        QFETCH(QString, line);
        const Ending ending = InChild([&] {
            ::setenv("QT_QPA_PLATFORM", platform.constData(), 1);
            ::setenv("DISPLAY", ":99999", 1);
            Open();
        });
        const QString err = QString::fromStdString(ending.err);
        QVERIFY2(err.startsWith(line), ending.err.c_str());
        if (line.endsWith("it has "))
            QVERIFY2(err.contains("offscreen") && err.count(u'\n') == 1, ending.err.c_str());
        else
            QCOMPARE(err, line);
        QCOMPARE(ending.status, 1);
    }

    // Where Qt finds no platform plugin at all, its report lists none, and
    // nothing tells that the one for Wayland is what is missing.
    void aReportThatListsNoPluginsBlamesNoneOfThem() {
        char none[] = "/tmp/vorlo-no-plugins-XXXXXX";
        QVERIFY(::mkdtemp(none));
        const Ending ending = InChild([&none] {
            QCoreApplication::setLibraryPaths({QString::fromLocal8Bit(none)});
            ::setenv("WAYLAND_DISPLAY", "wayland-9", 1);
            ::setenv("XDG_SESSION_TYPE", "wayland", 1);
            Open();
        });
        ::rmdir(none);
        QCOMPARE(QString::fromStdString(ending.err),
                 "vorlo: cannot open the display (WAYLAND_DISPLAY=wayland-9)\n");
        QCOMPARE(ending.status, 1);
    }

    // Once the display is open, the toolkit's messages reach standard error
    // again as they come.
    void afterTheStartMessagesReachStandardError() {
        const Ending ending = InChild([] {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            // The game's own handler, not the test's.
            qInstallMessageHandler(nullptr);
            char name[] = "vorlo";
            char* argv[] = {name, nullptr};
            int argc = 1;
            const auto app = OpenApplication(argc, argv);
            qWarning("a warning after the start");
            std::fflush(stderr);
        });
        QVERIFY2(QString::fromStdString(ending.err).contains("a warning after the start\n"),
                 ending.err.c_str());
        QCOMPARE(ending.status, 0);
    }
};

} // namespace vorlo

QTEST_APPLESS_MAIN(vorlo::ApplicationTest)
#include "ApplicationTest.moc"
