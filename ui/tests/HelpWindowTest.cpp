// The help window shows the help document at its topic from any directory
// name, and a message of its own for a document it cannot or will not show:
// nothing in the document's place hangs, crashes or floods the game, and
// nothing the document names is loaded. A document whose structure would
// stall the text layout, or Qt's parser, is refused before it reaches them.

#include "ui/HelpWindow.h"

#include "UiTestSupport.h"
#include "model/InOutError.h"
#include "model/PuzzleFiles.h"
#include "tests/support/RunProgram.h"
#include "ui/HelpDocument.h"
#include "ui/Label.h"
#include "ui/Vorlomain.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <future>
#include <string_view>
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

// The shipped help's frame around other contents, declaring charset where
// one is given.
QByteArray InBody(const QByteArray& body, const QByteArray& charset = "utf-8") {
    const QByteArray declaration =
        charset.isEmpty() ? QByteArray() : "<meta charset=\"" + charset + "\">\n";
    return "<!DOCTYPE html>\n<html>\n<head>\n" + declaration +
           "<title>Help</title>\n</head>\n<body>\n" + body + "\n</body>\n</html>\n";
}

QByteArray Nested(const QByteArray& open, const QByteArray& inner, const QByteArray& close,
                  int levels) {
    return open.repeated(levels) + inner + close.repeated(levels);
}

QByteArray ShippedHelp() {
    QFile file(QStringLiteral(VORLO_HELP_FILE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no help file at %s", VORLO_HELP_FILE);
    return file.readAll();
}

// With this option and a path, this program is a game's help window of its
// own: it shows the document at path and prints the window's text, so that
// strace can fault the system calls of a real process on the document.
constexpr std::string_view ShowHelpOption = "--show-help";

int ShowHelp(const char* path) {
    HelpWindow help(nullptr);
    help.ShowTopic(path, HelpTopic);
    const QByteArray text = help.toPlainText().toUtf8();
    return std::fwrite(text.data(), 1, text.size(), stdout) == std::size_t(text.size()) ? 0 : 1;
}

// The pid that strace's trace reports stopped by SIGSTOP, or 0 once run ends
// without a stop.
pid_t StoppedIn(const std::string& trace, const std::future<test::Outcome>& run) {
    const QByteArray stop = "--- stopped by SIGSTOP ---";
    for (;;) {
        QFile file(QString::fromStdString(trace));
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (line.endsWith(stop))
                    return pid_t(line.left(line.indexOf(' ')).toInt());
            }
        }
        if (run.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready)
            return 0;
    }
}

