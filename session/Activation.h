#pragma once

// A second start brings the running copy to the front, as desktop programs
// do when their menu entry is chosen again: the copy that plays on a
// progress file offers an Activate call on the desktop session's bus, under
// a name made from that file, and a later start on the same file calls it
// before it ends. The call carries the start's activation token, or where it
// was given none, one of its own from the Wayland compositor, so that the
// compositor lets the window take the focus; the running copy answers
// whether it got it, and where it did not, the second start says so on
// standard error.

#include <QDBusContext>
#include <QObject>
#include <QString>
#include <string>

class QWidget;

namespace vorlo {

// The bus name of the copy that plays on progressFile: the same for every
// path to the file, and for no other file. Empty where the file is missing.
QString ActivationServiceName(const std::string& progressFile);

// Asks the copy that plays on progressFile to show its window, over the bus
// that SettleSessionBus left; returns within a second, empty where the copy
// answered that it has the focus, and else the line for standard error that
// says why it could not be reached or brought to the front. Needs the
// application object of its process made first.
std::string AskRunningCopyToShow(const std::string& progressFile);

// Offers the call for window while it lives; does nothing where there is
// no session bus.
class ActivationService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vorlo.Vorlo.Activation")

public:
    ActivationService(QWidget& window, const std::string& progressFile);
    ~ActivationService() override;

    bool Registered() const { return !name_.isEmpty(); }

public slots:
    // Restores and raises the window, and the box that waits in front of it,
    // on the current workspace; token is the caller's activation token. The
    // answer, whether a window of the game has the focus, comes within half
    // a second.
    Q_SCRIPTABLE bool Activate(const QString& token);

private:
    QWidget& window_;
    QString name_;
};

} // namespace vorlo
