// One copy per user and desktop session, and a lock that never outlives the
// copy that holds it.

#include "ui/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorlo {

namespace {

// A forked copy holding the lock, killed and reaped exactly once.
struct ChildCopy {
    pid_t pid;

    void Kill() {
        if (pid <= 0)
            return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~ChildCopy() { Kill(); }
};

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> temp_;

    std::string Path(const char* name) const { return temp_->filePath(name).toStdString(); }
    std::string MakePrivateDir(const char* name) const {
        const std::string dir = Path(name);
        if (::mkdir(dir.c_str(), 0700) != 0)
            qFatal("mkdir %s", dir.c_str());
        return dir;
    }
    LockPlace Place(const std::string& session = "x11_0") const {
        return {Path("runtime"), Path("fallback"), session};
    }

private slots:
    void init() {
        temp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(temp_->isValid());
        MakePrivateDir("runtime");
    }

    void secondCopyOfTheSessionFindsTheFirst() {
        auto first = std::make_unique<SingleInstanceLock>(Place());
        QCOMPARE(first->State(), InstanceLock::Held);
        QCOMPARE(SingleInstanceLock(Place()).State(), InstanceLock::HeldElsewhere);
        QCOMPARE(SingleInstanceLock(Place("wayland-wayland-1")).State(), InstanceLock::Held);
        first.reset();
        QCOMPARE(SingleInstanceLock(Place()).State(), InstanceLock::Held);
        QVERIFY(QFile::exists(temp_->filePath("runtime/vorlo-x11_0.lock")));
    }

    void aKilledCopyLeavesNoLockBehind() {
        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        const pid_t child = ::fork();
        if (child == 0) {
            const SingleInstanceLock lock(Place());
            const char held = lock.State() == InstanceLock::Held ? 'y' : 'n';
            (void)!::write(ready[1], &held, 1);
            ::pause();
            ::_exit(0);
        }
        ChildCopy copy{child}; // ended on every way out, a failed check included
        char held = 0;
        QCOMPARE(::read(ready[0], &held, 1), ssize_t{1});
        ::close(ready[0]);
        ::close(ready[1]);
        QCOMPARE(held, 'y');
        QCOMPARE(SingleInstanceLock(Place()).State(), InstanceLock::HeldElsewhere);
        copy.Kill();
        QCOMPARE(SingleInstanceLock(Place()).State(), InstanceLock::Held);
    }

    void unusableRuntimeDirectoryFallsBackToAPrivateOne_data() {
        QTest::addColumn<QString>("runtime");
        QTest::newRow("not set") << QString();
        QTest::newRow("missing") << "absent";
        QTest::newRow("a regular file") << "file";
        QTest::newRow("open to others") << "open";
        QTest::newRow("a symbolic link") << "link";
    }

    void unusableRuntimeDirectoryFallsBackToAPrivateOne() {
        QFETCH(QString, runtime);
        QFile(temp_->filePath("file")).open(QIODevice::WriteOnly);
        ::mkdir(Path("open").c_str(), 0755);
        ::symlink(Path("runtime").c_str(), Path("link").c_str());
        LockPlace place = Place();
        place.runtimeDir = runtime.isEmpty() ? "" : Path(runtime.toLatin1());
        const SingleInstanceLock lock(place);
        QCOMPARE(lock.State(), InstanceLock::Held);
        struct stat info {};
        QVERIFY(::lstat(place.fallbackDir.c_str(), &info) == 0);
        QVERIFY(S_ISDIR(info.st_mode));
        QCOMPARE(info.st_mode & 0777, 0700u);
        QVERIFY(QFile::exists(temp_->filePath("fallback/vorlo-x11_0.lock")));
        QCOMPARE(SingleInstanceLock(place).State(), InstanceLock::HeldElsewhere);
    }

    void unsafeFallbackIsNeverUsed_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a symbolic link to a private directory") << "link";
        QTest::newRow("open to others") << "open";
        QTest::newRow("owned by another user") << "foreign";
        QTest::newRow("a regular file") << "file";
    }

    void unsafeFallbackIsNeverUsed() {
        QFETCH(QString, kind);
        const std::string fallback = Path("fallback");
        if (kind == "link") {
            ::symlink(MakePrivateDir("elsewhere").c_str(), fallback.c_str());
        } else if (kind == "open") {
            ::mkdir(fallback.c_str(), 0700);
            ::chmod(fallback.c_str(), 0777);
        } else if (kind == "foreign") {
            if (::geteuid() != 0)
                QSKIP("only root can give a directory to another user");
            ::mkdir(fallback.c_str(), 0700);
            QVERIFY(::chown(fallback.c_str(), 4242, 4242) == 0);
        } else {
            QFile(QString::fromStdString(fallback)).open(QIODevice::WriteOnly);
        }
        LockPlace place = Place();
        place.runtimeDir.clear();
        QCOMPARE(SingleInstanceLock(place).State(), InstanceLock::Unavailable);
        QVERIFY(!QFile::exists(temp_->filePath("elsewhere/vorlo-x11_0.lock")));
    }

    void lockFileThatIsASymbolicLinkIsRefused() {
        ::symlink(Path("target").c_str(), Path("runtime/vorlo-x11_0.lock").c_str());
        QCOMPARE(SingleInstanceLock(Place()).State(), InstanceLock::Unavailable);
        QVERIFY(!QFile::exists(temp_->filePath("target")));
    }

    void sessionNameCannotLeaveTheDirectory() {
        const SingleInstanceLock lock(Place("../../escape"));
        QCOMPARE(lock.State(), InstanceLock::Held);
        QVERIFY(QFile::exists(temp_->filePath("runtime/vorlo-.._.._escape.lock")));
    }

    void sessionComesFromTheDisplay_data() {
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QString>("session");
        QTest::newRow("X display") << QByteArray() << QByteArray(":3") << "x11:3";
        QTest::newRow("X screen of that display") << QByteArray() << QByteArray(":3.1") << "x11:3";
        QTest::newRow("remote X display")
            << QByteArray() << QByteArray("host.example:10.0") << "x11host.example:10";
        QTest::newRow("Wayland first")
            << QByteArray("wayland-0") << QByteArray(":3") << "wayland-wayland-0";
        QTest::newRow("no display") << QByteArray() << QByteArray() << "nodisplay";
    }

    void sessionComesFromTheDisplay() {
        QFETCH(QByteArray, wayland);
        QFETCH(QByteArray, display);
        QFETCH(QString, session);
        const QByteArray oldWayland = qgetenv("WAYLAND_DISPLAY");
        const QByteArray oldDisplay = qgetenv("DISPLAY");
        const auto set = [](const char* name, const QByteArray& value) {
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        set("WAYLAND_DISPLAY", wayland);
        set("DISPLAY", display);
        const LockPlace place = SessionLockPlace();
        set("WAYLAND_DISPLAY", oldWayland);
        set("DISPLAY", oldDisplay);
        QCOMPARE(QString::fromStdString(place.session), session);
        QCOMPARE(place.fallbackDir, "/tmp/vorlo-" + std::to_string(::geteuid()));
    }
};

} // namespace vorlo

QTEST_GUILESS_MAIN(vorlo::SingleInstanceTest)
#include "SingleInstanceTest.moc"
