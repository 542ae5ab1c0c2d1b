// One copy per user and desktop session, and a lock that never outlives the
// copy that holds it.

#include "ui/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

// Sets environment variables for its lifetime; an empty value unsets one.
class Environment {
public:
    Environment(std::initializer_list<std::pair<const char*, QByteArray>> values) {
        for (const auto& [name, value] : values) {
            saved_.emplace_back(name, qgetenv(name));
            Set(name, value);
        }
    }
    ~Environment() {
        for (const auto& [name, value] : saved_)
            Set(name, value);
    }

private:
    static void Set(const char* name, const QByteArray& value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    std::vector<std::pair<const char*, QByteArray>> saved_;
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
        return {Path("runtime"), Path("fallback"), session, "host"};
    }

    // What a lock name can be in the way as; none is ever followed or changed.
    void PutInTheWay(const std::string& dir, const QString& kind) {
        const std::string name =
            dir + "/vorlo-x11_0" + (dir == Path("fallback") ? "-host" : "") + ".lock";
        if (kind == "a directory")
            QVERIFY(::mkdir(name.c_str(), 0700) == 0);
        else if (kind == "a dangling symbolic link")
            QVERIFY(::symlink(Path("target").c_str(), name.c_str()) == 0);
        else
            QVERIFY(::symlink(Path("file").c_str(), name.c_str()) == 0);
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
        QCOMPARE(lock.Problem(), "");
        struct stat info {};
        QVERIFY(::lstat(place.fallbackDir.c_str(), &info) == 0);
        QVERIFY(S_ISDIR(info.st_mode));
        QCOMPARE(info.st_mode & 0777, 0700u);
        QVERIFY(QFile::exists(temp_->filePath("fallback/vorlo-x11_0-host.lock")));
        QCOMPARE(SingleInstanceLock(place).State(), InstanceLock::HeldElsewhere);
    }

    void missingParentOfTheFallbackIsMadePrivate() {
        LockPlace place = Place();
        place.runtimeDir.clear();
        place.fallbackDir = Path("home/.cache/vorlo");
        MakePrivateDir("home");
        QCOMPARE(SingleInstanceLock(place).State(), InstanceLock::Held);
        struct stat info {};
        QVERIFY(::lstat(Path("home/.cache").c_str(), &info) == 0);
        QCOMPARE(info.st_mode & 0777, 0700u);
    }

