#include "ui/HelpWindow.h"

#include <QFileInfo>
#include <QUrl>

namespace vorlo {

HelpWindow::HelpWindow(QWidget* owner) : QTextBrowser(owner) {
    setWindowFlag(Qt::Window);
    // Closing the main window ends the program even while help is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Vorlo! Help"));
    setOpenExternalLinks(false);
    resize(520, 440);
}

void HelpWindow::ShowTopic(const QString& path, const QString& topic) {
    show();
    raise();
    activateWindow();
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable()) {
        setHtml(QStringLiteral("<h3>Help is not available</h3><p>The help file <b>%1</b> "
                               "cannot be opened. It belongs beside the game's program "
                               "file:</p><p><tt>%2</tt></p>")
                    .arg(QString::fromLatin1(HelpFileName), path.toHtmlEscaped()));
        return;
    }
    QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    url.setFragment(topic);
    setSource(url, QTextDocument::HtmlResource);
}

} // namespace vorlo
