// The start of the toolkit where no display can be opened, in a child
// process as the game starts: one line on standard error that says which
// display variables are set, and exit status 1. A variable set to nothing
// names no display.

#include "session/Application.h"

#include <QTest>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace vorlo {

namespace {

struct Ending {
    int status = -1; // the exit status, or 128 + the signal
    std::string err;
};

// Opens the application in a child with only the display variables given
// (null: unset), and a runtime folder where no compositor listens.
Ending OpenIn(const char* display, const char* waylandDisplay) {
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
        if (display)
            ::setenv("DISPLAY", display, 1);
        if (waylandDisplay)
            ::setenv("WAYLAND_DISPLAY", waylandDisplay, 1);
        ::setenv("XDG_RUNTIME_DIR", runtime, 1);
        ::alarm(60);
        char name[] = "vorlo";
        char* argv[] = {name, nullptr};
        int argc = 1;
        const auto app = OpenApplication(argc, argv);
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
};

} // namespace vorlo

QTEST_APPLESS_MAIN(vorlo::ApplicationTest)
#include "ApplicationTest.moc"
