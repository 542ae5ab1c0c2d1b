// One copy per progress file, whatever the display or the environment, and a
// lock that never outlives the copy that holds it nor gets in the way of the
// game's own file operations.

#include "session/SingleInstance.h"

#include "model/PuzzleFiles.h"
#include "session/Activation.h"
#include "tests/support/DataPair.h"

#include <QTest>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorlo {

namespace {

// A child process that takes hold of something (take says whether it did)
// and keeps it until it is killed, reaped exactly once. Nor does it outlive
// a test that ends otherwise.
class HoldingChild {
public:
    explicit HoldingChild(const std::function<bool()>& take) {
        int ready[2];
        if (::pipe(ready) != 0)
            qFatal("pipe");
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(1);
            const char held = take() ? 'y' : 'n';
            (void)!::write(ready[1], &held, 1);
            for (;;)
                ::pause();
        }
        char held = 0;
        held_ = ::read(ready[0], &held, 1) == 1 && held == 'y';
        ::close(ready[0]);
        ::close(ready[1]);
    }
    HoldingChild(const HoldingChild&) = delete;
    HoldingChild& operator=(const HoldingChild&) = delete;
    ~HoldingChild() { Kill(); }

    bool Held() const { return held_; }
    void Kill() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

// Another copy of the game, holding the lock on the progress file.
HoldingChild CopyHoldingTheLock(const std::string& progressFile) {
    return HoldingChild([&] {
        static const SingleInstanceLock lock(progressFile); // for the child's life
        return lock.State() == InstanceLock::Held;
    });
}

// Another program's read lease on a file, such as a file server takes, held
// by a child that lets the kernel's call to give it up go unanswered.
HoldingChild LeaseOn(const std::string& file) {
    return HoldingChild([&] {
        ::signal(SIGIO, SIG_IGN);
        const int fd = ::open(file.c_str(), O_RDONLY);
        return fd >= 0 && ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
    });
}

InstanceLock LockState(const std::string& progressFile) {
    return SingleInstanceLock(progressFile).State();
}

struct Outcome {
    InstanceLock state = InstanceLock::Held;
    std::string problem;
};

// The lock as the player who starts the game takes it. Root may open any
// file for writing, so under root it is taken in a child that has become
// the unprivileged user nobody, for whom the file's permissions count.
Outcome LockAsAPlayer(const std::string& progressFile) {
    if (::geteuid() != 0) {
        const SingleInstanceLock lock(progressFile);
        return {lock.State(), lock.Problem()};
    }
    constexpr uid_t Nobody = 65534;
    int out[2];
    if (::pipe(out) != 0)
        qFatal("pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
            ::_exit(1);
        const SingleInstanceLock lock(progressFile);
        const std::string report = char('0' + static_cast<int>(lock.State())) + lock.Problem();
        (void)!::write(out[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string report;
    char buffer[512];
    ssize_t got;
    while ((got = ::read(out[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, static_cast<std::size_t>(got));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.empty())
        qFatal("the child could not become nobody");
    return {static_cast<InstanceLock>(report[0] - '0'), report.substr(1)};
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void secondCopyOnTheSameFileFindsTheFirst() {
        const test::DataFiles mine, theirs;
        const std::string file = mine.Path(ProgressFileName);
        auto first = std::make_unique<SingleInstanceLock>(file);
        QCOMPARE(first->State(), InstanceLock::Held);
        QCOMPARE(LockState(file), InstanceLock::HeldElsewhere);
        QCOMPARE(LockState(theirs.Path(ProgressFileName)), InstanceLock::Held);
        first.reset();
        QCOMPARE(LockState(file), InstanceLock::Held);
    }

    // The file is the key, not its name: a link to it, or another path to
    // its folder, meets the same lock.
    void everyPathToTheFileMeetsOneLock() {
        const test::DataFiles files;
        const std::string file = files.Path(ProgressFileName);
        QVERIFY(::symlink(file.c_str(), files.Path("link.usr").c_str()) == 0);
        QVERIFY(::link(file.c_str(), files.Path("hard.usr").c_str()) == 0);
        const SingleInstanceLock first(file);
        QCOMPARE(LockState(files.Path("link.usr")), InstanceLock::HeldElsewhere);
        QCOMPARE(LockState(files.Path("hard.usr")), InstanceLock::HeldElsewhere);
        QCOMPARE(LockState(files.Dir() + "./" + ProgressFileName), InstanceLock::HeldElsewhere);
    }

    // A second start finds the running copy on the session bus by the same
    // key as the lock: the file, whatever the path to it.
    void theBusNameIsTheFilesWhateverThePath() {
        const test::DataFiles mine, theirs;
        const std::string file = mine.Path(ProgressFileName);
        QVERIFY(::symlink(file.c_str(), mine.Path("link.usr").c_str()) == 0);
        const QString name = ActivationServiceName(file);
        QVERIFY(name.startsWith("org.vorlo.Vorlo.File_"));
        QCOMPARE(ActivationServiceName(mine.Path("link.usr")), name);
        QCOMPARE(ActivationServiceName(mine.Dir() + "./" + ProgressFileName), name);
        QVERIFY(ActivationServiceName(theirs.Path(ProgressFileName)) != name);
        QCOMPARE(ActivationServiceName(mine.Path("missing.usr")), QString());
    }

    // Without the session's bus, the message library would start a bus of
    // its own for the call (dbus-launch, on the X display), which outlives
    // the game; a second start makes no connection at all. The launcher is
    // replaced, in a mount namespace of the child's own, by one that only
    // leaves a mark.
    void withoutASessionBusASecondStartLaunchesNone_data() {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QString>("runtimeBus");
        QTest::newRow("no address, no runtime folder") << QByteArray() << "no folder";
        QTest::newRow("no address, no bus in the runtime folder") << QByteArray() << "none";
        QTest::newRow("an empty address, a bus that is no socket") << QByteArray("") << "a file";
    }
    void withoutASessionBusASecondStartLaunchesNone() {
        QFETCH(QByteArray, address);
        QFETCH(QString, runtimeBus);
        constexpr char Launcher[] = "/usr/bin/dbus-launch";
        if (::geteuid() != 0)
            QSKIP("needs root for a mount namespace");
        if (::access(Launcher, X_OK) != 0)
            QSKIP("dbus-launch is not installed: nothing could start a bus");
        const test::DataFiles files, runtime;
        const std::string mark = files.Path("launched");
        const std::string script = "#!/bin/sh\n: > " + mark + "\nexit 1\n";
        files.Write("dbus-launch", test::Bytes(script.begin(), script.end()));
        QVERIFY(::chmod(files.Path("dbus-launch").c_str(), 0755) == 0);
        if (runtimeBus == "a file")
            runtime.Write("bus", {});
        const std::string file = files.Path(ProgressFileName);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount(files.Path("dbus-launch").c_str(), Launcher, nullptr, MS_BIND, nullptr) !=
                    0)
                ::_exit(2);
            if (address.isNull())
                ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
            else
                ::setenv("DBUS_SESSION_BUS_ADDRESS", address.constData(), 1);
            if (runtimeBus == "no folder")
                ::unsetenv("XDG_RUNTIME_DIR");
            else
                ::setenv("XDG_RUNTIME_DIR", runtime.Dir().c_str(), 1);
            ::setenv("DISPLAY", ":0", 1);
            ::alarm(20);
            AskRunningCopyToShow(file);
            ::_exit(0);
        }
        int status = 0;
        QVERIFY(::waitpid(pid, &status, 0) == pid);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(!files.Exists("launched"));
    }

    void aKilledCopyLeavesNoLockBehind() {
        const test::DataFiles files;
        const std::string file = files.Path(ProgressFileName);
        HoldingChild copy = CopyHoldingTheLock(file);
        QVERIFY(copy.Held());
        QCOMPARE(LockState(file), InstanceLock::HeldElsewhere);
        copy.Kill();
        QCOMPARE(LockState(file), InstanceLock::Held);
    }

    // The copy that holds the lock loads puzzles and stores records on the
    // file through descriptors of their own: they neither wait for the lock
    // nor drop it when they close.
    void theGamesOwnFileOperationsKeepTheLock() {
        const test::DataFiles files;
        const std::string file = files.Path(ProgressFileName);
        const SingleInstanceLock lock(file);
        QCOMPARE(lock.State(), InstanceLock::Held);
        alarm(10); // a record waiting for the copy's own lock would hang here
        QCOMPARE(SaveNumberAndReadBest(files.Dir(), 7), std::uint8_t{15});
        QCOMPARE(WriteBestSteps(files.Dir(), 7, 9), (BestOnDisk{9, true}));
        std::int16_t number = 0;
        ReadCurrentNumber(files.Dir(), number);
        alarm(0);
        QCOMPARE(number, std::int16_t{7});
        const HoldingChild second = CopyHoldingTheLock(file);
        QVERIFY(!second.Held());
    }

    // An open for writing waits, where another program holds a lease on the
    // file, until that program gives it up or the kernel breaks it (45 s by
    // default): the start does not wait, and runs without the lock.
    void aLeaseOnTheFileDoesNotHoldUpTheStart() {
        const test::DataFiles files;
        const std::string file = files.Path(ProgressFileName);
        const HoldingChild lease = LeaseOn(file);
        QVERIFY(lease.Held());
        alarm(10); // an open that waits for the lease would hang here
        const SingleInstanceLock lock(file);
        alarm(0);
        QCOMPARE(lock.State(), InstanceLock::Unavailable);
        QVERIFY2(lock.Problem().find(std::strerror(EWOULDBLOCK)) != std::string::npos,
                 lock.Problem().c_str());
    }

    void whereNoLockCanBeTakenTheCopyRunsAloneAndSaysWhy_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing"
                                 << "No such file or directory";
        QTest::newRow("a directory") << "a directory"
                                     << "Is a directory";
        QTest::newRow("read-only") << "read-only"
                                   << "Permission denied";
    }
    void whereNoLockCanBeTakenTheCopyRunsAloneAndSaysWhy() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const test::DataFiles files;
        // The user nobody passes through the folder to the file.
        QVERIFY(::chmod(files.Dir().c_str(), 0755) == 0);
        const std::string file = files.Path(ProgressFileName);
        files.Remove(ProgressFileName);
        if (kind == "a directory")
            QVERIFY(::mkdir(file.c_str(), 0700) == 0);
        if (kind == "read-only") {
            files.Write(ProgressFileName, test::FreshProgress());
            QVERIFY(::chmod(file.c_str(), 0400) == 0);
        }
        const Outcome lock = LockAsAPlayer(file);
        QCOMPARE(lock.state, InstanceLock::Unavailable);
        QCOMPARE(QString::fromStdString(lock.problem),
                 QString::fromStdString("vorlo: no lock keeps a second copy from running on the "
                                        "same progress file (" +
                                        file + ": ") +
                     reason + "); running without one");
    }
};

} // namespace vorlo

QTEST_GUILESS_MAIN(vorlo::SingleInstanceTest)
#include "SingleInstanceTest.moc"
