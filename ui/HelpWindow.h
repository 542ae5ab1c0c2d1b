#pragma once

// Our help engine: a window of its own that shows the help document, an HTML
// file, at a named topic. It reports a missing document itself; the game
// never closes it.

#include <QTextBrowser>

namespace vorlo {

inline constexpr char HelpFileName[] = "VORLO.HLP";
inline constexpr char HelpTopic[] = "HID_N0001";

class HelpWindow : public QTextBrowser {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* owner);

    // Shows the document at path scrolled to the anchor named topic.
    void ShowTopic(const QString& path, const QString& topic);
};

} // namespace vorlo