    void lockInTheWayInTheRuntimeDirectoryIsTakenInTheFallback_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a directory") << "a directory";
        QTest::newRow("a dangling symbolic link") << "a dangling symbolic link";
        QTest::newRow("a symbolic link to a file") << "a symbolic link to a file";
    }

    void lockInTheWayInTheRuntimeDirectoryIsTakenInTheFallback() {
        QFETCH(QString, kind);
        QFile(temp_->filePath("file")).open(QIODevice::WriteOnly);
        PutInTheWay(Path("runtime"), kind);
        const SingleInstanceLock lock(Place());
        QCOMPARE(lock.State(), InstanceLock::Held);
        QVERIFY(QFile::exists(temp_->filePath("fallback/vorlo-x11_0-host.lock")));
        QCOMPARE(SingleInstanceLock(Place()).State(), InstanceLock::HeldElsewhere);
        QVERIFY(!QFile::exists(temp_->filePath("target")));
        QCOMPARE(QFileInfo(temp_->filePath("file")).size(), 0);
    }

    // No other user can make these in the places that the game chooses;
    // where they occur all the same, the copy runs alone and says why, and so
    // does every further copy.
    void whereNoLockCanBeMadeTheCopyRunsAloneAndSaysWhy_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("fallbackProblem");
        const QString lock = "fallback/vorlo-x11_0-host.lock: ";
        const QString unsafe = "fallback: belongs to another user or is open to others";
        QTest::newRow("lock names are directories") << "a directory" << lock + "Is a directory";
        QTest::newRow("lock names are dangling links")
            << "a dangling symbolic link" << lock + "Too many levels of symbolic links";
        QTest::newRow("fallback owned by another user") << "foreign" << unsafe;
        QTest::newRow("fallback open to others") << "open" << unsafe;
        QTest::newRow("fallback a symbolic link to a private directory")
            << "link"
            << "fallback: Not a directory";
        QTest::newRow("fallback a regular file") << "file"
                                                 << "fallback: Not a directory";
    }

    void whereNoLockCanBeMadeTheCopyRunsAloneAndSaysWhy() {
        QFETCH(QString, kind);
        QFETCH(QString, fallbackProblem);
        const std::string fallback = Path("fallback");
        LockPlace place = Place();
        if (kind == "foreign") {
            if (::geteuid() != 0)
                QSKIP("only root can give a directory to another user");
            ::mkdir(fallback.c_str(), 0700);
            QVERIFY(::chown(fallback.c_str(), 4242, 4242) == 0);
        } else if (kind == "open") {
            ::mkdir(fallback.c_str(), 0700);
            ::chmod(fallback.c_str(), 0777);
        } else if (kind == "link") {
            ::symlink(MakePrivateDir("elsewhere").c_str(), fallback.c_str());
        } else if (kind == "file") {
            QFile(QString::fromStdString(fallback)).open(QIODevice::WriteOnly);
        } else {
            MakePrivateDir("fallback");
            PutInTheWay(Path("runtime"), kind);
            PutInTheWay(fallback, kind);
        }
        if (!kind.startsWith("a "))
            place.runtimeDir.clear();
        const SingleInstanceLock lock(place);
        QCOMPARE(lock.State(), InstanceLock::Unavailable);
        const QString problem = QString::fromStdString(lock.Problem());
        QVERIFY2(problem.contains(temp_->filePath(fallbackProblem)), qPrintable(problem));
        QVERIFY2(problem.contains("running without one"), qPrintable(problem));
        QVERIFY(!problem.contains('\n'));
        QCOMPARE(SingleInstanceLock(place).State(), InstanceLock::Unavailable);
        QVERIFY(!QFile::exists(temp_->filePath("target")));
        QVERIFY(QDir(temp_->filePath("elsewhere")).isEmpty());
    }

    // A file system without a free inode, in a mount namespace of its own.
    void noFreeInodeLeavesTheCopyAlone() {
        const std::string small = MakePrivateDir("small");
        int report[2];
        QVERIFY(::pipe(report) == 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(report[0]);
            std::string result = "skip";
            if (::unshare(CLONE_NEWNS) == 0 &&
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                ::mount("tmpfs", small.c_str(), "tmpfs", 0, "nr_inodes=3,mode=700") == 0) {
                const LockPlace place{small + "/runtime", small + "/fallback", "x11_0", "host"};
                ::mkdir(place.runtimeDir.c_str(), 0700);
                for (int i = 0; ::mkdir((small + "/" + std::to_string(i)).c_str(), 0700) == 0;)
                    ++i;
                const SingleInstanceLock lock(place);
                result = lock.State() == InstanceLock::Unavailable ? lock.Problem() : "a lock";
            }
            (void)!::write(report[1], result.data(), result.size());
            ::_exit(0);
        }
        ::close(report[1]);
        std::string result;
        char buffer[512];
        for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
            result.append(buffer, static_cast<std::size_t>(n));
        ::close(report[0]);
        ::waitpid(child, nullptr, 0);
        if (result == "skip")
            QSKIP("no mount namespace here for a small file system");
        QVERIFY2(result.find(small + "/runtime/vorlo-x11_0.lock: No space left on device") !=
                     std::string::npos,
                 result.c_str());
        QVERIFY2(result.find(small + "/fallback: No space left on device") != std::string::npos,
                 result.c_str());
    }

    void sessionNameCannotLeaveTheDirectory() {
        const SingleInstanceLock lock(Place("../../escape"));
        QCOMPARE(lock.State(), InstanceLock::Held);
        QVERIFY(QFile::exists(temp_->filePath("runtime/vorlo-.._.._escape.lock")));
    }

    // Every way of naming one display gives one session.
    void sessionComesFromTheDisplay_data() {
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("runtime");
        QTest::addColumn<QString>("session");
        const QByteArray none, runtime("/run/user/7");
        QTest::newRow("X display") << none << QByteArray(":3") << none << "x11:3";
        QTest::newRow("X screen of that display") << none << QByteArray(":3.1") << none << "x11:3";
        QTest::newRow("X display on host unix") << none << QByteArray("unix:3") << none << "x11:3";
        QTest::newRow("X screen on host unix") << none << QByteArray("unix:3.1") << none << "x11:3";
        QTest::newRow("X display by protocol unix")
            << none << QByteArray("unix/:3") << none << "x11:3";
        QTest::newRow("X display with a leading zero")
            << none << QByteArray(":03") << none << "x11:3";
        QTest::newRow("remote X display")
            << none << QByteArray("host.example:10.0") << none << "x11host.example:10";
        QTest::newRow("remote X display by protocol tcp")
            << none << QByteArray("tcp/host.example:10") << none << "x11host.example:10";
        QTest::newRow("X display forwarded to localhost")
            << none << QByteArray("localhost:10.0") << none << "x11localhost:10";
        QTest::newRow("X display that does not parse")
            << none << QByteArray(":3x") << none << "x11:3x";
        QTest::newRow("Wayland first")
            << QByteArray("wayland-0") << QByteArray(":3") << runtime << "wayland-wayland-0";
        QTest::newRow("Wayland socket as a path in the runtime directory")
            << QByteArray("/run/user/7/wayland-0") << none << runtime << "wayland-wayland-0";
        QTest::newRow("Wayland socket as a path, runtime directory with a slash")
            << QByteArray("/run/user/7//wayland-0") << none << QByteArray("/run/user/7/")
            << "wayland-wayland-0";
        QTest::newRow("Wayland socket as a path elsewhere")
            << QByteArray("/tmp/wayland-0") << none << runtime << "wayland-/tmp/wayland-0";
        QTest::newRow("no display") << none << none << runtime << "nodisplay";
    }

    void sessionComesFromTheDisplay() {
        QFETCH(QByteArray, wayland);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, runtime);
        QFETCH(QString, session);
        const Environment environment{
            {"WAYLAND_DISPLAY", wayland}, {"DISPLAY", display}, {"XDG_RUNTIME_DIR", runtime}};
        QCOMPARE(QString::fromStdString(SessionLockPlace().session), session);
    }

    void fallbackIsInTheUsersCacheDirectory_data() {
        QTest::addColumn<QByteArray>("cache");
        QTest::addColumn<QString>("fallback");
        QTest::newRow("the default cache") << QByteArray() << "/home/player/.cache/vorlo";
        QTest::newRow("XDG_CACHE_HOME")
            << QByteArray("/var/cache/player") << "/var/cache/player/vorlo";
        QTest::newRow("a relative XDG_CACHE_HOME is ignored")
            << QByteArray("cache") << "/home/player/.cache/vorlo";
    }

    void fallbackIsInTheUsersCacheDirectory() {
        QFETCH(QByteArray, cache);
        QFETCH(QString, fallback);
        const Environment environment{{"HOME", "/home/player"}, {"XDG_CACHE_HOME", cache}};
        const LockPlace place = SessionLockPlace();
        QCOMPARE(QString::fromStdString(place.fallbackDir), fallback);
        char host[256] = {};
        QVERIFY(::gethostname(host, sizeof host - 1) == 0);
        QCOMPARE(place.host, std::string(host));
    }
};

} // namespace vorlo

QTEST_GUILESS_MAIN(vorlo::SingleInstanceTest)
#include "SingleInstanceTest.moc"
