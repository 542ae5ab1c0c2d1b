// The help window shows the help document at its topic from any directory
// name, and a message of its own for a document it cannot or will not show:
// nothing in the document's place hangs, crashes or floods the game, and
// nothing the document names is loaded.

#include "ui/HelpWindow.h"

#include "UiTestSupport.h"
#include "model/InOutError.h"
#include "model/PuzzleFiles.h"
#include "ui/Label.h"
#include "ui/Vorlomain.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlo {

namespace {

// Through POSIX, which takes a path in any encoding as it is.
void WriteBytes(const std::string& path, const QByteArray& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool written = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == bytes.size();
    if (fd < 0 || ::close(fd) != 0 || !written)
        qFatal("cannot write %s", path.c_str());
}

QByteArray ShippedHelp() {
    QFile file(QStringLiteral(VORLO_HELP_FILE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no help file at %s", VORLO_HELP_FILE);
    return file.readAll();
}

} // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> temp_;
    std::unique_ptr<HelpWindow> help_;

    std::string Path(const char* name) const { return temp_->filePath(name).toStdString(); }

    // Shown at the topic: the contents list lies above it.
    void VerifyShownAtTheTopic(HelpWindow& help) {
        QVERIFY(help.isVisible());
        QVERIFY(help.toPlainText().contains("How to play"));
        QTRY_VERIFY(help.verticalScrollBar()->value() > 0);
    }

private slots:
    void init() {
        temp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(temp_->isValid());
        help_ = std::make_unique<HelpWindow>(nullptr);
    }
    void cleanup() {
        help_.reset();
        temp_.reset();
    }

    void showsTheDocumentAtItsTopic() {
        WriteBytes(Path(HelpFileName), ShippedHelp());
        help_->ShowTopic(Path(HelpFileName), HelpTopic);
        VerifyShownAtTheTopic(*help_);
    }

    void documentItCannotShowGetsItsOwnMessage_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing"
                                 << "cannot be opened";
        QTest::newRow("a directory") << "directory"
                                     << "is not a regular file";
        QTest::newRow("a FIFO without writer") << "fifo"
                                               << "is not a regular file";
        QTest::newRow("a link to a device") << "device"
                                            << "is not a regular file";
        QTest::newRow("one byte over the limit") << "over"
                                                 << "is larger than 64 KiB";
        QTest::newRow("a sparse file of 150 MB") << "huge"
                                                 << "is larger than 64 KiB";
    }

