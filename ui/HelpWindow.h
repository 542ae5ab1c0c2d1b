#pragma once

// Our help engine: a window of its own that shows the help document, an HTML
// file, at a named topic. It reads the document itself, whole and only up to
// a sane size, lets only the help's own plain structure reach the layout and
// loads nothing the document names; it reports a document it cannot show
// itself. The game never closes it; the player closes it with
// Escape or the title bar. It first opens beside its owner, the main window,
// and after that where the player left it.

#include <QTextBrowser>
#include <cstddef>
#include <string>

namespace vorlo {

inline constexpr char HelpFileName[] = "VORLO.HLP";
inline constexpr char HelpTopic[] = "HID_N0001";
// The shipped document is a few kB. The text browser's layout grows faster
// than the text: a long unbroken line, such as a file of zero bytes, takes
// about 1 s at 64 KiB and 14 s at 256 KiB, growing with its square, and
// freezes the game meanwhile. HelpDocumentProblem bounds what grows with the
// structure (words, lists, nesting) and refuses what the layout cannot bound
// at all (tables, sizes, styles); this limit bounds the rest, which grows
// with the size.
inline constexpr std::size_t HelpSizeLimit = 64 * 1024;

class HelpWindow : public QTextBrowser {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* owner);

    // Shows the document at path, the bytes the system takes, scrolled to the
    // anchor named topic; a message of its own instead when the document
    // cannot be opened or read, is no regular file, is larger than
    // HelpSizeLimit, is no text in the character set it declares (else
    // UTF-8) or has a structure other than the one HelpDocumentProblem lets
    // through.
    void ShowTopic(const std::string& path, const QString& topic);

protected:
    // Pictures, style sheets and other documents that the help names are
    // never loaded: they could be anything, anywhere. The structure check
    // refuses every element that shows one, but Qt's parser still asks for
    // the style sheets that <link> names.
    QVariant loadResource(int type, const QUrl& name) override;
    // Escape closes the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The problem completes a sentence that begins with the file's name; the
    // advice says what to do about it.
    void ShowProblem(const std::string& path, const QString& problem, const QString& advice);

    bool placed_ = false;
};

} // namespace vorlo