// What the help window shows of the document at path with strace injecting
// inject into the system calls on it; empty, with the reason in *why, where
// strace cannot run. Where inject stops the program (signal=STOP),
// whileStopped runs before it goes on.
std::optional<QString> ShownUnderStrace(const std::string& path, const std::string& inject,
                                        const std::string& trace,
                                        const std::function<void()>& whileStopped,
                                        std::string* why) {
    test::RunOptions options;
    options.wrapper = test::Strace({"-o", trace, "-P", path, "-e", "inject=" + inject}, why);
    if (options.wrapper.empty())
        return std::nullopt;
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    std::future<test::Outcome> run = std::async(std::launch::async, [&] {
        return test::RunProgram({program, std::string(ShowHelpOption), path}, "", options);
    });
    if (whileStopped) {
        const pid_t stopped = StoppedIn(trace, run);
        if (stopped <= 0)
            qFatal("the help never stopped for %s", inject.c_str());
        whileStopped();
        ::kill(stopped, SIGCONT);
    }
    const test::Outcome outcome = run.get();
    if (outcome.exitCode != 0)
        qFatal("the help ended with %d: %s", outcome.exitCode, outcome.err.c_str());
    return QString::fromStdString(outcome.out);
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

    // The text browser's time grows with the document, so the largest
    // document allowed is the slowest of its kind: one long paragraph of
    // words of the longest length allowed.
    void documentAtTheLimitIsShown() {
        const std::string path = Path(HelpFileName);
        QByteArray document = ShippedHelp();
        const QByteArray word = QByteArray(HelpWordLimit - 1, 'w') + ' ';
        const qsizetype room = qsizetype(HelpSizeLimit) - document.size() - 7;
        const QByteArray padding =
            word.repeated(room / word.size()) + QByteArray(room % word.size(), ' ');
        document.replace("</body>", "<p>" + padding + "</p></body>");
        QCOMPARE(document.size(), qsizetype(HelpSizeLimit));
        WriteBytes(path, document);
        help_->ShowTopic(path, HelpTopic);
        VerifyShownAtTheTopic(*help_);
    }

    // Each row would stall the text layout or the parser for seconds or for
    // ever, or load what it names: each is refused before the layout sees it,
    // with its reason and where it lies, or shown at once as Qt's parser reads
    // it (no reason given).
    void documentOfAnotherStructureGetsItsOwnMessage_data() {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("reason");
        const QByteArray cell = "<table><tr><td>x</td></tr></table>";
        QTest::newRow("a table of a huge cell padding, alone")
            << QByteArray("<table cellpadding=2147483647><tr><td>x</td></tr></table>")
            << "uses <table>, which the help window does not show";
        QTest::newRow("a table of a huge cell spacing")
            << InBody("<table cellspacing=\"2147483647\"><tr><td>x</td></tr></table>")
            << "uses <table>";
        QTest::newRow("tables nested 20 deep")
            << InBody(Nested("<table><tr><td>", "x", "</td></tr></table>", 20)) << "uses <table>";
        QTest::newRow("a table in a comment's end")
            << InBody("<!-- x -->" + cell) << "uses <table>";
        QTest::newRow("a huge margin in a style")
            << InBody("<p style=\"margin-left: 2147483647px\">x</p>")
            << "gives \"x\" a margin of its own before the first heading, which the help window "
               "does not show";
        QTest::newRow("a width") << InBody("<ul width=\"2147483647\"><li>x</li></ul>") << "";
        QTest::newRow("a style sheet")
            << QByteArray("<html><head><style>p { margin: 2147483647px }</style></head></html>")
            << "uses <style>";
        QTest::newRow("a font size") << InBody("<p><font size=\"2147483647\">x</font></p>")
                                     << "gives \"x\" a font size of its own";
        QTest::newRow("a picture that is a FIFO")
            << InBody("<p><img src=\"picture.png\" width=\"2147483647\"></p>")
            << "uses <img> before the first heading";
        QTest::newRow("a link to another document")
            << InBody("<p><a href=\"other.html\">elsewhere</a></p>")
            << "links to \"other.html\" before the first heading; links lead only to anchors of "
               "the document";
        QTest::newRow("a paragraph left open") << InBody("<p>x") << "";
        QTest::newRow("bold left open at the end") << QByteArray("<html><body><p><b>x") << "";
        QTest::newRow("an unclosed comment")
            << InBody("<!-- " + cell) << "has a comment that is never closed";
        QTest::newRow("lists nested 20 deep")
            << InBody(Nested("<ul><li>", "x", "</li></ul>", 20)) << "nests lists more than 7 deep";
        QTest::newRow("bold and italic nested 3000 deep")
            << InBody("<p>" + Nested("<b><i>", "x", "</i></b>", 3000) + "</p>")
            << "has more than 2048 tags";
        QTest::newRow("a list of 6000 items")
            << InBody("<ul>" + QByteArray("<li>x</li>").repeated(6000) + "</ul>")
            << "has more than 2048 tags";
        QTest::newRow("a heading of 64000 characters without a space")
            << InBody("<h1>" + QByteArray(64000, 'x') + "</h1>")
            << "has a word of more than 100 characters without a space";
        QTest::newRow("a line of 60000 letters of two directions")
            << InBody("<p>" + QByteArray("a\xD7\x90").repeated(20000) + "</p>")
            << "has a word of more than 100";
        QTest::newRow("an unknown entity") << InBody("<p>&bogus;</p>") << "";
        QTest::newRow("zero bytes after the document")
            << ShippedHelp() + QByteArray(1000, '\0')
            << "has the character U+0000, which is no text";
        QTest::newRow("an empty file") << QByteArray() << "has no text";
    }

    void documentOfAnotherStructureGetsItsOwnMessage() {
        QFETCH(QByteArray, document);
        QFETCH(QString, reason);
        QVERIFY(::mkfifo(Path("picture.png").c_str(), 0600) == 0);
        WriteBytes(Path(HelpFileName), document);
        help_->ShowTopic(Path(HelpFileName), HelpTopic);
        QVERIFY(help_->isVisible());
        const QString text = help_->toPlainText();
        if (reason.isEmpty()) {
            QVERIFY2(!text.contains("Help is not available") && !text.trimmed().isEmpty(),
                     qPrintable(text));
            return;
        }
        QVERIFY2(text.contains("Help is not available"), qPrintable(text));
        QVERIFY2(text.contains(QString("VORLO.HLP ") + reason), qPrintable(text));
        QVERIFY2(text.contains("shows only headings, paragraphs, lists"), qPrintable(text));
        QVERIFY(text.contains(temp_->path()));
    }

    // A system call on the document that fails, made real by strace in a
    // program of its own: an interrupted one is made again and the document
    // shown whole; any other failure is reported, never a document cut where
    // it failed.
    void failedSystemCallIsMadeAgainOrReported_data() {
        QTest::addColumn<QString>("inject");
        QTest::addColumn<QString>("shown");
        const QString unread = "VORLO.HLP cannot be read (Input/output error)";
        QTest::newRow("the first read interrupted") << "read:error=EINTR:when=1"
                                                    << "How to play";
        QTest::newRow("the read at the end interrupted") << "read:error=EINTR:when=2"
                                                         << "How to play";
        QTest::newRow("every read interrupted three times") << "read:error=EINTR:when=1..3"
                                                            << "How to play";
        QTest::newRow("the first read failed") << "read:error=EIO:when=1" << unread;
        QTest::newRow("the read at the end failed") << "read:error=EIO:when=2" << unread;
        QTest::newRow("the status failed") << "%fstat:error=EIO"
                                           << "VORLO.HLP cannot be opened (Input/output error)";
    }

    void failedSystemCallIsMadeAgainOrReported() {
        QFETCH(QString, inject);
        QFETCH(QString, shown);
        const std::string path = Path(HelpFileName);
        WriteBytes(path, ShippedHelp());
        std::string why;
        const std::optional<QString> text =
            ShownUnderStrace(path, inject.toStdString(), Path("trace"), {}, &why);
        if (!text)
            QSKIP(why.c_str());
        QVERIFY2(text->contains(shown), qPrintable(*text));
        QCOMPARE(text->contains("Help is not available"), shown.startsWith("VORLO.HLP"));
    }

    // A document rewritten in place between its status and its read, made
    // real by strace stopping the program after the status: it is shown, or
    // refused, as the document it has become, neither cut at the size it had
    // nor with anything of the old one after its end.
    void documentChangingBeforeItIsReadIsShownAsItBecame_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray help = ShippedHelp();
        QTest::newRow("grown past the limit")
            << help << help + QByteArray(qsizetype(HelpSizeLimit) + 1 - help.size(), ' ');
        QTest::newRow("grown to the limit")
            << help << help + QByteArray(qsizetype(HelpSizeLimit) - help.size(), ' ');
        QTest::newRow("grown within the limit") << InBody("<p>short</p>") << help;
        QTest::newRow("shrunk") << help << InBody("<p>short</p>");
        QTest::newRow("shrunk to nothing") << help << QByteArray();
    }

    void documentChangingBeforeItIsReadIsShownAsItBecame() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const std::string path = Path(HelpFileName);
        WriteBytes(path, after);
        help_->ShowTopic(path, HelpTopic);
        const QString expected = help_->toPlainText();
        WriteBytes(path, before);
        std::string why;
        const std::optional<QString> text = ShownUnderStrace(
            path, "%fstat:signal=STOP:when=1", Path("trace"), [&] { WriteBytes(path, after); },
            &why);
        if (!text)
            QSKIP(why.c_str());
        QCOMPARE(*text, expected);
    }

    // As a browser reads it: the character set of a byte order mark, else
    // the one declared, else UTF-8; bytes that are no text in it, or a
    // character set the system cannot decode, are refused by name rather than
    // shown as substitutes.
    void documentIsReadInItsCharacterSet_data() {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("shown");
        QTest::newRow("windows-1252")
            << InBody("<p>caf\xE9 \x80 5</p>", "windows-1252") << "caf\u00E9 \u20AC 5";
        QTest::newRow("KOI8-R in capitals") << InBody("<p>\xF0\xD2\xC9\xD7\xC5\xD4</p>", "KOI8-R")
                                            << "\u041F\u0440\u0438\u0432\u0435\u0442";
        QTest::newRow("UTF-8 undeclared") << InBody("<p>caf\xC3\xA9</p>", "") << "caf\u00E9";
        QTest::newRow("UTF-16 declared in ASCII, which is UTF-8")
            << InBody("<p>caf\xC3\xA9</p>", "utf-16") << "caf\u00E9";
        QStringEncoder wide(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("UTF-16 by its byte order mark, UTF-8 declared")
            << QByteArray(wide.encode(QString::fromUtf8(InBody("<p>caf\xC3\xA9</p>"))))
            << "caf\u00E9";
        QTest::newRow("a character set unknown")
            << InBody("<p>x</p>", "x-vorlo")
            << "VORLO.HLP declares the character set \"x-vorlo\", which the help window "
               "cannot read";
        QTest::newRow("Latin-1 undeclared")
            << InBody("<p>caf\xE9</p>", "") << "VORLO.HLP is not text in UTF-8 on line 7";
        QTest::newRow("Latin-1 declared as UTF-8")
            << InBody("\n<p>caf\xE9</p>") << "VORLO.HLP is not text in UTF-8 on line 9";
        QTest::newRow("a character cut at the end") << InBody("<p>x</p>") + "\xC3"
                                                    << "VORLO.HLP is not text in UTF-8 on line 11";
        QTest::newRow("Latin-1 declared as ASCII") << InBody("<p>caf\xE9</p>", "us-ascii")
                                                   << "VORLO.HLP is not text in US-ASCII on line 8";
    }

    void documentIsReadInItsCharacterSet() {
        QFETCH(QByteArray, document);
        QFETCH(QString, shown);
        WriteBytes(Path(HelpFileName), document);
        help_->ShowTopic(Path(HelpFileName), HelpTopic);
        const QString text = help_->toPlainText();
        QVERIFY2(text.contains(shown), qPrintable(text));
        QCOMPARE(text.contains("Help is not available"), shown.startsWith("VORLO.HLP"));
        QVERIFY(!text.contains(QChar::ReplacementCharacter));
    }

    // Everything the help may use, shown as written, with its links leading
    // to their anchors.
    void documentOfTheAllowedStructureIsShown() {
        const QByteArray filler = QByteArray("<p>filler text to scroll by</p>\n").repeated(80);
        WriteBytes(Path(HelpFileName),
                   InBody("<!-- contents -->\n<h1>Title</h1><p><a href=\"#far\">To the end</a>"
                          "</p>\n<ol><li><b>bold</b> and <i>italic</i><ul><li><p>inner</p></li>"
                          "</ul></li></ol>\n" +
                          filler + "<h2><a name=\"far\"></a>Far &amp; away &times; 2</h2>"));
        help_->ShowTopic(Path(HelpFileName), QStringLiteral("far"));
        const QString text = help_->toPlainText();
        QVERIFY2(text.contains("Far & away \u00D7 2"), qPrintable(text));
        QVERIFY(text.contains("bold and italic"));
        QVERIFY(!text.contains("Help is not available"));
        QTRY_VERIFY(help_->verticalScrollBar()->value() > 0);
        const int far = help_->verticalScrollBar()->value();
        help_->verticalScrollBar()->setValue(0);
        emit help_->anchorClicked(QUrl("#far"));
        QTRY_COMPARE(help_->verticalScrollBar()->value(), far);
    }

    // Pictures and style sheets named by a document never reach the text
    // browser, so a FIFO or a device among them cannot block the game, and a
    // link leads only to an anchor of the document itself.
    void nothingTheDocumentNamesIsLoaded() {
        QVERIFY(::mkfifo(Path("picture.png").c_str(), 0600) == 0);
        QByteArray document = ShippedHelp();
        document.replace("<body>", "<body><img src=\"picture.png\"><img src=\"/dev/zero\">"
                                   "<p style=\"background-image: url(picture.png)\">"
                                   "<a href=\"other.html\">elsewhere</a></p>");
        WriteBytes(Path(HelpFileName), document);
        WriteBytes(Path("other.html"), "<p>another document</p>");
        help_->ShowTopic(Path(HelpFileName), HelpTopic);
        QVERIFY(help_->toPlainText().contains("VORLO.HLP uses <img>"));

        WriteBytes(Path(HelpFileName), ShippedHelp());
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

    // Where the screen has too little room beside the game for the help's
    // size, it takes a narrower room to the side or a shorter one above,
    // down to its least size and not a pixel less; with less room still it
    // keeps its size and covers part of the game.
    void takesTheRoomBesideTheGameDownToItsLeastSize_data() {
        QTest::addColumn<int>("right");  // the room to the right of the game, or none
        QTest::addColumn<int>("above");  // the room above it, or none
        QTest::addColumn<QSize>("size"); // of its frame, 0 for the wanted width or height
        QTest::addColumn<bool>("covers");
        QTest::newRow("the least width to the right") << 140 << 0 << QSize(140, 0) << false;
        QTest::newRow("one pixel less to the right") << 139 << 0 << QSize() << true;
        QTest::newRow("the least height above") << 0 << 120 << QSize(0, 120) << false;
        QTest::newRow("one pixel less above") << 0 << 119 << QSize() << true;
    }

    void takesTheRoomBesideTheGameDownToItsLeastSize() {
        QFETCH(int, right);
        QFETCH(int, above);
        QFETCH(QSize, size);
        QFETCH(bool, covers);
        const int gap = 8; // between the game and the help
        QWidget game;
        const QRect screen = game.screen()->availableGeometry();
        // Its frame beyond the screen's edges wherever no room is meant.
        const QRect frame = right > 0
                                ? QRect(screen.left() + 40, screen.top() - 100,
                                        screen.width() - 40 - gap - right, screen.height() + 200)
                                : QRect(screen.left() - 100, screen.top() + above + gap,
                                        screen.width() + 200, screen.height());
        game.setGeometry(frame);
        game.winId(); // the frame is known once the window is made
        const QMargins margins(game.geometry().left() - game.frameGeometry().left(),
                               game.geometry().top() - game.frameGeometry().top(),
                               game.frameGeometry().right() - game.geometry().right(),
                               game.frameGeometry().bottom() - game.geometry().bottom());
        game.setGeometry(frame.marginsRemoved(margins));
        QCOMPARE(game.frameGeometry(), frame);
        WriteBytes(Path(HelpFileName), ShippedHelp());
        HelpWindow help(&game);
        const QSize client = help.size();
        help.ShowTopic(Path(HelpFileName), HelpTopic);
        const QSize wanted = client + help.frameGeometry().size() - help.geometry().size();
        QCOMPARE(help.frameGeometry().size(),
                 QSize(size.width() > 0 ? size.width() : wanted.width(),
                       size.height() > 0 ? size.height() : wanted.height()));
        QCOMPARE(help.frameGeometry().intersects(game.frameGeometry()), covers);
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

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (argc == 3 && argv[1] == vorlo::ShowHelpOption)
        return vorlo::ShowHelp(argv[2]);
    vorlo::HelpWindowTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "HelpWindowTest.moc"