    void documentItCannotShowGetsItsOwnMessage() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const std::string path = Path(HelpFileName);
        if (kind == "directory") {
            QVERIFY(::mkdir(path.c_str(), 0700) == 0);
        } else if (kind == "fifo") {
            QVERIFY(::mkfifo(path.c_str(), 0600) == 0);
        } else if (kind == "device") {
            QVERIFY(::symlink("/dev/zero", path.c_str()) == 0);
        } else if (kind == "over") {
            WriteBytes(
                path,
                ShippedHelp() +
                    QByteArray(HelpSizeLimit, ' ').left(HelpSizeLimit + 1 - ShippedHelp().size()));
        } else if (kind == "huge") {
            WriteBytes(path, ShippedHelp());
            QVERIFY(::truncate(path.c_str(), 150'000'000) == 0);
        }
        help_->ShowTopic(path, HelpTopic);
        QVERIFY(help_->isVisible());
        const QString text = help_->toPlainText();
        QVERIFY2(text.contains("Help is not available"), qPrintable(text));
        QVERIFY2(text.contains(QString("VORLO.HLP ") + reason), qPrintable(text));
        QVERIFY(text.contains(temp_->path()));
        QVERIFY(!text.contains("How to play"));
    }

    // Long lines take the text browser a time that grows faster than their
    // length, so the largest document allowed is the slowest of its kind.
    void documentAtTheLimitIsShown() {
        const std::string path = Path(HelpFileName);
        const QByteArray shipped = ShippedHelp();
        WriteBytes(path, shipped + QByteArray(HelpSizeLimit - shipped.size(), '\0'));
        help_->ShowTopic(path, HelpTopic);
        VerifyShownAtTheTopic(*help_);
    }

    // Pictures and style sheets named by the document are never opened, so a
    // FIFO or a device among them cannot block the game, and a link leads
    // only to an anchor of the document itself.
    void nothingTheDocumentNamesIsLoaded() {
        QVERIFY(::mkfifo(Path("picture.png").c_str(), 0600) == 0);
        QByteArray document = ShippedHelp();
        document.replace("<body>", "<body><img src=\"picture.png\"><img src=\"/dev/zero\">"
                                   "<p style=\"background-image: url(picture.png)\">"
                                   "<a href=\"other.html\">elsewhere</a></p>");
        WriteBytes(Path(HelpFileName), document);
        WriteBytes(Path("other.html"), "<p>another document</p>");
        help_->ShowTopic(Path(HelpFileName), HelpTopic);
        VerifyShownAtTheTopic(*help_);

        emit help_->anchorClicked(QUrl("other.html"));
        QVERIFY(help_->toPlainText().contains("How to play"));
        help_->verticalScrollBar()->setValue(0);
        emit help_->anchorClicked(QUrl("#HID_N0001"));
        QTRY_VERIFY(help_->verticalScrollBar()->value() > 0);
    }

    // The game's directory reaches the help as the bytes the system gave it,
    // even where they are no UTF-8.
    void helpIndexFindsTheDocumentInADirectoryNamedInAnyEncoding() {
        const std::string dir = Path("vorlo-") + "\xFF\xFE\x80" + "/";
        QVERIFY(::mkdir(dir.c_str(), 0700) == 0);
        const test::DataFiles files;
        for (const char* name : {PuzzleLibraryName, ProgressFileName})
            test::WriteBytes(dir + name, files.Read(name));
        WriteBytes(dir + HelpFileName, ShippedHelp());
        TForm1 form({[dir] { return dir; }, [dir] { return dir; }, [] { return 1u; }});
        form.FormCreate();
        QCOMPARE(form.Label1->text(), "No.0001");
        form.Index1->trigger();
        QVERIFY(form.Help);
        VerifyShownAtTheTopic(*form.Help);
    }

    // The help opens to the right of the main window where the screen has
    // room, closes on Escape, and opens again where the player left it.
    void opensBesideTheGameAndAgainWhereItWasLeft() {
        const test::DataFiles files;
        WriteBytes(files.Dir() + HelpFileName, ShippedHelp());
        TForm1 form(test::SourcesFor(files));
        form.FormCreate();
        form.move(0, 0);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Index1->trigger();
        HelpWindow& help = *form.Help;
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        const QRect game = form.frameGeometry();
        QVERIFY(help.frameGeometry().left() > game.right());
        QCOMPARE(help.frameGeometry().top(), game.top());
        QVERIFY(!help.windowIcon().isNull());

        help.move(30, 40);
        QTest::keyClick(&help, Qt::Key_Escape);
        QVERIFY(!help.isVisible());
        form.Index1->trigger();
        QVERIFY(help.isVisible());
        QCOMPARE(help.pos(), QPoint(30, 40));
    }

    // Where the program's directory is unknown, the help is looked for
    // nowhere else: Help > Index shows the error of the file operations.
    void helpIndexWithoutTheProgramsDirectoryShowsTheErrorBox() {
        const auto unknownDir = []() -> std::string {
            throw EInOutError(InOutCode::ProgramFileUnknown);
        };
        TForm1 form({unknownDir, unknownDir, [] { return 1u; }});
        test::WhenModalOpens([](QWidget*) {});
        form.FormCreate();
        QString text;
        test::WhenModalOpens([&](QWidget* widget) {
            if (auto* box = qobject_cast<QMessageBox*>(widget))
                text = box->text();
        });
        form.Index1->trigger();
        QCOMPARE(text, QString::fromStdString(InOutMessage(InOutCode::ProgramFileUnknown)) + "。");
        QVERIFY(!form.Help || !form.Help->isVisible());
    }
};

} // namespace vorlo

QTEST_MAIN(vorlo::HelpWindowTest)
#include "HelpWindowTest.moc"
