#include "ui/HelpWindow.h"

#include "base/FileDescriptor.h"
#include "base/SystemCalls.h"
#include "session/Placement.h"
#include "ui/HelpDocument.h"
#include "ui/Pictures.h"

#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlo {

namespace {

// The size it opens at, and the least room beside the game it takes before
// it covers the board: narrower, a few words a line are still read.
constexpr QSize WantedSize(520, 440);
constexpr QSize LeastFrame(140, 120);

QString SystemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The whole document, or the reason it is not shown.
struct HelpBytes {
    QByteArray bytes;
    std::optional<QString> problem;
};

// Read through POSIX with the path's own bytes, whatever their encoding.
// O_NONBLOCK keeps a FIFO in the document's place from blocking the open;
// only a regular file is read at all, and never more than the limit and one
// byte, even if it grows meanwhile.
HelpBytes ReadDocument(const std::string& path) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat status {};
    if (!fd.IsOpen() || ::fstat(fd.Get(), &status) != 0)
        return {{}, QStringLiteral("cannot be opened (%1)").arg(SystemError(errno))};
    if (!S_ISREG(status.st_mode))
        return {{}, QStringLiteral("is not a regular file")};
    const QString tooLarge = QStringLiteral("is larger than %1 KiB").arg(HelpSizeLimit / 1024);
    if (static_cast<std::size_t>(status.st_size) > HelpSizeLimit)
        return {{}, tooLarge};
    QByteArray bytes(static_cast<qsizetype>(HelpSizeLimit + 1), Qt::Uninitialized);
    const ssize_t done = ReadFully(
        fd.Get(),
        std::as_writable_bytes(std::span(bytes.data(), static_cast<std::size_t>(bytes.size()))));
    if (done < 0)
        return {{}, QStringLiteral("cannot be read (%1)").arg(SystemError(errno))};
    if (static_cast<std::size_t>(done) > HelpSizeLimit)
        return {{}, tooLarge};
    bytes.truncate(done);
    return {bytes, std::nullopt};
}

// The document as text, or the reason it is not shown.
struct HelpText {
    QString html;
    std::optional<QString> problem;
};

// The character set a document names in its head, for a message about it.
QString DeclaredCharset(const QByteArray& bytes) {
    static const QRegularExpression declaration(
        QStringLiteral(R"(<meta\b[^>]*\bcharset\s*=\s*["']?([^"'>/\s]*))"),
        QRegularExpression::CaseInsensitiveOption);
    return declaration.match(QString::fromLatin1(bytes.left(1024))).captured(1);
}

// As a browser reads it: the encoding its first bytes show (a byte order
// mark, or a "<" in UTF-16 or UTF-32), else the one its head declares, else
// UTF-8. A declaration read in ASCII cannot be right
// in saying UTF-16 or UTF-32; browsers then read UTF-8, and so does the help.
// An encoding the system cannot decode, or bytes that are no text in the
// encoding (a character cut at the end too), are refused rather than shown
// as substitutes.
HelpText DecodeHtml(const QByteArray& bytes) {
    const QStringDecoder found = QStringDecoder::decoderForHtml(bytes);
    if (!found.isValid())
        return {{},
                QStringLiteral("declares the character set \"%1\", which the help window cannot "
                               "read")
                    .arg(DeclaredCharset(bytes).left(40))};
    const QString name = QString::fromLatin1(found.name());
    const bool wide = name.startsWith(u"UTF-16") || name.startsWith(u"UTF-32");
    const bool marked = QStringConverter::encodingForData(bytes, u'<').has_value();
    QStringDecoder decoder =
        wide && !marked ? QStringDecoder(QStringConverter::Utf8, QStringDecoder::Flag::Stateless)
                        : QStringDecoder(found.name(), QStringDecoder::Flag::Stateless);
    QString html = decoder.decode(bytes);
    if (decoder.hasError()) {
        const qsizetype bad = html.indexOf(QChar::ReplacementCharacter);
        return {{},
                QStringLiteral("is not text in %1 on line %2")
                    .arg(QString::fromLatin1(decoder.name()))
                    .arg(html.left(bad < 0 ? html.size() : bad).count(u'\n') + 1)};
    }
    return {html, std::nullopt};
}

} // namespace

HelpWindow::HelpWindow(QWidget* owner) : QTextBrowser(owner) {
    setWindowFlag(Qt::Window);
    // Closing the main window ends the program even while help is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Vorlo! Help"));
    setWindowIcon(MainIcon());
    // Links within the document jump to their anchor; all others go nowhere.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        if (link.isRelative() && link.path().isEmpty() && link.hasFragment())
            scrollToAnchor(link.fragment());
    });
    resize(WantedSize);
}

void HelpWindow::ShowTopic(const std::string& path, const QString& topic) {
    // Placed once; later it keeps the place where the player left it, which
    // the toolkit asks the window manager to keep as the window's own.
    if (!placed_ && parentWidget()) {
        PlaceBeside(*this, *parentWidget()->window(), LeastFrame);
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
    const HelpBytes document = ReadDocument(path);
    if (document.problem) {
        ShowProblem(path, *document.problem,
                    QStringLiteral("It belongs beside the game's program file:"));
        return;
    }
    const HelpText text = DecodeHtml(document.bytes);
    if (text.problem) {
        ShowProblem(path, *text.problem,
                    QStringLiteral("Its text must be UTF-8, or in the character set its head "
                                   "declares:"));
        return;
    }
    const QString& html = text.html;
    if (const std::optional<QString> problem = HelpDocumentProblem(html)) {
        ShowProblem(
            path, *problem,
            QStringLiteral("The help window shows only headings, paragraphs, lists, bold and "
                           "italic text and links within the document:"));
        return;
    }
    setHtml(html);
    scrollToAnchor(topic);
}

void HelpWindow::ShowProblem(const std::string& path, const QString& problem,
                             const QString& advice) {
    const QString shownPath = QFile::decodeName(QByteArray::fromStdString(path));
    setHtml(QStringLiteral("<h3>Help is not available</h3><p>The help file <b>%1</b> %2. "
                           "%3</p><p><tt>%4</tt></p>")
                .arg(QString::fromLatin1(HelpFileName), problem.toHtmlEscaped(),
                     advice.toHtmlEscaped(), shownPath.toHtmlEscaped()));
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

QVariant HelpWindow::loadResource(int type, const QUrl&) {
    return UnloadedResource(type);
}

} // namespace vorlo
