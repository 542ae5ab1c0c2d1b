#pragma once

// Our help engine: a window of its own that shows the help document, an HTML
// file, at a named topic. It reads the document itself, whole and only up to
// a sane size, and loads nothing the document names; it reports a document it
// cannot show itself. The game never closes it; the player closes it with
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
// about 1 s at 64 KiB, 12 s at 256 KiB and minutes at 1 MiB, and freezes the
// game meanwhile.
inline constexpr std::size_t HelpSizeLimit = 64 * 1024;

class HelpWindow : public QTextBrowser {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* owner);

    // Shows the document at path, the bytes the system takes, scrolled to the
    // anchor named topic; a message of its own instead when the document
    // cannot be opened, is no regular file or is larger than HelpSizeLimit.
    void ShowTopic(const std::string& path, const QString& topic);

protected:
    // Pictures, style sheets and other documents that the help names are
    // never loaded: they could be anything, anywhere.
    QVariant loadResource(int type, const QUrl& name) override;
    // Escape closes the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowProblem(const std::string& path, const QString& problem);

    bool placed_ = false;
};

} // namespace vorlo
